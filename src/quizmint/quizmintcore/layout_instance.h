#pragma once
// One typeset question or solution text of a variation: the TeX result with its label
// positions and the pictures placed at them. A saved layout is drawn again from its DVI
// and pictures without running Lua or TeX.
#include "quizmint/quizmintcore/layout_items.h"
#include "util/xml_reader.h"

#include <map>
#include <memory>
#include <optional>
#include <vector>
#include <wx/string.h>

class TexResult;
class XmlWriter;
class wxGraphicsContext;
class wxXmlNode;

namespace qm {

class LayoutInstance {
public:
    // Typesets source at widthMm (after expanding \figure{name}); takes the pictures. A
    // TeX error is logged as a warning and leaves no typeset text; a format that cannot
    // be loaded throws texwx::TexFormatError.
    LayoutInstance(const wxString& source, ImageList images, double widthMm);
    LayoutInstance(const LayoutInstance& other);
    // From a saved "layout" element; its pictures keep their elements packed, to be
    // written back as they were. Throws LoadError.
    explicit LayoutInstance(const wxXmlNode& element);
    LayoutInstance& operator=(const LayoutInstance&) = delete;
    virtual ~LayoutInstance();

    void draw(wxGraphicsContext* gc) const;
    void getSize(double& width, double& height) const;
    double getAnchor() const;
    void getBreaks(std::vector<double>& breaks) const;
    // Throws SaveError when there is no typeset text.
    void save(XmlWriter& writer) const;
    // What save() writes, counted as the XML reader counts it (none without typeset text);
    // pictures drawn as SVG are counted without being written. Counted once: a layout does
    // not change once made.
    qmutil::XmlCounts countSaved() const;

    bool hasResult() const { return result != nullptr; }
    // Why there is no typeset text: TeX's message (its first error line) when the run
    // failed; empty otherwise.
    const wxString& typesetError() const { return error; }
    // Why TeX stopped, when it did: its first error message alone ("Missing number,
    // treated as zero."); empty when TeX did not stop the text.
    const wxString& texStop() const { return stop; }
    // The first error TeX recovered from in a text it typeset (what it dropped or made up
    // may be missing from the text); empty otherwise, and for a text read back from a
    // saved test.
    wxString recoveredTexError() const;
    // Why a layout read back from a saved test cannot be shown ("its typeset text is
    // damaged (...)", "its picture 'curve' is missing"): it then has no typeset text.
    // Empty otherwise.
    const wxString& savedDamage() const { return damage; }
    const TexResult* texResult() const { return result.get(); }
    const ImageList& pictures() const { return images; }

    // \figure{name} becomes \realfigure{name}{w}{h} with the picture's size; an unknown
    // name is dropped; an unmatched brace empties the whole text.
    static wxString expandFigures(const wxString& source, const std::map<wxString, std::pair<double, double>>& sizes);
    std::map<wxString, std::pair<double, double>> imageSizes() const;

    // Width every layout reports, whatever width it was typeset at.
    static constexpr double reportedWidth = 150.0;
    // The largest width or height of a picture placed in the text: TeX's largest
    // dimension (16383.99998 pt) in millimetres, rounded down.
    static constexpr double kMaxPictureSide = 5758.0;

private:
    void typeset(const wxString& source, double widthMm);
    void computeLabels();
    void drawImages(wxGraphicsContext* gc) const;
    std::vector<std::pair<double, double>> positions(const char* label) const;

    std::unique_ptr<TexResult> result;
    ImageList images;
    wxString error;
    wxString stop;
    wxString damage;
    mutable std::optional<qmutil::XmlCounts> savedCounts; // countSaved(), once asked
};

} // namespace qm
