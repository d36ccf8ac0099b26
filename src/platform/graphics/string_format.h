#pragma once

namespace gfx {

enum StringFormatFlags : int {
    StringFormatFlagsDirectionRightToLeft = 0x0001,
    StringFormatFlagsNoFitBlackBox = 0x0004,
    StringFormatFlagsMeasureTrailingSpaces = 0x0800,
    StringFormatFlagsNoWrap = 0x1000,
    StringFormatFlagsLineLimit = 0x2000,
    StringFormatFlagsNoClip = 0x4000,
};

enum class StringAlignment { Near = 0, Center = 1, Far = 2 };

// Text layout options. GenericTypographic() places the text exactly at its origin, with
// no padding; GenericDefault() adds a sixth of the em on each side, as GDI+ does.
// Trailing spaces are measured only with StringFormatFlagsMeasureTrailingSpaces.
class StringFormat {
public:
    StringFormat() = default;
    static StringFormat GenericTypographic()
    {
        StringFormat f;
        f.typographic_ = true;
        f.flags_ = StringFormatFlagsLineLimit | StringFormatFlagsNoClip | StringFormatFlagsNoFitBlackBox;
        return f;
    }
    static StringFormat GenericDefault() { return StringFormat(); }
    int GetFormatFlags() const { return flags_; }
    void SetFormatFlags(int flags) { flags_ = flags; }
    StringAlignment GetAlignment() const { return align_; }
    void SetAlignment(StringAlignment a) { align_ = a; }
    StringAlignment GetLineAlignment() const { return line_align_; }
    void SetLineAlignment(StringAlignment a) { line_align_ = a; }
    bool IsTypographic() const { return typographic_; }
private:
    int flags_ = 0;
    bool typographic_ = false;
    StringAlignment align_ = StringAlignment::Near;
    StringAlignment line_align_ = StringAlignment::Near;
};

} // namespace gfx
