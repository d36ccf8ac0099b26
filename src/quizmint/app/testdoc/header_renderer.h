#pragma once
// Turns a header's rich text into a picture at a width in millimetres. The renderer in use
// reads the RTF into the rich-text model and lays it out through the drawing layer, with
// no display.
#include <memory>
#include <vector>
#include <wx/string.h>

namespace gfx {
class Metafile;
}

class HeaderRenderer {
public:
    virtual ~HeaderRenderer() = default;
    // A new picture whose physical size is the laid-out box (the width by the height of
    // all lines, at most 1000 mm), that height in millimetres, the heights at which it
    // may be cut between lines, whether the text was read whole (false: it goes beyond a
    // bound of the reader, and the picture holds what was read up to there) and whether it
    // is taller than the 1000 mm the picture holds of it; none when nothing can be rendered.
    // What lies below `shownToMm` (the most of it a page can show) is left undrawn.
    virtual std::unique_ptr<gfx::Metafile> Render(const wxString& rtf, double widthMm, double shownToMm,
                                                  double& heightMm, std::vector<double>& cuts, bool& readWhole,
                                                  bool& tallerThanPicture) = 0;
};

// The renderer in use (the rich-text one).
HeaderRenderer& header_renderer();

class RichTextHeaderRenderer : public HeaderRenderer {
public:
    std::unique_ptr<gfx::Metafile> Render(const wxString& rtf, double widthMm, double shownToMm, double& heightMm,
                                          std::vector<double>& cuts, bool& readWhole, bool& tallerThanPicture) override;
};
