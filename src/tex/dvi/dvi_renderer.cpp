/*
 * Runs the DVI command loop behind DviRenderer. render switches the surface to pixels, then step
 * decodes one command at a time into the h, v, w, x, y, z registers, with push and pop saving and
 * restoring them on stack_. Consecutive set characters collect in run_, and the run is drawn or
 * measured as one string before any other command runs; h then moves by the measured width. The
 * preamble fixes the factors from DVI units to pixels and scales the transform by mag and scale.
 * Rules, specials and arrows all read the current registers through pixel_position.
 */
#include "tex/dvi/dvi_renderer.h"

#include <cmath>
#include <locale>
#include <sstream>

#include "platform/finite_numbers.h"
#include "platform/graphics/pen.h"
#include "platform/graphics/string_format.h"
#include "tex/dvi/dvi_opcodes.h"
#include "tex/files/tex_exceptions.h"
#include "tex/fonts/dvi_font.h"

namespace texwx {

namespace {

// DVI arithmetic on 32-bit registers wraps instead of overflowing.
std::int32_t add(std::int32_t a, std::int32_t b)
{
    // The sum is taken in uint32_t, so overflow wraps modulo 2^32 instead of being undefined
    // signed overflow; for example, INT32_MAX + 1 gives INT32_MIN.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

gfx::StringFormat run_format()
{
    // Drawing and measuring share this format, so the width that moves h is measured on the same
    // layout that was drawn.
    gfx::StringFormat format = gfx::StringFormat::GenericTypographic();
    format.SetFormatFlags(gfx::StringFormatFlagsNoFitBlackBox);
    return format;
}

// This is the Unicode left-to-right override. It is put before the text of right-to-left fonts, so
// characters already in DVI order are laid out left to right as placed.
const char16_t kLeftToRightOverride = 0x202D;

// Puts the surface's page unit and world transform back when the pass ends, however it ends.
class GraphicsStateGuard {
public:
    // Captures the unit and transform before render changes them. render reads them back through
    // unit() and transform() to rebuild the transform in pixels.
    explicit GraphicsStateGuard(gfx::Graphics& graphics)
        : graphics_(graphics), unit_(graphics.GetPageUnit()), transform_(graphics.GetTransform())
    {
    }
    // Also runs during unwinding, so a DviError thrown from step still leaves the surface as the
    // caller had it.
    ~GraphicsStateGuard()
    {
        graphics_.SetPageUnit(unit_);
        graphics_.SetTransform(transform_);
    }
    gfx::Unit unit() const { return unit_; }
    const gfx::Matrix& transform() const { return transform_; }

private:
    gfx::Graphics& graphics_;
    gfx::Unit unit_;
    gfx::Matrix transform_;
};

} // namespace

// input_ views dvi_, the renderer's own string, which is declared before input_ and so is built
// first. A null graphics falls back to no_graphics_. The brush starts black.
DviRenderer::DviRenderer(int mode, gfx::Graphics* graphics, std::string_view dvi, double scale, DviLabelMap* labels)
    : dvi_(dvi),
      input_(dvi_),
      graphics_(graphics != nullptr ? graphics : &no_graphics_),
      scale_(scale),
      brush_(std::make_unique<gfx::SolidBrush>(gfx::Color(0, 0, 0))),
      labels_(labels),
      mode_(mode)
{
}

DviRenderer::~DviRenderer() = default;

void DviRenderer::render(gfx::Color colour)
{
    // Only R, G and B are taken, so the brush is opaque whatever the colour's alpha.
    brush_ = std::make_unique<gfx::SolidBrush>(gfx::Color(colour.GetR(), colour.GetG(), colour.GetB()));
    render();
}

void DviRenderer::render()
{
    // Only post or post_post sets finished_. A pass that ran off the end without a postamble can
    // be called again, but input_ is then at its end and the loop does nothing.
    if (finished_)
        throw DviError("attempted to reuse a DviRenderer");
    gfx::Graphics& g = *graphics_;
    GraphicsStateGuard saved(g);
    g.SetPageUnit(gfx::Unit::Pixel);
    // Positions are computed in pixels, so a millimetre translation is converted with mm × dpi /
    // 25.4 while the linear part is kept. For example, 10 mm at 96 dpi becomes about 37.8 px.
    if (saved.unit() == gfx::Unit::Millimeter) {
        const gfx::Matrix& m = saved.transform();
        g.SetTransform(gfx::Matrix(m.M11(), m.M12(), m.M21(), m.M22(), m.OffsetX() * g.GetDpiX() / 25.4,
                                   m.OffsetY() * g.GetDpiY() / 25.4));
    }
    while (!input_.at_end() && !finished_)
        step();
    // A run still pending here means the bytes ended right after set characters, because a
    // postamble command would already have flushed it.
    if (!run_.empty())
        flush_run();
}

void DviRenderer::step()
{
    const std::uint32_t op = input_.u1();
    // The pending run must be flushed before a move, font change or special alters the registers
    // or the font. The run is placed at h as it stood when its characters were collected, and it
    // is drawn in the font that collected them.
    if (!run_.empty() && op > dvi::set4)
        flush_run();
    if (op <= dvi::set_char_127) {
        set_char(op);
        return;
    }
    if (op <= dvi::set4) {
        // set1 to set4 carry a code of op - set1 + 1 bytes; for example, 130 (set3) reads 3 bytes.
        // The move and font families below decode their byte counts the same way.
        set_char(input_.u(static_cast<int>(op - dvi::set1 + 1)));
        return;
    }
    if (op >= dvi::put1 && op <= dvi::put4) {
        put_char(input_.u(static_cast<int>(op - dvi::put1 + 1)));
        return;
    }
    if (op >= dvi::right1 && op < dvi::w0) {
        r_.h = add(r_.h, input_.s(static_cast<int>(op - dvi::right1 + 1)));
        return;
    }
    if (op >= dvi::w1 && op < dvi::x0) {
        // The w, x, y and z forms that carry an argument store it and also move. w0, x0, y0 and z0
        // below reuse the stored value.
        r_.w = input_.s(static_cast<int>(op - dvi::w1 + 1));
        r_.h = add(r_.h, r_.w);
        return;
    }
    if (op >= dvi::x1 && op < dvi::down1) {
        r_.x = input_.s(static_cast<int>(op - dvi::x1 + 1));
        r_.h = add(r_.h, r_.x);
        return;
    }
    if (op >= dvi::down1 && op < dvi::y0) {
        r_.v = add(r_.v, input_.s(static_cast<int>(op - dvi::down1 + 1)));
        return;
    }
    if (op >= dvi::y1 && op < dvi::z0) {
        r_.y = input_.s(static_cast<int>(op - dvi::y1 + 1));
        r_.v = add(r_.v, r_.y);
        return;
    }
    if (op >= dvi::z1 && op < dvi::fnt_num_0) {
        r_.z = input_.s(static_cast<int>(op - dvi::z1 + 1));
        r_.v = add(r_.v, r_.z);
        return;
    }
    if (op >= dvi::fnt_num_0 && op <= dvi::fnt_num_63) {
        // The font number is op - 171, so 175 selects font 4.
        select_font(op - dvi::fnt_num_0);
        return;
    }
    if (op >= dvi::fnt1 && op < dvi::xxx1) {
        select_font(input_.u(static_cast<int>(op - dvi::fnt1 + 1)));
        return;
    }
    if (op >= dvi::xxx1 && op < dvi::fnt_def1) {
        // The length is up to 4 bytes wide. The reader checks it against the remaining bytes
        // before allocating, so a huge length throws instead of reserving memory.
        special(input_.u(static_cast<int>(op - dvi::xxx1 + 1)));
        return;
    }
    if (op >= dvi::fnt_def1 && op < dvi::pre) {
        define_font(input_.u(static_cast<int>(op - dvi::fnt_def1 + 1)));
        return;
    }
    switch (op) {
    case dvi::set_rule: rule(true); return;
    case dvi::put_rule: rule(false); return;
    case dvi::nop:
    case dvi::eop: return;
    case dvi::bop:
        r_ = Registers();
        stack_.clear();
        // Each page starts with zeroed registers and an empty stack. The 44 bytes after bop are
        // ten 4-byte counts and a 4-byte pointer, and none of them is used.
        input_.skip(44);
        return;
    case dvi::push: stack_.push_back(r_); return;
    case dvi::pop:
        // Damaged DVI could otherwise pop an empty vector.
        if (stack_.empty())
            throw DviError("DVI pop without a matching push");
        r_ = stack_.back();
        stack_.pop_back();
        return;
    case dvi::w0: r_.h = add(r_.h, r_.w); return;
    case dvi::x0: r_.h = add(r_.h, r_.x); return;
    case dvi::y0: r_.v = add(r_.v, r_.y); return;
    case dvi::z0: r_.v = add(r_.v, r_.z); return;
    case dvi::pre: preamble(); return;
    case dvi::post:
    case dvi::post_post: finished_ = true; return;
    // Only opcodes 250 to 255 reach this point.
    default: throw DviError("unknown opcode encountered");
    }
}

void DviRenderer::preamble()
{
    // The first preamble byte is the format identifier, and only 2 is accepted.
    if (input_.u1() != 2)
        throw DviError("incompatible DVI format");
    const std::uint32_t num = input_.u4();
    const std::uint32_t den = input_.u4();
    const std::uint32_t mag = input_.u4();
    // Units of zero size make every position meaningless; the engine never writes them.
    if (num == 0 || den == 0 || mag == 0)
        throw DviError("incompatible DVI format");
    num_ = num;
    den_ = den;
    mag_ = mag;
    gfx::Graphics& g = *graphics_;
    // num/den converts DVI units to tenths of a micrometre, and 254000 of those make an inch, so
    // the factor gives pixels per unit. At 96 dpi, one TeX point (65536 units) comes to about 1.33
    // px.
    conv_h_ = static_cast<float>(g.GetDpiX() * static_cast<double>(num) / (static_cast<double>(den) * 254000.0));
    conv_v_ = static_cast<float>(g.GetDpiY() * static_cast<double>(num) / (static_cast<double>(den) * 254000.0));
    const float s = static_cast<float>(mag * scale_ / 1000.0);
    // The scale is prepended, so DVI positions are scaled about the caller's origin before the
    // caller's own transform applies. With mag 1000 and scale 1, s is 1.
    g.ScaleTransform(s, s, gfx::MatrixOrder::Prepend);
    // The length byte of the preamble comment, then the comment itself is skipped.
    input_.skip(input_.u1());
}

// Every field is read before the duplicate check, so a definition is consumed fully even when it
// throws. size is in units of 2^-16 pt, so 655360 becomes 10 pt; dpi / 72 is the number of pixels
// per point.
void DviRenderer::define_font(std::uint32_t number)
{
    input_.u4(); // checksum
    const std::uint32_t size = input_.u4();
    input_.u4(); // design size
    const std::uint32_t area_length = input_.u1();
    const std::uint32_t name_length = input_.u1();
    input_.skip(area_length);
    const std::string name = input_.bytes(name_length);
    if (fonts_.count(number) != 0)
        throw DviError("DVI file attempted to redefine a font");
    // Without fonts the number is still recorded, but its entry is null. Selecting it makes
    // current_font_ null, so characters are dropped and h never moves for them.
    fonts_.emplace(
        number, mode_ == measuring_without_fonts
                    ? nullptr
                    : std::make_unique<DviFont>(std::string_view(name), size / 65536.0, graphics_->GetDpiY() / 72.0));
}

void DviRenderer::select_font(std::uint32_t number)
{
    auto it = fonts_.find(number);
    // A font number never defined also gives null, so its characters are skipped rather than
    // refused.
    current_font_ = it != fonts_.end() ? it->second.get() : nullptr;
}

gfx::PointF DviRenderer::pixel_position() const
{
    return gfx::PointF(static_cast<float>(r_.h * conv_h_), static_cast<float>(r_.v * conv_v_));
}

gfx::PointF DviRenderer::text_origin(const DviFont& font) const
{
    const gfx::PointF p = pixel_position();
    // The DVI position is on the baseline, and subtracting the font's ascent gives the point the
    // string is placed by.
    return gfx::PointF(p.X, static_cast<float>(p.Y - font.ascent()));
}

void DviRenderer::set_char(std::uint32_t code)
{
    if (current_font_ == nullptr)
        return;
    // Characters are only collected here; h moves in flush_run by the run's measured width, not
    // per character.
    run_.push_back(static_cast<char16_t>(current_font_->map_char(code)));
}

void DviRenderer::put_char(std::uint32_t code)
{
    // Unlike set, put never moves h. Both measuring modes skip it entirely, so put characters
    // leave no trace in label positions.
    if (current_font_ == nullptr || mode_ != drawing)
        return;
    // The engine's wide characters: a put names a Unicode character, drawn as that
    // character whatever its code, by the font the engine measured it in. With the map
    // switch off the code is the font's own, drawn as it stands.
    const DviFont::Glyph glyph = map_switch_ ? current_font_->wide_glyph(code & 0xFFFF)
                                             : DviFont::Glyph{&current_font_->font_for(code & 0xFFFF),
                                                              static_cast<char16_t>(code & 0xFFFF),
                                                              current_font_->ascent_for(code & 0xFFFF)};
    std::u16string text;
    if (current_font_->right_to_left())
        text.push_back(kLeftToRightOverride);
    text.push_back(glyph.code);
    const gfx::PointF p = pixel_position();
    graphics_->DrawString(text, *glyph.font, gfx::PointF(p.X, static_cast<float>(p.Y - glyph.ascent)), run_format(),
                          *brush_);
}

void DviRenderer::flush_run()
{
    // With no current font the run is dropped and h stays where it was. In both measuring modes
    // the run is measured but not drawn.
    if (current_font_ != nullptr) {
        if (current_font_->right_to_left())
            run_.insert(run_.begin(), kLeftToRightOverride);
        const gfx::PointF origin = text_origin(*current_font_);
        const gfx::StringFormat format = run_format();
        if (mode_ == drawing)
            graphics_->DrawString(run_, current_font_->font(), origin, format, *brush_);
        gfx::RectF box;
        // conv_h_ is zero until the preamble has been read. The pixel width is divided back into
        // DVI units, so 40 px at conv_h_ = 2e-5 adds 2,000,000 to h.
        if (graphics_->MeasureString(run_, current_font_->font(), origin, format, &box) == gfx::Status::Ok &&
            conv_h_ != 0)
            r_.h = add(r_.h, platform::truncated_saturating(box.Width / conv_h_));
    }
    run_.clear();
}

void DviRenderer::rule(bool move)
{
    // set_rule and put_rule give the height first, then the width.
    const std::int32_t a = input_.s4();
    const std::int32_t b = input_.s4();
    // Only a rule with positive height and width is drawn. After bgnstrk, such a rule marks a
    // start point instead. After endstrk, it draws a line from that point to its own top-left
    // corner, with the rule's width as the pen width.
    if (a > 0 && b > 0 && mode_ == drawing) {
        const gfx::PointF p = pixel_position();
        const float wp = conv_h_ * static_cast<float>(b);
        const float hp = conv_v_ * static_cast<float>(a);
        switch (stroke_state_) {
        case 1:
            stroke_x_ = p.X;
            stroke_y_ = p.Y;
            break;
        case 2: graphics_->DrawLine(gfx::Pen(*brush_, wp), stroke_x_, stroke_y_, p.X, p.Y - hp); break;
        default: graphics_->FillRectangle(*brush_, p.X, p.Y - hp, wp, hp); break;
        }
        // The stroke state is used by one visible rule only, so each bgnstrk or endstrk affects
        // just the next rule drawn.
        stroke_state_ = 0;
    }
    if (move)
        r_.h = add(r_.h, b);
}

void DviRenderer::special(std::uint64_t length)
{
    const std::string text = input_.bytes(length);
    // Any special that does not start with "!", including an empty one, is a label keyed by its
    // whole text. It is recorded in every mode whenever a map was given, appended in DVI order.
    if (text.empty() || text[0] != '!') {
        if (labels_ != nullptr) {
            // num/den times 1e-4 gives millimetres and mag/1000 applies the magnification, so f =
            // num·scale·mag / (den·1e7). With TeX's usual units and mag 1000, one point maps to
            // about 0.351 mm. Before the preamble f is 0.
            const double f = den_ != 0 ? static_cast<double>(num_) * scale_ * static_cast<double>(mag_) /
                                             (static_cast<double>(den_) * 1e7)
                                       : 0.0;
            (*labels_)[text].emplace_back(r_.h * f, r_.v * f);
        }
        return;
    }
    // In both measuring modes "!" specials are ignored, so an unknown keyword throws only while
    // drawing.
    if (mode_ == drawing)
        drawing_special(text);
}

void DviRenderer::drawing_special(const std::string& text)
{
    std::istringstream words(text.substr(1));
    // With the classic locale, numbers parse the same whatever global locale the host has set.
    words.imbue(std::locale::classic());
    std::string keyword;
    words >> keyword;
    if (keyword == "rgb") {
        int red = 0, green = 0, blue = 0;
        words >> red >> green >> blue;
        // Each component keeps its low 8 bits, so 256 becomes 0.
        brush_ = std::make_unique<gfx::SolidBrush>(gfx::Color(static_cast<std::uint8_t>(red & 0xFF),
                                                              static_cast<std::uint8_t>(green & 0xFF),
                                                              static_cast<std::uint8_t>(blue & 0xFF)));
    } else if (keyword == "bgnstrk") {
        stroke_state_ = 1;
    } else if (keyword == "endstrk") {
        stroke_state_ = 2;
    } else if (keyword == "tx") {
        map_switch_ = !map_switch_;
    } else if (keyword == "bgnarrw") {
        int number = 0;
        words >> number;
        // A later bgnarrw with the same number replaces the earlier start.
        arrow_starts_[number] = pixel_position();
    } else if (keyword == "endarrw") {
        draw_arrow(words);
    } else {
        throw DviError("unknown special: " + text);
    }
}

void DviRenderer::draw_arrow(std::istream& words)
{
    // width and height are in DVI units, and the two words that follow choose the arrow heads and
    // the bulge.
    int number = 0, width = 0, height = 0;
    std::string direction, down;
    words >> number >> width >> height >> direction >> down;
    bool left = false, right = false;
    if (direction == "left")
        left = true;
    else if (direction == "right")
        right = true;
    else if (direction == "both")
        left = right = true;
    else if (direction != "none")
        throw DviError("Invalid arrow direction");

    gfx::PointF start(0, 0);
    // An end with no recorded start begins at the surface origin. The start is erased, so each
    // bgnarrw serves one endarrw.
    if (auto it = arrow_starts_.find(number); it != arrow_starts_.end()) {
        start = it->second;
        arrow_starts_.erase(it);
    }
    const gfx::PointF end = pixel_position();
    const float ry = static_cast<float>(height) * conv_v_;
    gfx::Pen pen(*brush_, static_cast<float>(width) * conv_h_);
    pen.SetStartCap(gfx::LineCap::Custom);
    const gfx::AdjustableArrowCap head(4, 4, true);
    // The arc starts at angle 0, the right edge of its box, so "right" puts the head at the start
    // cap. When end lies right of start, that cap is at end.X.
    if (right)
        pen.SetCustomStartCap(head);
    if (left)
        pen.SetCustomEndCap(head);
    float top, sweep;
    // The box is 2·ry high. For "down" its lower edge is at the lower of the two points and the
    // sweep is +180; otherwise its top is ry above the higher point and the sweep is -180, which
    // draws the other half of the ellipse.
    if (down == "down") {
        top = std::max(start.Y, end.Y) - 2 * ry;
        sweep = 180;
    } else {
        top = std::min(start.Y, end.Y) - ry;
        sweep = -180;
    }
    graphics_->DrawArc(pen, start.X, top, end.X - start.X, 2 * ry, 0, sweep);
}

} // namespace texwx
