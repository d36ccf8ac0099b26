/*
 * Builds, on first use, one ordered map from numeric ids to style properties. CSS 2 names keep
 * their fixed ids, and SVG presentation attributes get consecutive ids from 1000 in list order.
 * Lookups by id go straight to the map; the lookup by name walks it. add_style_property extends
 * the same map, so whatever it adds is seen by every later lookup.
 */
#include "svg/style_property.h"

#include <initializer_list>

namespace {

// One row of the CSS table: fixed id, name, and whether the property is inherited by child
// elements.
struct NamedId {
    int id;
    const char* name;
    bool inherited;
};

// CSS 2 names; ids 12, 13 and 14 carry no name.
constexpr NamedId kCssNames[] = {
    {1, "background", false},
    {2, "background-color", false},
    {3, "background-image", false},
    {4, "background-repeat", false},
    {5, "background-attachment", false},
    {6, "background-position", false},
    {7, "border", false},
    {8, "border-top", false},
    {9, "border-left", false},
    {10, "border-bottom", false},
    {11, "border-right", false},
    {15, "border-top-width", false},
    {16, "border-top-style", false},
    {17, "border-top-color", false},
    {18, "border-left-width", false},
    {19, "border-left-style", false},
    {20, "border-left-color", false},
    {21, "border-bottom-width", false},
    {22, "border-bottom-style", false},
    {23, "border-bottom-color", false},
    {24, "border-right-width", false},
    {25, "border-right-style", false},
    {26, "border-right-color", false},
    {27, "border-spacing", true},
    {28, "bottom", false},
    {29, "caption-side", true},
    {30, "clear", false},
    {31, "clip", false},
    {32, "color", true},
    {33, "content", false},
    {34, "counter-increment", false},
    {35, "counter-reset", false},
    {36, "cursor", true},
    {37, "display", false},
    {38, "empty-cells", true},
    {39, "float", false},
    {40, "font", true},
    {41, "font-family", true},
    {42, "font-size", true},
    {43, "font-stretch", true},
    {44, "font-style", true},
    {45, "font-variant", true},
    {46, "font-weight", true},
    {47, "height", false},
    {48, "left", false},
    {49, "letter-spacing", true},
    {50, "line-height", true},
    {51, "list-style", true},
    {52, "list-style-image", true},
    {53, "list-style-position", true},
    {54, "list-style-type", true},
    {55, "margin", false},
    {56, "margin-top", false},
    {57, "margin-left", false},
    {58, "margin-bottom", false},
    {59, "margin-right", false},
    {60, "marker-offset", false},
    {61, "max-height", false},
    {62, "max-width", false},
    {63, "min-height", false},
    {64, "min-width", false},
    {65, "orphans", true},
    {66, "outline", false},
    {67, "outline-color", false},
    {68, "outline-style", false},
    {69, "outline-width", false},
    {70, "overflow", false},
    {71, "padding", false},
    {72, "padding-top", false},
    {73, "padding-left", false},
    {74, "padding-bottom", false},
    {75, "padding-right", false},
    {76, "page", true},
    {77, "page-break-after", false},
    {78, "page-break-before", false},
    {79, "page-break-inside", false},
    {80, "position", false},
    {81, "quotes", true},
    {82, "right", false},
    {83, "size", false},
    {84, "table-layout", false},
    {85, "text-align", true},
    {86, "text-decoration", false},
    {87, "text-indent", true},
    {88, "text-shadow", false},
    {89, "text-transform", true},
    {90, "top", false},
    {91, "unicode-bidi", false},
    {92, "vertical-align", false},
    {93, "visibility", false},
    {94, "white-space", true},
    {95, "widows", true},
    {96, "width", false},
    {97, "word-spacing", true},
    {98, "z-index", false},
};

// SVG presentation attributes; the spellings are the keys stored files and callers use.
constexpr const char* kSvgNames[] = {
    "clip-path",
    "clip-rule",
    "mask",
    "opacity",
    "enable-background",
    "filter",
    "flood-color",
    "flood-opacity",
    "lighting-color",
    "stop-color",
    "stop-opacty",
    "pointer-events",
    "color-interpolation",
    "colorinterpolation-filters",
    "color-profile",
    "color-rendering",
    "fill",
    "fill-opacity",
    "fill-rule",
    "image-rendering",
    "marked",
    "marked-end",
    "marked-mid",
    "marker-start",
    "shape-rendering",
    "stroke",
    "stroke-dasharray",
    "stroke-dashoffset",
    "stroke-linecap",
    "stroke-linejoin",
    "stroke-miterlimit",
    "stroke-opacity",
    "stroke-width",
    "text-rendering",
    "alignment-baseline",
    "baseline-shift",
    "dominant-baseline",
    "glyphorientation-horizontal",
    "glyphorientation-vertical",
    "kerning",
    "text-anchor",
    "writing-mode",
};

// Both parts are in the table from its first use on, so every road that reads a picture
// turns presentation attributes into style declarations alike, with no set-up call first.
StylePropertyMap& table()
{
    // A function-local static filled by a lambda; the language runs this initialiser exactly once,
    // on the first call of table().
    static StylePropertyMap map = [] {
        StylePropertyMap m;
        // The CSS ids are all distinct, so every row lands; emplace would keep the first entry if
        // an id repeated.
        for (const auto& entry : kCssNames)
            m.emplace(entry.id, StyleProperty(entry.id, entry.name, entry.inherited));
        // Ids follow list position. The 17th name, "fill", gets 1000 + 16 = 1016, which is
        // kPropFill; "stroke" lands on 1025 and "text-anchor" on 1040 the same way. Inserting or
        // reordering names in kSvgNames would shift these ids away from the enum in the header.
        int id = 1000;
        for (const char* name : kSvgNames) {
            // Among the SVG attributes only fill (id 1016) is marked inherited; every other one is
            // not.
            m.emplace(id, StyleProperty(id, name, id == kPropFill));
            ++id;
        }
        return m;
    }();
    return map;
}

} // namespace

void add_style_property(const StyleProperty& property)
{
    // Goes through the same static as the built-in entries, so an entry added here answers later
    // name, id and inheritance lookups too.
    table().emplace(property.id, property);
}

int style_property_id(const std::string& name)
{
    // A linear scan in ascending id order. The match is exact and case-sensitive: "fill" gives
    // 1016, "Fill" gives 0. If two entries ever shared a name, the lower id would win.
    for (const auto& [id, property] : table()) {
        if (property.name == name)
            return id;
    }
    // No built-in entry uses 0, since CSS ids start at 1 and SVG ids at 1000, so 0 reads as "not
    // found".
    return 0;
}

bool style_property_inherited(int id)
{
    const auto it = table().find(id);
    // The end check comes first, so an unknown id is never dereferenced.
    return it != table().end() && it->second.inherited;
}

std::string style_property_name(int id)
{
    const auto it = table().find(id);
    // An unknown id gives an empty string rather than a placeholder name.
    return it == table().end() ? std::string() : it->second.name;
}

const StylePropertyMap& style_property_table()
{
    return table();
}
