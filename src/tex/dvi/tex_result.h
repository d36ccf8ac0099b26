// What a TeX run leaves behind: the DVI bytes and, once computed, the positions of the
// label specials in them (millimetres from the DVI origin, times scale and mag/1000).
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "tex/dvi/dvi_renderer.h"

class wxGraphicsContext;
namespace gfx {
class Graphics;
}

class TexResult {
public:
    using Position = texwx::DviLabelPosition;
    using LabelMap = texwx::DviLabelMap;

    explicit TexResult(std::string dvi) : dvi_(std::move(dvi)) {}
    TexResult(const TexResult&) = default;
    TexResult& operator=(const TexResult&) = default;

    const std::string& dvi() const { return dvi_; }

    // The first error TeX recovered from while it made the DVI (its message without the
    // "! "); empty when the run had none, and for a DVI read back from a file.
    const std::string& recovered_error() const { return recovered_error_; }
    void set_recovered_error(std::string message) { recovered_error_ = std::move(message); }

    // Walks the DVI once and appends every label's positions (the map is never cleared,
    // so a second call appends a second copy). Needs no display. Throws texwx::DviError.
    void compute_labels(double scale);
    // The positions of a label; a name not in the map gets an empty list there.
    std::vector<Position>& label_positions(const std::string& name);
    LabelMap& labels() { return labels_; }
    const LabelMap& labels() const { return labels_; }

    // Draws the DVI at the surface's origin (black, or white when asked). The surface's
    // page unit and transform are the same afterwards. Throws texwx::DviError.
    void draw(wxGraphicsContext* context, double scale, bool white) const;
    void draw(gfx::Graphics* graphics, double scale, bool white) const;

private:
    std::string dvi_;
    std::string recovered_error_;
    LabelMap labels_;
};
