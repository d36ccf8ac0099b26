#pragma once
// The one table that maps style property names (CSS 2 names and SVG presentation
// attributes) to numeric property ids.
#include <map>
#include <string>

struct StyleProperty {
    StyleProperty(int id, std::string name, bool inherited) : inherited(inherited), id(id), name(std::move(name)) {}
    bool inherited;
    int id;
    std::string name;
};

using StylePropertyMap = std::map<int, StyleProperty>;

// Well-known property ids.
enum StylePropertyId {
    kPropClip = 31,
    kPropFontFamily = 41,
    kPropFontSize = 42,
    kPropFontStyle = 44,
    kPropFontVariant = 45,
    kPropFontWeight = 46,
    kPropFill = 1016,
    kPropFillRule = 1018,
    kPropStroke = 1025,
    kPropStrokeDasharray = 1026,
    kPropStrokeDashoffset = 1027,
    kPropStrokeLinecap = 1028,
    kPropStrokeLinejoin = 1029,
    kPropStrokeWidth = 1032,
    kPropTextAnchor = 1040,
};

// Inserts the entry under its id; an id already present keeps its entry.
void add_style_property(const StyleProperty& property);

// The id whose name equals `name` exactly, or 0.
int style_property_id(const std::string& name);

// The inheritance flag of an id; false for an id not in the table.
bool style_property_inherited(int id);

// The name of an id, or the empty text (used by diagnostics).
std::string style_property_name(int id);

// Read-only view of the whole table.
const StylePropertyMap& style_property_table();
