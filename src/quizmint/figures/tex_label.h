#pragma once
// The labels of geometry figures drawn by the geometry item: each replaces one text
// object, takes its text from it or from the object it belongs to (coordinates,
// lengths, slopes, angle sizes), is set in the TeX fonts glyph by glyph, in Times
// after "@@", or by TeX for texts beginning with "$$", and is what the label placement
// moves.
#include "geometry/geom_obj.h"
#include "tex/dvi/tex_result.h"

#include <memory>
#include <wx/string.h>

class geom_figure;

namespace qm {

class tex_label : public geom_obj {
public:
    tex_label();
    ~tex_label() override;

    // "$$..." runs TeX once per new text; "@@..." is plain Times; "##..." lets a text
    // begin with "$$" or "@@"; anything else is set in the TeX fonts.
    void set_text(const wxString& text);
    const wxString& get_text() const { return text_; }
    bool has_tex_result() const { return tex_ != nullptr; }
    // A "$$" text that TeX could not set: the label has size (0, 0) and draws no text.
    bool tex_failed() const { return texFailed_; }
    const wxString& face_name() const { return face_; }

    // Size of the label in world units.
    void get_size(double& w, double& h);
    // The box of the plain text at the position, world units.
    void get_plain_box(double& xmin, double& ymin, double& xmax, double& ymax);

    geom_pt get_anchor() const { return anchor_; }
    geom_pt get_position() const { return position_; }
    void set_position(const geom_pt& p) { position_ = p; }
    // Set while the geometry item renders the label alone at the context's origin.
    void set_measuring(bool on) { measuring_ = on; }
    // The text object this label replaced; computed texts (sums, ratios, slopes,
    // formulas) keep taking their value from it.
    void set_source(std::unique_ptr<geom_obj> source) { source_ = std::move(source); }

    void drag(const geom_pt&, const geom_pt&) override {}
    bool update() override;
    void update_parents() override {}
    void draw(wxGraphicsContext* gc, bool show) override;
    bool hit_test(double, double, double) override { return false; }
    void get_extents(double& xmin, double& ymin, double& xmax, double& ymax) override;
    void rotate(double angle, double cx, double cy) override;

private:
    // The box rule: the position moved by the alignment flags, then (x, y) is top-left.
    void box_at(double w, double h, double& xmin, double& ymin, double& xmax, double& ymax) const;
    bool tex_size(double& w, double& h);

    geom_pt anchor_{0, 0};
    geom_pt position_{0, 0};
    wxString text_;
    wxString face_ = "cmr9";
    std::unique_ptr<TexResult> tex_;
    bool texFailed_ = false;
    double ascent_ = 0;
    bool measuring_ = false;
    std::unique_ptr<geom_obj> source_;
};

// Replaces the text objects of a loaded figure by labels; labels of small angles come
// first among the places that held texts.
void make_tex_labels(geom_figure& figure);

// "\special{!rgb R G B}" for the TeX source of a coloured label.
wxString tex_color_special(const wxColour& colour);

} // namespace qm
