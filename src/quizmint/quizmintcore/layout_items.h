#pragma once
// The layout items of a question's "qdata" and "sdata" sections: TeX templates, picture
// templates and included item lists. Each item is read and compiled once with its
// definition; every variation instantiates it in a fresh child scope, appending TeX text
// and pictures.
#include <cstddef>
#include <functional>
#include <memory>
#include <vector>
#include <wx/string.h>

class XmlWriter;
class wxGraphicsContext;
class wxXmlNode;

namespace qm {

class Environment;
class FileReader;

// A picture made by a picture item for one variation, placed in the typeset text at the
// label ":" + name.
class ImageInstance {
public:
    explicit ImageInstance(const wxString& name) : name(name) {}
    virtual ~ImageInstance() = default;
    virtual std::unique_ptr<ImageInstance> clone() const = 0;
    // Millimetres.
    virtual void getSize(double& width, double& height) const = 0;
    // At the context's current origin.
    virtual void draw(wxGraphicsContext* gc) const = 0;
    virtual void save(XmlWriter& writer) const = 0;
    const wxString& getName() const { return name; }

private:
    wxString name;
};

using ImageList = std::vector<std::unique_ptr<ImageInstance>>;

class LayoutData {
public:
    virtual ~LayoutData() = default;
    virtual void instantiate(Environment& parent, wxString& tex, ImageList& images) const = 0;
    // The text of the first "input" child plus a line feed, or "".
    static wxString readInputCode(const wxXmlNode& node);
};

class TeXData : public LayoutData {
public:
    TeXData(FileReader* reader, const wxXmlNode& node);
    ~TeXData() override;
    TeXData(const TeXData&) = delete;
    TeXData& operator=(const TeXData&) = delete;
    void instantiate(Environment& parent, wxString& tex, ImageList& images) const override;
    // Lua source printing the template's TeX with each `expression` through texform and
    // each \lua`statements` run in place. Each expression's values pass through the
    // function `shownValueName` first, which the item's chunk is given as its argument.
    // Throws LoadError on an unmatched backquote.
    static wxString compileTemplate(const wxString& text);
    static constexpr const char* shownValueName = "__shown";
    bool compiled() const { return function != -2; }

private:
    int function = -2;
};

// How many values TeX templates have shown as nil since the engine started: each one is
// a hole in the text that showed it, where the code left a value unset.
std::size_t missingTemplateValues();

// Base of the picture items (svg, geom, graph).
class ImageData : public LayoutData {
public:
    ImageData(FileReader* reader, const wxXmlNode& node);
    void instantiate(Environment& parent, wxString& tex, ImageList& images) const override;
    virtual std::unique_ptr<ImageInstance> createInstance(Environment& scope) const = 0;
    // Lua source of a text template with <?lua ... ?> and <?lua= ... ?> blocks; "" when a
    // block is not closed.
    static wxString compileTemplate(const wxString& text);

protected:
    wxString pos;
    wxString cond;
    wxString inputCode;
};

// How many more included files one question definition may read: includes that each
// include the next several times stay within the nesting limit yet multiply.
struct IncludeBudget {
    int filesLeft = 1000;
};

class LayoutTemplate : public LayoutData {
public:
    LayoutTemplate() = default;
    LayoutTemplate(const LayoutTemplate&) = delete;
    LayoutTemplate& operator=(const LayoutTemplate&) = delete;
    // Appends one item per element child of node. Throws LoadError. includeDepth counts
    // the includes that led here; every file included on the way is taken from budget
    // (a fresh one when none is given).
    void read(FileReader* reader, const wxXmlNode& node, int includeDepth = 0, IncludeBudget* budget = nullptr);
    void instantiate(Environment& parent, wxString& tex, ImageList& images) const override;
    std::size_t size() const { return items.size(); }
    const LayoutData* item(std::size_t i) const { return items[i].get(); }

    // Includes nest at most this deep; a deeper one (or a cycle) is a load error.
    static constexpr int maxIncludeDepth = 16;

protected:
    std::vector<std::unique_ptr<LayoutData>> items;
};

class IncludeData : public LayoutTemplate {
public:
    IncludeData(FileReader* reader, const wxXmlNode& node, int includeDepth, IncludeBudget& budget);
    void instantiate(Environment& parent, wxString& tex, ImageList& images) const override;

private:
    wxString cond;
    wxString inputCode;
};

// Picture item kinds plug in here by element name ("svg", "geom", "graph"). A kind with
// no factory is read as an item that makes no picture.
using PictureItemFactory = std::function<std::unique_ptr<ImageData>(FileReader* reader, const wxXmlNode& node)>;
void registerPictureItem(const wxString& element, PictureItemFactory factory);

} // namespace qm
