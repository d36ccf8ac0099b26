/*
 * Turns question TeX source plus its named pictures into a typeset DVI result, then draws,
 * measures and saves it, and can rebuild it from a saved "layout" element. The source constructor
 * rejects oversized placed pictures, rewrites each \figure{name} into \realfigure with the
 * picture's size, runs TeX and computes the DVI labels. Those labels drive everything after:
 * ":name" marks where a picture is drawn, "eop" gives the height, "qnum" the anchor and "bp" the
 * break points. A null result, from a TeX failure or a damaged saved layout, makes draw show an
 * error message and save throw. countSaved estimates the saved XML without writing the DVI and
 * caches the estimate.
 */
#include "quizmint/quizmintcore/layout_instance.h"

#include "quizmint/quizmintcore/error_message.h"
#include "quizmint/quizmintcore/errors.h"
#include "quizmint/quizmintcore/svg_instance.h"
#include "quizmint/quizmintcore/question_xml.h"
#include "platform/graphics/picture_drawing.h"
#include "tex/dvi/tex_result.h"
#include "tex/files/tex_exceptions.h"
#include "tex/runner/tex_runner.h"
#include "util/c_locale_number.h"
#include "util/packed_xml.h"
#include "util/text_helpers.h"
#include "util/xml_writer.h"

#include <algorithm>
#include <cmath>
#include <locale>
#include <set>
#include <sstream>
#include <wx/graphics.h>
#include <wx/log.h>
#include <wx/xml/xml.h>

namespace qm {

namespace {

// A picture of a saved layout: drawn and measured from its SVG document, written back
// as the saved element had it.
class SavedPicture : public ImageInstance {
public:
    // The saved element `image` is kept packed (clones share it): a picture of many
    // elements is held as its document, not also as the nodes it was read from.
    SavedPicture(const wxString& tag, const wxXmlNode& image)
        : ImageInstance(tag), saved(image), drawing(svgChild(image) != nullptr), picture(svgChild(image), tag)
    {
    }
    std::unique_ptr<ImageInstance> clone() const override { return std::make_unique<SavedPicture>(*this); }
    // False for an element that holds no "svg" child.
    bool holdsDrawing() const { return drawing; }
    void getSize(double& width, double& height) const override { picture.getSize(width, height); }
    void draw(wxGraphicsContext* gc) const override { picture.draw(gc); }
    // Writes only the saved element's children. LayoutInstance::save has already opened the
    // "image" element and set its tag, so the wrapper is not written twice.
    void save(XmlWriter& writer) const override
    {
        const qmutil::XmlTree image = saved.Unpack();
        std::vector<wxXmlNode*> detached;
        qmutil::detach_children(*image.GetRoot(), detached);
        // Each detached child is wrapped in its own tree so it can be moved into the writer as a
        // whole.
        std::vector<qmutil::XmlTree> children(detached.size());
        for (std::size_t i = 0; i < detached.size(); ++i)
            children[i].Adopt(detached[i]);
        for (qmutil::XmlTree& child : children)
            writer.Append(std::move(child));
    }

private:
    // Returns the first element child named "svg", or null if there is none. The constructor calls
    // it twice, once for the drawing flag and once to build the picture.
    static const wxXmlNode* svgChild(const wxXmlNode& image)
    {
        for (const wxXmlNode* child = image.GetChildren(); child != nullptr; child = child->GetNext())
            if (child->GetType() == wxXML_ELEMENT_NODE && child->GetName() == "svg")
                return child;
        return nullptr;
    }

    // Declared before drawing and picture, matching the order of the constructor's initializer
    // list.
    qmutil::PackedXml saved;
    bool drawing;
    SvgInstance picture;
};

// A picture's side for a message: one decimal, or six significant digits with an
// exponent once that would be long ("3.52778e+307", "inf"), in the C locale.
wxString sizeText(double mm)
{
    if (std::isfinite(mm) && std::fabs(mm) < 1e9)
        return qmutil::format_fixed_wx(mm, 1);
    std::ostringstream text;
    // Uses the classic locale so the decimal point is "." whatever the global locale is.
    text.imbue(std::locale::classic());
    text << mm;
    return wxString::FromAscii(text.str().c_str());
}

} // namespace

// Sizes are read from the pictures before any TeX runs. Only pictures that the source actually
// places with \figure{name} are checked. The first one that is too large, or NaN or infinite on
// either side, sets error and returns before typesetting, so result stays null.
LayoutInstance::LayoutInstance(const wxString& source, ImageList pictures, double widthMm) : images(std::move(pictures))
{
    const std::map<wxString, std::pair<double, double>> sizes = imageSizes();
    // TeX cannot hold a dimension beyond its largest (some 5758 mm) and reads no
    // "inf": such a picture fails the text with its own name rather than TeX's
    // "Missing number".
    for (const auto& [name, size] : sizes) {
        const auto [width, height] = size;
        const bool holds = std::isfinite(width) && std::isfinite(height) && std::fabs(width) <= kMaxPictureSide &&
                           std::fabs(height) <= kMaxPictureSide;
        if (holds || !source.Contains("\\figure{" + name + "}"))
            continue;
        error = wxString::Format("The picture '%s' is too large to place: %s x %s mm (at most %s mm a side).", name,
                                 sizeText(width), sizeText(height), qmutil::format_fixed_wx(kMaxPictureSide, 0));
        wxLogWarning("%s", error);
        return;
    }
    // If expandFigures meets an unmatched brace, it returns an empty string. typeset then does
    // nothing, leaving result null and error empty.
    typeset(expandFigures(source, sizes), widthMm);
}

// The result is copied into a new TexResult and each picture is cloned, so the copy owns its own
// pictures.
LayoutInstance::LayoutInstance(const LayoutInstance& other)
    : result(other.result ? std::make_unique<TexResult>(*other.result) : nullptr),
      error(other.error),
      stop(other.stop),
      damage(other.damage)
{
    for (const auto& picture : other.images)
        images.push_back(picture->clone());
}

// Ignores children other than "dvi" and "image". A second "dvi" child replaces the result built
// from the first.
LayoutInstance::LayoutInstance(const wxXmlNode& element)
{
    if (element.GetName() != "layout")
        throw LoadError("Not a layout instance.");
    // Labels take the form ":" plus the tag, as the DVI names placed pictures; for example, tag
    // "graph" becomes ":graph".
    std::set<std::string> drawn; // the labels of the pictures that hold a drawing
    for (const wxXmlNode* child = element.GetChildren(); child != nullptr; child = child->GetNext()) {
        if (child->GetType() != wxXML_ELEMENT_NODE)
            continue;
        if (child->GetName() == "dvi") {
            const std::vector<unsigned char> bytes = base64_decode_bytes(nodeText(*child));
            result = std::make_unique<TexResult>(std::string(bytes.begin(), bytes.end()));
            // What the program typesets is a DVI (its first command the preamble) that ends
            // its text with the "eop" label.
            constexpr unsigned char kPreamble = 247;
            try {
                if (bytes.empty() || bytes.front() != kPreamble)
                    damage = "its typeset text is damaged (no DVI)";
                else if (result->compute_labels(1.0); result->labels().count("eop") == 0)
                    damage = "its typeset text is damaged (no end of text)";
            } catch (const texwx::DviError& e) {
                damage = "its typeset text is damaged (" + wxString::FromUTF8(e.what()) + ")";
            }
        } else if (child->GetName() == "image") {
            const wxString tag = child->GetAttribute("tag", wxString());
            if (tag.empty())
                wxLogWarning("%s", "Image tag is empty");
            auto picture = std::make_unique<SavedPicture>(tag, *child);
            if (picture->holdsDrawing())
                drawn.insert(":" + std::string(tag.utf8_str()));
            images.push_back(std::move(picture));
        }
    }
    // A picture the text places is part of it: without its drawing the text has a hole.
    if (result && damage.empty())
        for (const auto& [label, where] : result->labels())
            if (!label.empty() && label[0] == ':' && drawn.count(label) == 0) {
                damage = "its picture '" + wxString::FromUTF8(label.substr(1)) + "' is missing";
                break;
            }
    // On any damage the result is dropped but the pictures are kept, so draw shows the error
    // message and save throws.
    if (!damage.empty()) {
        wxLogWarning("The saved layout cannot be shown: %s.", damage);
        result.reset();
    }
}

LayoutInstance::~LayoutInstance() = default;

void LayoutInstance::typeset(const wxString& source, double widthMm)
{
    if (source.empty())
        return;
    try {
        result = std::make_unique<TexResult>(texwx::run_tex(source, widthMm));
    } catch (const texwx::TexFormatError&) {
        throw; // no layout can be typeset: the question's failure, not this source's
    } catch (const texwx::TexError& e) {
        wxLogWarning("%s", wxString(e.what()) + "\n\n" + e.log());
        // For example, if what() is "W" and the first log error is "F", then error becomes "W: F"
        // and stop becomes "F". When the log has no error, both become "W".
        const std::string first = texwx::tex_first_error(e.log_bytes());
        stop = wxString::From8BitData(first.data(), first.size());
        error = stop.empty() ? wxString(e.what()) : wxString(e.what()) + ": " + stop;
        if (stop.empty())
            stop = e.what();
        return;
    } catch (const texwx::TexException& e) {
        wxLogWarning("%s", wxString(e.what()));
        error = stop = e.what();
        return;
    }
    computeLabels();
}

wxString LayoutInstance::recoveredTexError() const
{
    if (!result)
        return wxString();
    const std::string& message = result->recovered_error();
    return wxString::From8BitData(message.data(), message.size());
}

// A DviError is logged and the result is kept. draw later ignores the same error.
void LayoutInstance::computeLabels()
{
    try {
        result->compute_labels(1.0);
    } catch (const texwx::DviError& e) {
        wxLogWarning("%s", "DVI error - " + wxString(e.what()));
    }
}

std::map<wxString, std::pair<double, double>> LayoutInstance::imageSizes() const
{
    std::map<wxString, std::pair<double, double>> sizes;
    for (const auto& picture : images) {
        double w = 0, h = 0;
        picture->getSize(w, h);
        sizes.emplace(picture->getName(), std::make_pair(w, h)); // the first of a name counts
    }
    return sizes;
}

// For example, "a\figure{g}b" with g measuring 10 x 20 becomes
// "a\realfigure{g}{10.000000}{20.000000}b". A name that has no picture is dropped from the output
// and a warning is logged.
wxString LayoutInstance::expandFigures(const wxString& source,
                                       const std::map<wxString, std::pair<double, double>>& sizes)
{
    static const wxString opening = "\\figure{";
    wxString out;
    std::size_t from = 0;
    std::size_t p = source.find(opening, from);
    while (p != wxString::npos) {
        out += source.substr(from, p - from);
        const std::size_t close = source.find('}', p + opening.length() + 1);
        if (close == wxString::npos) {
            wxLogWarning("%s", "Unmatched braces in \\figure{...}");
            return wxString();
        }
        const wxString name = source.substr(p + opening.length(), close - (p + opening.length()));
        auto it = sizes.find(name);
        if (it != sizes.end()) {
            out += "\\realfigure{" + name + "}{" + qmutil::format_fixed_wx(it->second.first, 6) + "}{" +
                   qmutil::format_fixed_wx(it->second.second, 6) + "}";
        } else {
            wxLogWarning("%s", wxString::Format("Image '%s' not found", name));
        }
        from = close + 1;
        p = source.find(opening, from);
    }
    out += source.substr(from);
    return out;
}

// A label can be set several times, so each position is returned. With no result or an unknown
// label, the vector is empty.
std::vector<std::pair<double, double>> LayoutInstance::positions(const char* label) const
{
    if (!result)
        return {};
    auto it = result->labels().find(label);
    return it == result->labels().end() ? std::vector<std::pair<double, double>>{} : it->second;
}

void LayoutInstance::draw(wxGraphicsContext* gc) const
{
    if (gc == nullptr)
        return;
    if (!result) {
        drawErrorMessage(gc, "Error in generation!");
        return;
    }
    try {
        result->draw(gc, 1.0, false);
    } catch (const texwx::DviError&) {
        // Logged when the labels were measured.
    }
    // Pictures are drawn after the text, so they lie on top of it.
    drawImages(gc);
}

// Draws each picture once per position of its ":name" label; a picture with no label is not drawn.
// The transform is restored after each placement so translations do not add up.
void LayoutInstance::drawImages(wxGraphicsContext* gc) const
{
    for (const auto& picture : images) {
        const wxGraphicsMatrix saved = gc->GetTransform();
        double width = 0, height = 0;
        picture->getSize(width, height);
        const gfx::RectF box(0, 0, float(width), float(height));
        for (const auto& [x, y] : positions((":" + picture->getName()).utf8_str().data())) {
            gc->Translate(x, y);
            // A figure that fails leaves the rest of the question drawn.
            gfx::draw_picture(gc, box, [&](wxGraphicsContext* own) { picture->draw(own); });
            gc->SetTransform(saved);
        }
    }
}

// With no result, the size is 50 x 50. Otherwise the height is the "eop" y, at least 2, plus 2: an
// eop at 37.5 gives 39.5, one at 1 gives 4, and no eop gives 52.
void LayoutInstance::getSize(double& width, double& height) const
{
    width = 50;
    height = 50;
    if (!result)
        return;
    const auto eop = positions("eop");
    const double y = eop.empty() ? height : eop.front().second;
    width = reportedWidth;
    height = std::max(y, 2.0) + 2;
}

// Takes the y of the second "qnum" position when there are two or more, otherwise the first, and 0
// when there is none. For example, positions (0,3) and (0,12) give 12.
double LayoutInstance::getAnchor() const
{
    const auto qnum = positions("qnum");
    if (qnum.empty())
        return 0;
    return qnum.size() == 1 ? qnum[0].second : qnum[1].second;
}

// Appends to breaks without clearing it first.
void LayoutInstance::getBreaks(std::vector<double>& breaks) const
{
    for (const auto& position : positions("bp"))
        breaks.push_back(position.second);
}

// result is null after a failed typeset or a damaged load, so either one makes saving throw.
void LayoutInstance::save(XmlWriter& writer) const
{
    if (!result)
        throw SaveError("Tried to save empty instance.");
    writer.OpenElement("layout");
    writer.BeginChildren();
    writer.OpenElement("dvi");
    const std::string& dvi = result->dvi();
    writer.WriteText(
        base64_encode_bytes(reinterpret_cast<const unsigned char*>(dvi.data()), static_cast<unsigned>(dvi.size())));
    for (const auto& picture : images) {
        writer.OpenElement("image");
        writer.AddAttribute("tag", picture->getName());
        writer.BeginChildren();
        picture->save(writer);
        writer.EndChildren();
    }
    writer.EndChildren();
}

// Returns the cached counts once they have been computed.
qmutil::XmlCounts LayoutInstance::countSaved() const
{
    if (savedCounts)
        return *savedCounts;
    qmutil::XmlCounts counts;
    if (!result)
        return counts;
    // <layout>, <dvi> and the DVI in base64 (no character of it is escaped).
    const std::size_t dvi = (result->dvi().size() + 2) / 3 * 4;
    counts.nodes = 3;
    counts.depth = 2;
    counts.textBytes = dvi + 8;
    counts.longestToken = dvi;
    counts.bytes = dvi + 40;
    for (const auto& picture : images) {
        // <image tag="name">, the picture below it.
        XmlWriter image("image");
        image.AddAttribute("tag", picture->getName());
        qmutil::add_counts(counts, qmutil::count_xml_tree(*image.GetDocument().GetRoot()), 1);
        // A picture that is not itself an SvgInstance, such as a SavedPicture, is saved into a
        // temporary writer and its tree counted.
        if (const auto* svg = dynamic_cast<const SvgInstance*>(picture.get())) {
            qmutil::add_counts(counts, svg->document().CountSavedText(), 2);
        } else {
            XmlWriter writer;
            picture->save(writer);
            if (const wxXmlNode* root = writer.GetDocument().GetRoot())
                qmutil::add_counts(counts, qmutil::count_xml_tree(*root), 2);
        }
    }
    savedCounts = counts;
    return counts;
}

} // namespace qm
