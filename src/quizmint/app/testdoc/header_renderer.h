#pragma once
// Turns a header's rich text into a picture at a width in millimetres. The rich-text
// control of the window layer installs its own renderer; until it does, a plain renderer
// lays out the text of simple RTF (paragraphs, bold, italic, sizes, alignment).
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
    // all lines), and that height in millimetres; none when nothing can be rendered.
    virtual std::unique_ptr<gfx::Metafile> Render(const wxString& rtf, double widthMm, double& heightMm) = 0;
};

// The renderer in use (the plain one unless another has been installed).
HeaderRenderer& header_renderer();
// Installs a renderer; none puts the plain one back. Returns the one replaced.
std::unique_ptr<HeaderRenderer> set_header_renderer(std::unique_ptr<HeaderRenderer> renderer);

// Simple RTF: runs of text with their style, in paragraphs.
struct HeaderRun {
    wxString text;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    double points = 12.0;
};
struct HeaderParagraph {
    int align = 0; // 0 left, 1 centre, 2 right
    double endPoints = 12.0; // size in effect where the paragraph ends (height of an empty one)
    std::vector<HeaderRun> runs;
};
std::vector<HeaderParagraph> parse_simple_rtf(const wxString& rtf);

class PlainHeaderRenderer : public HeaderRenderer {
public:
    std::unique_ptr<gfx::Metafile> Render(const wxString& rtf, double widthMm, double& heightMm) override;
};
