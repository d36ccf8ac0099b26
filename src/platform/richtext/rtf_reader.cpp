// The RTF reader: a loop over the characters with a bounded stack of group states. The
// document's font and colour tables stand in its outermost group; one there after the text
// has started (a stray {\fonttbl...}, or the program's own cover sheets, which join texts
// tables and all) adds the entries the document lacks and changes none. A table read inside
// another group (a pasted fragment's own {\rtf1{\fonttbl...}...}, a field's result) serves
// that group's text and ends with it.
#include "platform/richtext/rtf_reader.h"

#include "platform/emf/emf_record_table.h"
#include "platform/hex_digits.h"
#include "platform/richtext/list_table.h"
#include "platform/richtext/rtf_codepage.h"

#include <algorithm>
#include <array>
#include <climits>
#include <map>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>
#include <wx/string.h>

namespace richtext {

namespace {

// Sizes and distances beyond these are clamped: 1638 pt is RichEdit's largest font, 22
// inches more than any page.
constexpr int kMaxHalfPoints = 3276;
constexpr int kMaxTwips = 31680;
constexpr int kMaxUnicodeSkip = 16;
// A cell holds at most this many paragraphs; the paragraph ends past them are line breaks.
constexpr size_t kMaxCellParagraphs = 1000;
// The unit of a padding in twips (\clpadfl3, \trpaddfl3).
constexpr int kTwipsUnit = 3;

enum class Dest { Text, Skip, FontTable, ColorTable, Picture, Numbering, NumberingText, ListTable, ListOverride };

struct FontEntry {
    std::string face;
    int charset = 0;
    FaceFamily family = FaceFamily::Nil;
    int pitch = 0;
};

// What the font and colour tables held before a group read tables of its own, to bring back
// at the end of that group (its depth): each entry the group's tables set, as it was before
// (none where it was missing), in the order they were set. It costs what the group's tables
// hold, whatever the document's hold.
struct GroupTables {
    int depth = 0;
    std::vector<std::pair<int, std::optional<FontEntry>>> fonts;
    std::vector<std::pair<int, std::optional<int32_t>>> colors;
};

// Sets an entry of a table, first noting in `undo` (when given) what it held.
template <class Value>
void set_entry(std::map<int, Value>& table, int index, Value value,
               std::vector<std::pair<int, std::optional<Value>>>* undo)
{
    const auto it = table.find(index);
    if (undo)
        undo->emplace_back(index, it == table.end() ? std::nullopt : std::optional<Value>(it->second));
    table[index] = std::move(value);
}

// Brings a table back to what it held before the entries noted in `undo` were set.
template <class Value>
void undo_entries(std::map<int, Value>& table, std::vector<std::pair<int, std::optional<Value>>>& undo)
{
    for (auto it = undo.rbegin(); it != undo.rend(); ++it) {
        if (it->second)
            table[it->first] = std::move(*it->second);
        else
            table.erase(it->first);
    }
}

struct State {
    Dest dest = Dest::Text;
    int font = -1;     // index into the font table, -1 the default font
    CharFormat format; // face and charset resolved when text is added
    int color = 0;     // index into the colour table, 0 automatic
    int highlight = 0; // index into the colour table, 0 none
    int unicode_skip = 1;
    bool in_object = false;
    size_t group_start = 0; // offset of this group's '{'
    bool owns_picture = false;
    // A table read in the outermost group after the text started: it adds the entries the
    // document lacks and changes none that the text may be using.
    bool adds_only = false;
    // A table read inside a group: what it sets is undone at the end of the group around it
    // (the last of saved_tables_).
    bool group_tables = false;
};

bool is_letter(char32_t c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool is_digit(char32_t c)
{
    return c >= '0' && c <= '9';
}

// The characters being read, either 32-bit code points or bytes taken one character each:
// an RTF file is mostly 7-bit text, and reading its bytes where they are keeps the memory
// a large one takes near its own size.
class CharView {
public:
    CharView(std::u32string_view wide) : wide_(wide.data()), size_(wide.size()) {}
    CharView(const wchar_t* chars, size_t size) : chars_(chars), size_(size) {}
    CharView(std::string_view bytes) : bytes_(reinterpret_cast<const unsigned char*>(bytes.data())), size_(bytes.size())
    {
    }
    size_t size() const { return size_; }
    char32_t operator[](size_t i) const
    {
        return wide_ ? wide_[i] : chars_ ? char32_t(chars_[i]) : char32_t(bytes_[i]);
    }

private:
    const char32_t* wide_ = nullptr;
    const wchar_t* chars_ = nullptr;
    const unsigned char* bytes_ = nullptr;
    size_t size_ = 0;
};

// Characters that are text: not control characters other than tab and line break, nor
// lone surrogates.
bool is_text_char(char32_t c)
{
    return !((c < 0x20 && c != '\t' && c != '\n') || (c >= 0xD800 && c < 0xE000) || c >= 0x110000);
}

class Reader {
public:
    // Without a sink the paragraphs are kept in the document run() returns.
    Reader(CharView text, ParagraphSink sink) : text_(text), sink_(std::move(sink)) {}

    Document run()
    {
        while (pos_ < text_.size()) {
            const char32_t c = text_[pos_];
            if (c == '{') {
                open_group();
                ++pos_;
            } else if (c == '}') {
                close_group();
                ++pos_;
            } else if (c == '\\') {
                control();
                // A control word may change the format, the font or the tables.
                forget_format();
            } else {
                ++pos_;
                if (c == '\r' || c == '\n')
                    continue;
                character(c);
            }
        }
        flush_bytes();
        if (!runs_.empty())
            end_paragraph();
        return std::move(doc_);
    }

private:
    // Groups.
    void open_group()
    {
        flush_bytes();
        skip_ = 0;
        star_ = false;
        if (depth_ >= kMaxGroupDepth) {
            ++extra_depth_;
            doc_.complete = false;
            return;
        }
        ++depth_;
        stack_.push_back(state_);
        para_stack_.push_back({para_, pending_tab_, in_table_, numbered_bullet_, list_});
        state_.group_start = pos_;
        state_.owns_picture = false;
        // A picture's data stands in its own group; the groups inside it say things about
        // it ({\*\picprop{\sp{\sn ...}{\sv ...}}}, {\*\blipuid ...}) whose letters and
        // digits are none of its bytes. Those are marked as ones a reader may skip ({\*...});
        // a picture holding a group of another kind is written back from what was read of
        // it, so that no reader takes that group for one of the document's own.
        if (state_.dest == Dest::Picture) {
            state_.dest = Dest::Skip;
            if (!(pos_ + 2 < text_.size() && text_[pos_ + 1] == '\\' && text_[pos_ + 2] == '*'))
                picture_own_group_ = false;
        }
    }

    void close_group()
    {
        flush_bytes();
        skip_ = 0;
        star_ = false;
        if (extra_depth_ > 0) {
            --extra_depth_;
            return;
        }
        if (stack_.empty())
            return;
        if (state_.dest == Dest::FontTable && !font_name_.empty())
            commit_font();
        if (state_.owns_picture)
            finish_picture();
        // Paragraph properties belong to the group as character properties do; the old
        // numbering's group says for the paragraph around it that it is a bullet.
        const bool bullet = state_.dest == Dest::Numbering && numbered_bullet_;
        const int numbering_align = state_.dest == Dest::Numbering ? list_.numbering_align : -1;
        state_ = stack_.back();
        stack_.pop_back();
        para_ = std::move(para_stack_.back().para);
        pending_tab_ = para_stack_.back().pending_tab;
        in_table_ = para_stack_.back().in_table;
        numbered_bullet_ = para_stack_.back().numbered_bullet || bullet;
        list_ = para_stack_.back().list;
        if (numbering_align >= 0)
            list_.numbering_align = numbering_align;
        para_stack_.pop_back();
        para_.bullet = para_.bullet || bullet;
        restore_tables_of_group();
        --depth_;
        forget_format();
    }

    bool skipping() const { return extra_depth_ > 0; }

    // Characters.
    void character(char32_t c)
    {
        star_ = false;
        if (skipping())
            return;
        if (state_.dest == Dest::Picture) {
            const int v = platform::hex_digit_value(c);
            if (v < 0)
                return;
            if (half_byte_ < 0) {
                half_byte_ = v;
            } else {
                picture_byte(uint8_t(half_byte_ * 16 + v));
                half_byte_ = -1;
            }
            return;
        }
        flush_bytes();
        if (skip_ > 0) {
            --skip_;
            return;
        }
        // ASCII typed in the Symbol font stands for its Greek letters and signs.
        if (c < 0x80 && symbol_font())
            c = symbol_to_unicode(c);
        text(std::u32string_view(&c, 1));
    }

    void text(std::u32string_view chars)
    {
        switch (state_.dest) {
        case Dest::Text:
            text_started_ = true;
            append_text(runs_, chars);
            break;
        case Dest::FontTable:
            for (char32_t c : chars) {
                if (!is_text_char(c))
                    continue;
                if (c == ';')
                    commit_font();
                else if (font_name_.size() < 256)
                    font_name_ += c;
            }
            break;
        case Dest::ColorTable:
            for (char32_t c : chars)
                if (c == ';')
                    commit_color();
            break;
        // A list label of a cell's paragraph read as a line break stays the text it is, at
        // the start of that line: it is no label of the paragraph the line is part of.
        case Dest::NumberingText: append_text(lines_past_cap_ ? runs_ : numbering_text_, chars); break;
        default: break;
        }
    }

    // The characters that are text join the last run when it has the current format, or
    // start a run of their own.
    void append_text(std::vector<Run>& runs, std::u32string_view chars)
    {
        Run* run = nullptr;
        for (char32_t c : chars) {
            if (!is_text_char(c))
                continue;
            if (!run)
                run = &current_run(runs);
            run->text += c;
        }
    }

    // The run text in the current format joins.
    Run& current_run(std::vector<Run>& runs)
    {
        const CharFormat& f = format();
        if (runs.empty() || runs.back().is_picture || !(runs.back().format == f)) {
            runs.emplace_back();
            runs.back().format = f;
        }
        return runs.back();
    }

    static void add_run(std::vector<Run>& runs, Run run)
    {
        if (!runs.empty() && !runs.back().is_picture && runs.back().format == run.format) {
            runs.back().text += run.text;
            return;
        }
        runs.push_back(std::move(run));
    }

    CharFormat resolved_format() const
    {
        CharFormat f = state_.format;
        const int index = state_.font >= 0 ? state_.font : default_font_;
        if (auto it = fonts_.find(index); it != fonts_.end()) {
            if (!it->second.face.empty())
                f.face = it->second.face;
            f.charset = it->second.charset;
            f.family = it->second.family;
            f.pitch = it->second.pitch;
        }
        f.color = table_color(state_.color);
        f.highlight = table_color(state_.highlight);
        return f;
    }

    // The colour of an entry of the colour table; -1 for entry 0, an automatic entry or
    // one the table lacks.
    int32_t table_color(int index) const
    {
        const auto it = colors_.find(index);
        return index > 0 && it != colors_.end() ? it->second : -1;
    }

    // The resolved format and its code page, worked out once for the characters between
    // two changes of the state.
    const CharFormat& format()
    {
        if (!format_known_) {
            format_ = resolved_format();
            codepage_ = current_codepage();
            format_known_ = true;
        }
        return format_;
    }

    int codepage()
    {
        format();
        return codepage_;
    }

    void forget_format() { format_known_ = false; }

    int current_codepage() const
    {
        const int index = state_.font >= 0 ? state_.font : default_font_;
        const auto it = fonts_.find(index);
        if (it == fonts_.end())
            return codepage_for_charset(0, ansicpg_);
        return codepage_for_font(it->second.face, it->second.charset, ansicpg_);
    }

    bool symbol_font()
    {
        return (state_.dest == Dest::Text || state_.dest == Dest::NumberingText) && codepage() == kSymbolCodePage;
    }

    void flush_bytes()
    {
        if (bytes_.empty())
            return;
        std::string bytes;
        bytes.swap(bytes_);
        text(decode_bytes(bytes, codepage()));
    }

    // Paragraphs.
    void end_paragraph()
    {
        flush_bytes();
        text_started_ = true;
        cells_ended_ = 0;
        nested_cells_ended_ = 0;
        lines_past_cap_ = false;
        Paragraph p;
        p.format = para_;
        p.end_format = format();
        p.runs = std::move(runs_);
        runs_.clear();
        p.label = take_label(p.label_align, p.runs.empty() ? p.end_format : p.runs.front().format);
        if (!p.label.empty())
            p.format.bullet = false;
        // Cells of no row (no \cellx, or a row never ended) stay apart by tabs, their
        // paragraphs by line breaks; their formats are no later row's.
        if (p.format.row.cells.empty()) {
            for (Run& run : p.runs)
                for (char32_t& c : run.text)
                    c = c == kCellEnd ? U'\t' : c == kCellParagraphEnd ? U'\n' : c;
            cell_formats_.clear();
            cell_paragraphs_.clear();
        }
        if (sink_)
            sink_(std::move(p));
        else
            doc_.paragraphs.push_back(std::move(p));
    }

    // A list item's label as the text wrote it, which takes the place of a plain bullet,
    // but for the bullets of old numbering (RichEdit's), whose \pntext only repeats them;
    // `align` becomes the label's alignment. `text_format` is that of the item's first text.
    std::vector<Run> take_label(Align& align, const CharFormat& text_format)
    {
        std::vector<Run> label;
        if (!numbered_bullet_)
            for (Run& run : numbering_text_)
                if (!run.text.empty())
                    add_run(label, std::move(run));
        numbering_text_.clear();
        const bool in_plain = label_in_plain_;
        label_in_plain_ = false;
        if (label.empty())
            return label;
        align = label_alignment();
        return in_plain ? as_libreoffice_label(std::move(label), text_format) : label;
    }

    // A list's label is aligned as its level in the list table says, or as the old
    // numbering says.
    Align label_alignment() const
    {
        if (list_.number > 0)
            return lists_.label_alignment(list_.number, list_.level);
        return list_.numbering_align >= 0 ? Align(list_.numbering_align) : Align::Left;
    }

    // LibreOffice writes its labels in no format of their own after a blank
    // ("{\listtext\pard\plain  1.\tab}") and prints them without the blank in the format
    // of the item's first text.
    static std::vector<Run> as_libreoffice_label(std::vector<Run> label, const CharFormat& text_format)
    {
        std::u32string& first = label.front().text;
        if (first.empty() || first.front() != ' ')
            return label;
        first.erase(0, std::min(first.find_first_not_of(U' '), first.size()));
        std::vector<Run> out;
        for (Run& run : label) {
            run.format = text_format;
            if (!run.text.empty())
                add_run(out, std::move(run));
        }
        return out;
    }

    // Tables. A row's text is read as one paragraph: its cells end at \cell, paragraphs
    // inside a cell at kCellParagraphEnd, each with its own format; \row ends the
    // paragraph with the row's cells as the last row definition (\trowd ... \cellx) gave
    // them.
    void end_cell()
    {
        if (skip_ > 0) {
            --skip_;
            return;
        }
        if (state_.dest != Dest::Text)
            return;
        if (!in_table_) {
            character_escaped('\t');
            return;
        }
        // A row ends at most kMaxTableCells cells, however many cells it defines (its
        // definition keeps that many at most too); a cell end past them keeps the texts apart
        // by a space. (Not a tab: thousands of tabs on one line of a cell would each be
        // measured from the line's start.)
        if (cells_ended_ >= kMaxTableCells) {
            character_escaped(' ');
            return;
        }
        ++cells_ended_;
        flush_bytes();
        text_started_ = true;
        end_cell_paragraph();
        lines_past_cap_ = false;
        current_run(runs_).text += kCellEnd;
        if (cell_formats_.size() < kMaxTableCells) {
            TableCell& cell = cell_formats_.emplace_back();
            cell.align = para_.align;
            cell.tabs = para_.tabs;
            cell.paragraphs = std::move(cell_paragraphs_);
        }
        cell_paragraphs_.clear();
    }

    // A table inside a cell is read as that cell's text: each of its cells' ends parts the
    // cell's text from the next one's by a tab (past kMaxTableCells on one paragraph, by a
    // space, as a row's cells past them). Its rows end in the skipped group of their
    // definitions; Word and LibreOffice write a paragraph end after each for readers that
    // take no table inside another ({\nonesttables\par}), which is read.
    void end_nested_cell()
    {
        if (state_.dest != Dest::Text)
            return;
        const bool within_cap = nested_cells_ended_ < kMaxTableCells;
        if (skip_ == 0 && within_cap)
            ++nested_cells_ended_;
        character_escaped(within_cap ? '\t' : ' ');
    }

    // The format of the cell's paragraph that ends here.
    void end_cell_paragraph()
    {
        CellParagraph p;
        p.format = para_;
        p.format.row = TableRow{};
        p.end_format = format();
        p.label = take_label(p.label_align, p.end_format);
        if (!p.label.empty())
            p.format.bullet = false;
        if (cell_paragraphs_.size() < kMaxCellParagraphs)
            cell_paragraphs_.push_back(std::move(p));
    }

    void end_table_paragraph()
    {
        if (!in_table_) {
            end_paragraph_if_text();
            return;
        }
        if (skip_ > 0) {
            --skip_;
            return;
        }
        if (state_.dest != Dest::Text)
            return;
        // Past so many, a cell's paragraphs go on as lines of its last one, which they print
        // as in all but their spacing: the editor lays out a row's paragraph ends one by one.
        if (cell_paragraphs_.size() + 1 >= kMaxCellParagraphs) {
            character_escaped('\n');
            lines_past_cap_ = true;
            return;
        }
        flush_bytes();
        end_cell_paragraph();
        current_run(runs_).text += kCellParagraphEnd;
    }

    void end_row()
    {
        if (state_.dest != Dest::Text)
            return;
        if (row_.cells.empty()) {
            cell_formats_.clear();
            cell_paragraphs_.clear();
            end_paragraph();
            return;
        }
        // The row's paragraphs are its cells': it has no format of its own but the row's.
        ParaFormat row_format;
        row_format.row = row_;
        for (size_t i = 0; i < row_format.row.cells.size() && i < cell_formats_.size(); ++i) {
            TableCell& cell = row_format.row.cells[i];
            cell.align = cell_formats_[i].align;
            cell.tabs = std::move(cell_formats_[i].tabs);
            cell.paragraphs = std::move(cell_formats_[i].paragraphs);
        }
        cell_formats_.clear();
        cell_paragraphs_.clear();
        std::swap(para_, row_format);
        end_paragraph();
        std::swap(para_, row_format);
    }

    // The side of the cell or of the row whose border the next \brdr words describe, each
    // description starting from the default line.
    void describe_border(uint8_t& sides, BorderLine& line, CellBorder side)
    {
        sides |= side;
        line = BorderLine{};
        described_sides_ = &sides;
        described_side_ = side;
        described_line_ = &line;
    }
    void cell_border(CellBorder side) { describe_border(cell_.borders, cell_.lines[border_index(side)], side); }
    void row_border(CellBorder side) { describe_border(row_.borders, row_.lines[border_index(side)], side); }
    void no_border_described()
    {
        described_sides_ = nullptr;
        described_line_ = nullptr;
    }

    // The border being described has no line (\brdrnone, \brdrtbl): nor a width, style or
    // colour that the words after it would give, so that sides without a border are alike.
    void border_off()
    {
        if (!described_line_)
            return;
        *described_sides_ = uint8_t(*described_sides_ & ~described_side_);
        *described_line_ = BorderLine{};
        no_border_described();
    }

    // A side's padding counts in twips; a unit other than twips (\clpadfl0: none) drops it.
    static void apply_padding_units(CellPadding& padding, std::array<int, 4>& units)
    {
        int* const sides[] = {&padding.left, &padding.top, &padding.right, &padding.bottom};
        for (size_t i = 0; i < units.size(); ++i)
            if (units[i] >= 0 && units[i] != kTwipsUnit)
                *sides[i] = CellPadding::kUnsaid;
        units.fill(-1);
    }

    void add_cell(int right)
    {
        apply_padding_units(cell_.padding, cell_padding_units_);
        apply_padding_units(row_.padding, row_padding_units_);
        cell_.right = right;
        if (row_.cells.size() < kMaxTableCells)
            row_.cells.push_back(cell_);
        cell_ = TableCell{};
        no_border_described();
    }

    void add_tab_stop(int position)
    {
        TabStop stop = pending_tab_;
        pending_tab_ = TabStop{};
        stop.position = std::max(0, position);
        std::vector<TabStop>& tabs = para_.tabs;
        const auto at = std::lower_bound(tabs.begin(), tabs.end(), stop.position,
                                         [](const TabStop& t, int p) { return t.position < p; });
        if (at != tabs.end() && at->position == stop.position)
            *at = stop;
        else if (tabs.size() < kMaxTabStops)
            tabs.insert(at, stop);
    }

    // Tables.
    void commit_font()
    {
        std::string face;
        for (char32_t c : font_name_)
            if (c >= 0x20 && c < 0x7F)
                face += char(c);
            else if (c >= 0x80)
                face += wxString(wxUniChar(unsigned(c))).utf8_string();
        while (!face.empty() && face.back() == ' ')
            face.pop_back();
        while (!face.empty() && face.front() == ' ')
            face.erase(face.begin());
        if (pending_font_ >= 0 && !(state_.adds_only && fonts_.count(pending_font_)))
            set_entry(fonts_, pending_font_, FontEntry{face, pending_charset_, pending_family_, pending_pitch_},
                      state_.group_tables ? &saved_tables_.back().fonts : nullptr);
        font_name_.clear();
        pending_font_ = -1;
        pending_charset_ = 0;
        pending_family_ = FaceFamily::Nil;
        pending_pitch_ = 0;
        forget_format();
    }

    void commit_color()
    {
        if (color_index_ < 4096 && !(state_.adds_only && colors_.count(color_index_)))
            set_entry(colors_, color_index_, color_set_ ? int32_t((red_ << 16) | (green_ << 8) | blue_) : -1,
                      state_.group_tables ? &saved_tables_.back().colors : nullptr);
        ++color_index_;
        red_ = green_ = blue_ = 0;
        color_set_ = false;
        forget_format();
    }

    // Pictures.
    void picture_byte(uint8_t b)
    {
        if (picture_.data.size() >= kMaxPictureBytes) {
            picture_too_big_ = true;
            doc_.complete = false;
            return;
        }
        picture_.data.push_back(b);
    }

    void start_picture()
    {
        picture_ = Picture{};
        picture_too_big_ = false;
        picture_binary_ = false;
        half_byte_ = -1;
        state_.dest = Dest::Picture;
        state_.owns_picture = depth_ > 1;
        // Only a group that is the picture and nothing else can be written back as it was.
        picture_own_group_ = word_start_ == state_.group_start + 1;
    }

    void finish_picture()
    {
        if (picture_too_big_ || picture_.data.empty() || stack_.empty())
            return;
        if (!picture_binary_ && picture_own_group_ && pos_ < text_.size()) {
            // Kept as written unless it holds characters the writer's 7 bits cannot carry.
            std::string source;
            for (size_t i = state_.group_start; i <= pos_ && text_[i] < 0x80; ++i)
                source += char(text_[i]);
            if (source.size() == pos_ - state_.group_start + 1)
                picture_.source = std::move(source);
        }
        // The picture belongs to the text of the enclosing group.
        const State& outer = stack_.back();
        if (outer.dest != Dest::Text)
            return;
        Run run;
        run.is_picture = true;
        run.picture = std::move(picture_);
        const State saved = state_;
        state_ = outer;
        run.format = resolved_format();
        state_ = saved;
        runs_.push_back(std::move(run));
        text_started_ = true;
    }

    void binary(long count)
    {
        const size_t n = std::min<size_t>(size_t(std::max(0L, count)), text_.size() - pos_);
        if (size_t(std::max(0L, count)) > n)
            doc_.complete = false;
        if (state_.dest == Dest::Picture && !skipping()) {
            picture_binary_ = true;
            for (size_t i = 0; i < n; ++i)
                picture_byte(uint8_t(text_[pos_ + i] & 0xFF));
        }
        pos_ += n;
    }

    // Control words and symbols.
    void control()
    {
        word_start_ = pos_;
        ++pos_;
        if (pos_ >= text_.size())
            return;
        const char32_t s = text_[pos_];
        if (!is_letter(s)) {
            ++pos_;
            symbol(s);
            return;
        }
        std::string word;
        while (pos_ < text_.size() && is_letter(text_[pos_])) {
            if (word.size() < 32)
                word += char(text_[pos_]);
            ++pos_;
        }
        bool has_param = false;
        bool negative = false;
        long long param = 0;
        if (pos_ < text_.size() && text_[pos_] == '-' && pos_ + 1 < text_.size() && is_digit(text_[pos_ + 1])) {
            negative = true;
            ++pos_;
        }
        while (pos_ < text_.size() && is_digit(text_[pos_])) {
            has_param = true;
            if (param < 100000000000LL)
                param = param * 10 + (text_[pos_] - '0');
            ++pos_;
        }
        if (pos_ < text_.size() && text_[pos_] == ' ')
            ++pos_;
        if (negative)
            param = -param;
        const long value = long(std::clamp<long long>(param, INT_MIN, INT_MAX));
        flush_bytes();
        const bool starred = std::exchange(star_, false);
        if (word == "bin") {
            binary(has_param ? value : 0);
            return;
        }
        if (skipping())
            return;
        if (word != "u" && skip_ > 0 && state_.dest == Dest::Text) {
            --skip_;
            return;
        }
        if (starred) {
            if (word == "pn")
                state_.dest = Dest::Numbering;
            else if ((word == "listtable" || word == "listoverridetable") && state_.dest == Dest::Text)
                state_.dest = Dest::ListTable;
            else if (word != "shppict" && state_.dest != Dest::Picture)
                state_.dest = Dest::Skip;
            if (state_.dest == Dest::Skip)
                return;
        }
        word_(word, has_param, value);
    }

    void symbol(char32_t s)
    {
        // \* marks the control word right after it; before anything else it marks nothing.
        star_ = s == '*';
        if (s == '\'') {
            int value = 0, digits = 0;
            while (digits < 2 && pos_ < text_.size() && platform::hex_digit_value(text_[pos_]) >= 0) {
                value = value * 16 + platform::hex_digit_value(text_[pos_]);
                ++digits;
                ++pos_;
            }
            if (skipping() || digits == 0)
                return;
            if (skip_ > 0) {
                --skip_;
                return;
            }
            if (state_.dest == Dest::Text || state_.dest == Dest::FontTable || state_.dest == Dest::NumberingText)
                bytes_ += char(value);
            return;
        }
        if (skipping())
            return;
        flush_bytes();
        switch (s) {
        case '*': break;
        case '\\':
        case '{':
        case '}': character_escaped(s); break;
        case '~': character_escaped(0xA0); break;
        case '_': character_escaped(0x2011); break;
        case '-': character_escaped(kOptionalHyphen); break;
        case '\r':
        case '\n': end_table_paragraph(); break;
        case '\t': character_escaped('\t'); break;
        default: break; // \| and others draw nothing
        }
    }

    void character_escaped(char32_t c)
    {
        if (skip_ > 0) {
            --skip_;
            return;
        }
        text(std::u32string_view(&c, 1));
    }

    void end_paragraph_if_text()
    {
        if (state_.dest == Dest::Text)
            end_paragraph();
    }

    // A destination that only the document's text may open.
    void enter_from_text(Dest dest)
    {
        if (state_.dest == Dest::Text)
            state_.dest = dest;
    }

    // A control word's parameter.
    struct Param {
        bool has = false;
        long value = 0;
        // A toggle: on without a parameter or with one other than 0.
        bool on() const { return !has || value != 0; }
        int twips() const { return int(std::clamp<long>(value, -kMaxTwips, kMaxTwips)); }
        // Of the picture's sizes and scales.
        int size() const { return int(std::clamp<long>(value, 0, 1000000)); }
        int color_part() const { return int(std::clamp<long>(value, 0, 255)); }
        int half_points() const { return int(std::clamp<long>(value, -kMaxHalfPoints, kMaxHalfPoints)); }
    };
    using KeywordHandler = void (*)(Reader&, const Param&);
    using KeywordTable = gfx::RecordTable<KeywordHandler, std::string_view>;

    // What the words mean depends on where they stand: destinations and the document's
    // settings mean the same everywhere; in the font table, colour table, picture and old
    // numbering only their own words count; elsewhere the words format and add text.
    static const KeywordTable& anywhere_words();
    static const KeywordTable& font_table_words();
    static const KeywordTable& color_table_words();
    static const KeywordTable& picture_words();
    static const KeywordTable& numbering_words();
    static const KeywordTable& list_table_words();
    static const KeywordTable& text_words();

    void word_(const std::string& w, bool has, long v)
    {
        const Param param{has, v};
        if (const KeywordHandler handler = anywhere_words().find(w)) {
            handler(*this, param);
            return;
        }
        const KeywordTable* table = &text_words();
        switch (state_.dest) {
        case Dest::FontTable: table = &font_table_words(); break;
        case Dest::ColorTable: table = &color_table_words(); break;
        case Dest::Picture: table = &picture_words(); break;
        case Dest::Numbering: table = &numbering_words(); break;
        case Dest::ListTable:
        case Dest::ListOverride: table = &list_table_words(); break;
        default: break;
        }
        if (const KeywordHandler handler = table->find(w))
            handler(*this, param);
    }

    // The document's tables stand in its text; one inside a picture or another group we
    // skip is that group's, not the document's.
    void start_font_table()
    {
        if (state_.dest != Dest::Text)
            return;
        state_.group_tables = group_reads_tables();
        state_.adds_only = depth_ <= 2 && text_started_;
        state_.dest = Dest::FontTable;
        font_name_.clear();
        pending_font_ = -1;
    }

    void start_color_table()
    {
        if (state_.dest != Dest::Text)
            return;
        state_.group_tables = group_reads_tables();
        state_.adds_only = depth_ <= 2 && text_started_;
        state_.dest = Dest::ColorTable;
        color_index_ = 0;
        red_ = green_ = blue_ = 0;
        color_set_ = false;
    }

    // Whether the table starting here is read inside a group (its own group stands in a group
    // inside the outermost): what it sets is then undone at the end of the group around its
    // own, noted in the last of saved_tables_. A table of the outermost group is the
    // document's.
    bool group_reads_tables()
    {
        if (depth_ <= 2)
            return false;
        const int owner = depth_ - 1;
        if (saved_tables_.empty() || saved_tables_.back().depth != owner)
            saved_tables_.push_back(GroupTables{owner, {}, {}});
        return true;
    }

    // At the end of a group, the tables that were read for it alone give way to those that
    // stood before them.
    void restore_tables_of_group()
    {
        if (saved_tables_.empty() || saved_tables_.back().depth != depth_)
            return;
        GroupTables& saved = saved_tables_.back();
        undo_entries(fonts_, saved.fonts);
        undo_entries(colors_, saved.colors);
        saved_tables_.pop_back();
    }

    // A distance of the paragraph's or the row's format, when the word gives one.
    template <auto owner, auto field, bool not_negative = false>
    static void set_twips(Reader& r, const Param& p)
    {
        if (p.has)
            (r.*owner).*field = not_negative ? std::max(0, p.twips()) : p.twips();
    }

    // The style of the border being described.
    template <BorderStyle style>
    static void border_style(Reader& r, const Param&)
    {
        if (r.described_line_)
            r.described_line_->style = style;
    }

    // An underline of a style, or none (\ul0, \uldb0...).
    template <UnderlineStyle style>
    static void underline_as(Reader& r, const Param& p)
    {
        r.state_.format.underline = p.on();
        r.state_.format.underline_style = p.on() ? style : UnderlineStyle::Single;
    }

    void set_color_part(int& part, const Param& p)
    {
        part = p.color_part();
        color_set_ = true;
    }

    void font_entry(const Param& p)
    {
        if (!p.has)
            return;
        if (!font_name_.empty())
            commit_font();
        pending_font_ = int(p.value);
    }

    void plain()
    {
        const int skip = state_.unicode_skip;
        state_.format = CharFormat{};
        state_.font = -1;
        state_.color = 0;
        state_.highlight = 0;
        state_.unicode_skip = skip;
    }

    void unicode_character(const Param& p)
    {
        if (!p.has)
            return;
        long code = p.value < 0 ? p.value + 65536 : p.value;
        if (code >= 0xD800 && code < 0xDC00) {
            high_surrogate_ = char32_t(code);
        } else {
            if (code >= 0xDC00 && code < 0xE000 && high_surrogate_ != 0)
                code = 0x10000 + ((long(high_surrogate_) - 0xD800) << 10) + (code - 0xDC00);
            high_surrogate_ = 0;
            // Symbol's codes are also written in the private-use area at 0xF020-0xF0FF, as
            // LibreOffice writes a list's bullet in the label's own font.
            if (code >= 0xF020 && code <= 0xF0FF && (symbol_font() || state_.dest == Dest::NumberingText))
                code = long(symbol_to_unicode(char32_t(code - 0xF000)));
            if (code > 0 && code < 0x110000 && !(code >= 0xD800 && code < 0xE000)) {
                const char32_t c = char32_t(code);
                text(std::u32string_view(&c, 1));
            }
        }
        skip_ = state_.unicode_skip;
    }

    CharView text_;
    ParagraphSink sink_;
    size_t pos_ = 0;
    // A side of a cell's or the row's padding, when the word gives one.
    template <auto owner, auto padding, auto side>
    static void set_padding(Reader& r, const Param& p)
    {
        if (p.has)
            ((r.*owner).*padding).*side = std::clamp(p.twips(), 0, kMaxTwips);
    }

    // The unit of a side's padding (0 left, 1 top, 2 right, 3 bottom).
    template <auto units, size_t side>
    static void set_padding_unit(Reader& r, const Param& p)
    {
        (r.*units)[side] = p.has ? int(std::clamp<long>(p.value, 0, 100)) : 0;
    }

    Document doc_;
    State state_;
    std::vector<State> stack_;
    // The list of the paragraph (\ls, \ilvl) and its old numbering's alignment (\pnql,
    // \pnqc, \pnqr; -1 unsaid).
    struct ListRef {
        long number = 0;
        long level = 0;
        int numbering_align = -1;
    };
    // The paragraph's properties outside each open group.
    struct ParaState {
        ParaFormat para;
        TabStop pending_tab;
        bool in_table = false;
        bool numbered_bullet = false;
        ListRef list;
    };
    std::vector<ParaState> para_stack_;
    int depth_ = 0;
    int extra_depth_ = 0;
    int skip_ = 0;
    bool star_ = false;
    char32_t high_surrogate_ = 0;
    std::string bytes_;

    ParaFormat para_;
    TabStop pending_tab_;
    bool in_table_ = false;        // \intbl: the paragraph is in a table's cell
    bool numbered_bullet_ = false; // \pnlvlblt: a bullet of old numbering
    ListRef list_;
    ListTable lists_;
    bool label_in_plain_ = false; // the label's group said \plain
    TableRow row_;                // the last row definition
    TableCell cell_;              // the cell being defined
    // The border the \brdr words describe (a side of cell_ or of row_), or none.
    uint8_t* described_sides_ = nullptr;
    CellBorder described_side_ = kBorderTop;
    BorderLine* described_line_ = nullptr;
    // The units of the paddings being defined (left, top, right, bottom), -1 where unsaid.
    std::array<int, 4> cell_padding_units_{-1, -1, -1, -1};
    std::array<int, 4> row_padding_units_{-1, -1, -1, -1};
    std::vector<TableCell> cell_formats_;        // alignment, stops and paragraphs of the cells read so far
    std::vector<CellParagraph> cell_paragraphs_; // of the cell being read, those ended so far
    size_t cells_ended_ = 0;                     // by \cell in the paragraph being read
    size_t nested_cells_ended_ = 0;              // by \nestcell in the paragraph being read
    bool lines_past_cap_ = false;                // the cell's paragraph ends are read as line breaks
    std::vector<Run> runs_;
    std::vector<Run> numbering_text_;

    int ansicpg_ = 1252;
    int default_font_ = 0;
    std::map<int, FontEntry> fonts_;
    std::u32string font_name_;
    int pending_font_ = -1;
    int pending_charset_ = 0;
    FaceFamily pending_family_ = FaceFamily::Nil;
    int pending_pitch_ = 0;
    std::map<int, int32_t> colors_;
    // Innermost last.
    std::vector<GroupTables> saved_tables_;
    // Text, a paragraph's end or a picture of the document has been read: a table of the
    // outermost group read after that only adds entries.
    bool text_started_ = false;
    int color_index_ = 0;
    int red_ = 0, green_ = 0, blue_ = 0;
    bool color_set_ = false;

    bool format_known_ = false;
    CharFormat format_;
    int codepage_ = 0;

    Picture picture_;
    int half_byte_ = -1;
    bool picture_too_big_ = false;
    bool picture_binary_ = false;
    bool picture_own_group_ = false;
    size_t word_start_ = 0;
};

// The keyword tables. Each handler is a small function of the reader and the word's
// parameter; words without an entry are ignored where they stand.
const Reader::KeywordTable& Reader::anywhere_words()
{
    static const KeywordHandler skip_destination = [](Reader& r, const Param&) { r.state_.dest = Dest::Skip; };
    static const KeywordTable table = {
        {"fonttbl", [](Reader& r, const Param&) { r.start_font_table(); }},
        {"colortbl", [](Reader& r, const Param&) { r.start_color_table(); }},
        {"pict",
         [](Reader& r, const Param&) {
             if (r.state_.dest == Dest::Text)
                 r.start_picture();
         }},
        {"object",
         [](Reader& r, const Param&) {
             if (r.state_.dest != Dest::Text)
                 return;
             r.state_.in_object = true;
             r.state_.dest = Dest::Skip;
         }},
        {"result",
         [](Reader& r, const Param&) {
             if (r.state_.in_object && r.state_.dest == Dest::Skip)
                 r.state_.dest = Dest::Text;
         }},
        {"pntext", [](Reader& r, const Param&) { r.enter_from_text(Dest::NumberingText); }},
        {"listtext", [](Reader& r, const Param&) { r.enter_from_text(Dest::NumberingText); }},
        {"pn", [](Reader& r, const Param&) { r.enter_from_text(Dest::Numbering); }},
        // Destinations whose text is not the document's.
        {"stylesheet", skip_destination},
        {"info", skip_destination},
        {"header", skip_destination},
        {"footer", skip_destination},
        {"headerl", skip_destination},
        {"headerr", skip_destination},
        {"headerf", skip_destination},
        {"footerl", skip_destination},
        {"footerr", skip_destination},
        {"footerf", skip_destination},
        {"listtable", [](Reader& r, const Param&) { r.enter_from_text(Dest::ListTable); }},
        {"listoverridetable", [](Reader& r, const Param&) { r.enter_from_text(Dest::ListTable); }},
        {"rsidtbl", skip_destination},
        {"generator", skip_destination},
        {"themedata", skip_destination},
        {"colorschememapping", skip_destination},
        {"latentstyles", skip_destination},
        {"datastore", skip_destination},
        {"xmlnstbl", skip_destination},
        {"nonshppict", skip_destination},
        {"revtbl", skip_destination},
        {"filetbl", skip_destination},
        {"pgdsctbl", skip_destination},
        {"fldinst", skip_destination},
        {"objdata", skip_destination},
        {"objclass", skip_destination},
        {"footnote", skip_destination},
        {"annotation", skip_destination},
        {"atnid", skip_destination},
        {"mmathPr", skip_destination},
        {"bkmkstart", skip_destination},
        {"bkmkend", skip_destination},
        {"pnseclvl", skip_destination},
        {"template", skip_destination},
        {"userprops", skip_destination},
        // The document's settings.
        {"ansicpg",
         [](Reader& r, const Param& p) {
             if (p.has && p.value > 0 && p.value < 65536)
                 r.ansicpg_ = int(p.value);
         }},
        {"deftab",
         [](Reader& r, const Param& p) {
             if (p.has && p.value > 0)
                 r.doc_.default_tab = p.twips();
         }},
        {"deff",
         [](Reader& r, const Param& p) {
             if (p.has)
                 r.default_font_ = int(p.value);
         }},
        {"uc",
         [](Reader& r, const Param& p) {
             if (p.has)
                 r.state_.unicode_skip = int(std::clamp<long>(p.value, 0, kMaxUnicodeSkip));
         }},
    };
    return table;
}

const Reader::KeywordTable& Reader::font_table_words()
{
    static const KeywordTable table = {
        {"f", [](Reader& r, const Param& p) { r.font_entry(p); }},
        {"fcharset",
         [](Reader& r, const Param& p) {
             if (p.has)
                 r.pending_charset_ = int(p.value);
         }},
        {"fprq",
         [](Reader& r, const Param& p) {
             if (p.has && p.value >= 0 && p.value <= 2)
                 r.pending_pitch_ = int(p.value);
         }},
        {"fnil", [](Reader& r, const Param&) { r.pending_family_ = FaceFamily::Nil; }},
        {"froman", [](Reader& r, const Param&) { r.pending_family_ = FaceFamily::Roman; }},
        {"fswiss", [](Reader& r, const Param&) { r.pending_family_ = FaceFamily::Swiss; }},
        {"fmodern", [](Reader& r, const Param&) { r.pending_family_ = FaceFamily::Modern; }},
        {"fscript", [](Reader& r, const Param&) { r.pending_family_ = FaceFamily::Script; }},
        {"fdecor", [](Reader& r, const Param&) { r.pending_family_ = FaceFamily::Decor; }},
        {"ftech", [](Reader& r, const Param&) { r.pending_family_ = FaceFamily::Tech; }},
        {"fbidi", [](Reader& r, const Param&) { r.pending_family_ = FaceFamily::Bidi; }},
        // (a face name's characters beyond its code page, as the writer writes them)
        {"u", [](Reader& r, const Param& p) { r.unicode_character(p); }},
    };
    return table;
}

const Reader::KeywordTable& Reader::color_table_words()
{
    static const KeywordTable table = {
        {"red", [](Reader& r, const Param& p) { r.set_color_part(r.red_, p); }},
        {"green", [](Reader& r, const Param& p) { r.set_color_part(r.green_, p); }},
        {"blue", [](Reader& r, const Param& p) { r.set_color_part(r.blue_, p); }},
    };
    return table;
}

const Reader::KeywordTable& Reader::picture_words()
{
    static const KeywordTable table = {
        {"emfblip", [](Reader& r, const Param&) { r.picture_.kind = Picture::Kind::Emf; }},
        {"wmetafile", [](Reader& r, const Param&) { r.picture_.kind = Picture::Kind::Wmf; }},
        {"pngblip", [](Reader& r, const Param&) { r.picture_.kind = Picture::Kind::Png; }},
        {"jpegblip", [](Reader& r, const Param&) { r.picture_.kind = Picture::Kind::Jpeg; }},
        {"picw", [](Reader& r, const Param& p) { r.picture_.picw = p.size(); }},
        {"pich", [](Reader& r, const Param& p) { r.picture_.pich = p.size(); }},
        {"picwgoal", [](Reader& r, const Param& p) { r.picture_.goal_w = p.size(); }},
        {"pichgoal", [](Reader& r, const Param& p) { r.picture_.goal_h = p.size(); }},
        {"picscalex", [](Reader& r, const Param& p) { r.picture_.scale_x = std::clamp(p.size(), 1, 10000); }},
        {"picscaley", [](Reader& r, const Param& p) { r.picture_.scale_y = std::clamp(p.size(), 1, 10000); }},
    };
    return table;
}

const Reader::KeywordTable& Reader::numbering_words()
{
    static const KeywordTable table = {
        {"pnlvlblt",
         [](Reader& r, const Param&) {
             r.para_.bullet = true;
             r.numbered_bullet_ = true;
         }},
        {"pnql", [](Reader& r, const Param&) { r.list_.numbering_align = int(Align::Left); }},
        {"pnqc", [](Reader& r, const Param&) { r.list_.numbering_align = int(Align::Center); }},
        {"pnqr", [](Reader& r, const Param&) { r.list_.numbering_align = int(Align::Right); }},
    };
    return table;
}

const Reader::KeywordTable& Reader::list_table_words()
{
    // An override's own levels (\lfolevel) are not read.
    static const KeywordTable table = {
        {"list", [](Reader& r, const Param&) { r.lists_.start_list(); }},
        {"listlevel",
         [](Reader& r, const Param&) {
             if (r.state_.dest == Dest::ListTable)
                 r.lists_.start_level();
         }},
        {"leveljc",
         [](Reader& r, const Param& p) {
             if (r.state_.dest == Dest::ListTable && p.has)
                 r.lists_.set_level_alignment(p.value);
         }},
        {"listid",
         [](Reader& r, const Param& p) {
             if (!p.has)
                 return;
             if (r.state_.dest == Dest::ListOverride)
                 r.lists_.set_override_list(p.value);
             else
                 r.lists_.set_list_id(p.value);
         }},
        {"listoverride",
         [](Reader& r, const Param&) {
             r.state_.dest = Dest::ListOverride;
             r.lists_.start_override();
         }},
        {"ls",
         [](Reader& r, const Param& p) {
             if (r.state_.dest == Dest::ListOverride && p.has)
                 r.lists_.set_override_number(p.value);
         }},
    };
    return table;
}

const Reader::KeywordTable& Reader::text_words()
{
    static const KeywordHandler no_border = [](Reader& r, const Param&) { r.border_off(); };
    static const KeywordHandler not_a_table_border = [](Reader& r, const Param&) { r.no_border_described(); };
    static const KeywordTable table = {
        // Paragraph formatting.
        {"pard",
         [](Reader& r, const Param&) {
             r.para_ = ParaFormat{};
             r.pending_tab_ = TabStop{};
             r.in_table_ = false;
             r.numbered_bullet_ = false;
             r.list_ = ListRef{};
         }},
        // Tables.
        {"intbl", [](Reader& r, const Param&) { r.in_table_ = true; }},
        {"trowd",
         [](Reader& r, const Param&) {
             r.row_ = TableRow{};
             r.cell_ = TableCell{};
             r.cell_padding_units_.fill(-1);
             r.row_padding_units_.fill(-1);
             r.no_border_described();
         }},
        {"trgaph", &Reader::set_twips<&Reader::row_, &TableRow::gap, true>},
        // Paddings. Word's \clpadl is the cell's top and its \clpadt the cell's left (as
        // Word writes them and LibreOffice reads them); the row's words mean what they say.
        {"clpadl", &Reader::set_padding<&Reader::cell_, &TableCell::padding, &CellPadding::top>},
        {"clpadt", &Reader::set_padding<&Reader::cell_, &TableCell::padding, &CellPadding::left>},
        {"clpadr", &Reader::set_padding<&Reader::cell_, &TableCell::padding, &CellPadding::right>},
        {"clpadb", &Reader::set_padding<&Reader::cell_, &TableCell::padding, &CellPadding::bottom>},
        {"clpadfl", &Reader::set_padding_unit<&Reader::cell_padding_units_, 1>},
        {"clpadft", &Reader::set_padding_unit<&Reader::cell_padding_units_, 0>},
        {"clpadfr", &Reader::set_padding_unit<&Reader::cell_padding_units_, 2>},
        {"clpadfb", &Reader::set_padding_unit<&Reader::cell_padding_units_, 3>},
        {"trpaddl", &Reader::set_padding<&Reader::row_, &TableRow::padding, &CellPadding::left>},
        {"trpaddt", &Reader::set_padding<&Reader::row_, &TableRow::padding, &CellPadding::top>},
        {"trpaddr", &Reader::set_padding<&Reader::row_, &TableRow::padding, &CellPadding::right>},
        {"trpaddb", &Reader::set_padding<&Reader::row_, &TableRow::padding, &CellPadding::bottom>},
        {"trpaddfl", &Reader::set_padding_unit<&Reader::row_padding_units_, 0>},
        {"trpaddft", &Reader::set_padding_unit<&Reader::row_padding_units_, 1>},
        {"trpaddfr", &Reader::set_padding_unit<&Reader::row_padding_units_, 2>},
        {"trpaddfb", &Reader::set_padding_unit<&Reader::row_padding_units_, 3>},
        {"clvertalt", [](Reader& r, const Param&) { r.cell_.vertical = VerticalAlign::Top; }},
        {"clvertalc", [](Reader& r, const Param&) { r.cell_.vertical = VerticalAlign::Center; }},
        {"clvertalb", [](Reader& r, const Param&) { r.cell_.vertical = VerticalAlign::Bottom; }},
        {"rtlrow", [](Reader& r, const Param&) { r.row_.rtl = true; }},
        {"ltrrow", [](Reader& r, const Param&) { r.row_.rtl = false; }},
        {"trleft", &Reader::set_twips<&Reader::row_, &TableRow::left>},
        {"trrh", &Reader::set_twips<&Reader::row_, &TableRow::height>},
        {"trql", [](Reader& r, const Param&) { r.row_.align = Align::Left; }},
        {"trqc", [](Reader& r, const Param&) { r.row_.align = Align::Center; }},
        {"trqr", [](Reader& r, const Param&) { r.row_.align = Align::Right; }},
        {"cellx",
         [](Reader& r, const Param& p) {
             if (p.has)
                 r.add_cell(p.twips());
         }},
        {"clbrdrt", [](Reader& r, const Param&) { r.cell_border(kBorderTop); }},
        {"clbrdrl", [](Reader& r, const Param&) { r.cell_border(kBorderLeft); }},
        {"clbrdrb", [](Reader& r, const Param&) { r.cell_border(kBorderBottom); }},
        {"clbrdrr", [](Reader& r, const Param&) { r.cell_border(kBorderRight); }},
        {"trbrdrt", [](Reader& r, const Param&) { r.row_border(kBorderTop); }},
        {"trbrdrl", [](Reader& r, const Param&) { r.row_border(kBorderLeft); }},
        {"trbrdrb", [](Reader& r, const Param&) { r.row_border(kBorderBottom); }},
        {"trbrdrr", [](Reader& r, const Param&) { r.row_border(kBorderRight); }},
        {"trbrdrh", [](Reader& r, const Param&) { r.row_border(kBorderBetweenRows); }},
        {"trbrdrv", [](Reader& r, const Param&) { r.row_border(kBorderBetweenCells); }},
        {"brdrw",
         [](Reader& r, const Param& p) {
             if (r.described_line_ && p.has)
                 r.described_line_->width = std::clamp(p.twips(), 0, 255);
         }},
        {"brdrcf",
         [](Reader& r, const Param& p) {
             if (r.described_line_ && p.has)
                 r.described_line_->color = r.table_color(int(std::clamp<long>(p.value, 0, 4096)));
         }},
        {"brdrnone", no_border},
        {"brdrtbl", no_border},
        {"brdrs", &Reader::border_style<BorderStyle::Single>},
        {"brdrth", &Reader::border_style<BorderStyle::Thick>},
        {"brdrsh", &Reader::border_style<BorderStyle::Shadowed>},
        {"brdrdb", &Reader::border_style<BorderStyle::Double>},
        {"brdrdot", &Reader::border_style<BorderStyle::Dotted>},
        {"brdrdash", &Reader::border_style<BorderStyle::Dashed>},
        {"brdrhair", &Reader::border_style<BorderStyle::Hairline>},
        {"brdrdashsm", &Reader::border_style<BorderStyle::SmallDashes>},
        {"brdrdashd", &Reader::border_style<BorderStyle::DashDot>},
        {"brdrdashdd", &Reader::border_style<BorderStyle::DashDotDot>},
        {"brdrtriple", &Reader::border_style<BorderStyle::Triple>},
        {"brdrwavy", &Reader::border_style<BorderStyle::Wavy>},
        {"brdrwavydb", &Reader::border_style<BorderStyle::DoubleWavy>},
        {"brdrinset", &Reader::border_style<BorderStyle::Inset>},
        {"brdroutset", &Reader::border_style<BorderStyle::Outset>},
        {"brdremboss", &Reader::border_style<BorderStyle::Emboss>},
        {"brdrengrave", &Reader::border_style<BorderStyle::Engrave>},
        {"brdrframe", &Reader::border_style<BorderStyle::Frame>},
        {"brdrdashdotstr", &Reader::border_style<BorderStyle::Striped>},
        {"brdrtnthsg", &Reader::border_style<BorderStyle::ThinThickSmall>},
        {"brdrthtnsg", &Reader::border_style<BorderStyle::ThickThinSmall>},
        {"brdrtnthtnsg", &Reader::border_style<BorderStyle::ThinThickThinSmall>},
        {"brdrtnthmg", &Reader::border_style<BorderStyle::ThinThickMedium>},
        {"brdrthtnmg", &Reader::border_style<BorderStyle::ThickThinMedium>},
        {"brdrtnthtnmg", &Reader::border_style<BorderStyle::ThinThickThinMedium>},
        {"brdrtnthlg", &Reader::border_style<BorderStyle::ThinThickLarge>},
        {"brdrthtnlg", &Reader::border_style<BorderStyle::ThickThinLarge>},
        {"brdrtnthtnlg", &Reader::border_style<BorderStyle::ThinThickThinLarge>},
        // The borders of paragraphs and characters are not read: the \brdr words after
        // them describe no table border.
        {"brdrt", not_a_table_border},
        {"brdrl", not_a_table_border},
        {"brdrb", not_a_table_border},
        {"brdrr", not_a_table_border},
        {"brdrbtw", not_a_table_border},
        {"brdrbar", not_a_table_border},
        {"box", not_a_table_border},
        {"chbrdr", not_a_table_border},
        {"ql", [](Reader& r, const Param&) { r.para_.align = Align::Left; }},
        {"qc", [](Reader& r, const Param&) { r.para_.align = Align::Center; }},
        {"qr", [](Reader& r, const Param&) { r.para_.align = Align::Right; }},
        {"qj", [](Reader& r, const Param&) { r.para_.align = Align::Justify; }},
        {"rtlpar", [](Reader& r, const Param&) { r.para_.rtl = true; }},
        {"ltrpar", [](Reader& r, const Param&) { r.para_.rtl = false; }},
        {"li", &Reader::set_twips<&Reader::para_, &ParaFormat::left_indent>},
        {"ri", &Reader::set_twips<&Reader::para_, &ParaFormat::right_indent>},
        // The indents from the side the lines start at and the side they end at, which
        // Word and LibreOffice write after \li and \ri: of a right-to-left paragraph, the
        // right and the left.
        {"lin", &Reader::set_twips<&Reader::para_, &ParaFormat::left_indent>},
        {"rin", &Reader::set_twips<&Reader::para_, &ParaFormat::right_indent>},
        {"fi", &Reader::set_twips<&Reader::para_, &ParaFormat::first_indent>},
        {"sb", &Reader::set_twips<&Reader::para_, &ParaFormat::space_before, true>},
        {"sa", &Reader::set_twips<&Reader::para_, &ParaFormat::space_after, true>},
        {"sl", &Reader::set_twips<&Reader::para_, &ParaFormat::line_spacing>},
        {"slmult", [](Reader& r, const Param& p) { r.para_.line_multiple = p.has && p.value == 1; }},
        {"tqc", [](Reader& r, const Param&) { r.pending_tab_.kind = TabKind::Center; }},
        {"tqr", [](Reader& r, const Param&) { r.pending_tab_.kind = TabKind::Right; }},
        {"tqdec", [](Reader& r, const Param&) { r.pending_tab_.kind = TabKind::Decimal; }},
        {"tldot", [](Reader& r, const Param&) { r.pending_tab_.leader = TabLeader::Dots; }},
        {"tlmdot", [](Reader& r, const Param&) { r.pending_tab_.leader = TabLeader::Dots; }},
        {"tlhyph", [](Reader& r, const Param&) { r.pending_tab_.leader = TabLeader::Hyphens; }},
        {"tlul", [](Reader& r, const Param&) { r.pending_tab_.leader = TabLeader::Underline; }},
        {"tlth", [](Reader& r, const Param&) { r.pending_tab_.leader = TabLeader::Thick; }},
        {"tleq", [](Reader& r, const Param&) { r.pending_tab_.leader = TabLeader::Equals; }},
        {"tx",
         [](Reader& r, const Param& p) {
             if (p.has)
                 r.add_tab_stop(p.twips());
         }},
        // Bar tabs draw a rule, not a stop: not kept.
        {"tb", [](Reader& r, const Param&) { r.pending_tab_ = TabStop{}; }},
        {"ls",
         [](Reader& r, const Param& p) {
             if (p.has && p.value > 0) {
                 r.para_.bullet = true;
                 r.list_.number = p.value;
             }
         }},
        {"ilvl",
         [](Reader& r, const Param& p) {
             if (p.has)
                 r.list_.level = p.value;
         }},
        // Character formatting.
        {"plain",
         [](Reader& r, const Param&) {
             r.plain();
             if (r.state_.dest == Dest::NumberingText && !r.lines_past_cap_)
                 r.label_in_plain_ = true;
         }},
        {"f",
         [](Reader& r, const Param& p) {
             if (p.has)
                 r.state_.font = int(p.value);
         }},
        {"fs",
         [](Reader& r, const Param& p) {
             if (p.has && p.value > 0)
                 r.state_.format.half_points = int(std::clamp<long>(p.value, 2, kMaxHalfPoints));
         }},
        {"b", [](Reader& r, const Param& p) { r.state_.format.bold = p.on(); }},
        {"i", [](Reader& r, const Param& p) { r.state_.format.italic = p.on(); }},
        {"ul", &Reader::underline_as<UnderlineStyle::Single>},
        {"ulw", &Reader::underline_as<UnderlineStyle::Words>},
        {"uldb", &Reader::underline_as<UnderlineStyle::Double>},
        {"ulth", &Reader::underline_as<UnderlineStyle::Thick>},
        {"uld", &Reader::underline_as<UnderlineStyle::Dotted>},
        {"uldash", &Reader::underline_as<UnderlineStyle::Dash>},
        {"uldashd", &Reader::underline_as<UnderlineStyle::DashDot>},
        {"uldashdd", &Reader::underline_as<UnderlineStyle::DashDotDot>},
        {"ulldash", &Reader::underline_as<UnderlineStyle::LongDash>},
        {"ulwave", &Reader::underline_as<UnderlineStyle::Wave>},
        {"ulhwave", &Reader::underline_as<UnderlineStyle::HeavyWave>},
        {"ululdbwave", &Reader::underline_as<UnderlineStyle::DoubleWave>},
        {"ulthd", &Reader::underline_as<UnderlineStyle::ThickDotted>},
        {"ulthdash", &Reader::underline_as<UnderlineStyle::ThickDash>},
        {"ulthdashd", &Reader::underline_as<UnderlineStyle::ThickDashDot>},
        {"ulthdashdd", &Reader::underline_as<UnderlineStyle::ThickDashDotDot>},
        {"ulthldash", &Reader::underline_as<UnderlineStyle::ThickLongDash>},
        {"ulnone",
         [](Reader& r, const Param&) {
             r.state_.format.underline = false;
             r.state_.format.underline_style = UnderlineStyle::Single;
         }},
        {"strike", [](Reader& r, const Param& p) { r.state_.format.strike = p.on(); }},
        {"striked", [](Reader& r, const Param& p) { r.state_.format.double_strike = p.on(); }},
        {"caps", [](Reader& r, const Param& p) { r.state_.format.caps = p.on(); }},
        {"scaps", [](Reader& r, const Param& p) { r.state_.format.small_caps = p.on(); }},
        {"v", [](Reader& r, const Param& p) { r.state_.format.hidden = p.on(); }},
        // Raised and lowered text: six half points unless told.
        {"up", [](Reader& r, const Param& p) { r.state_.format.raise = p.has ? p.half_points() : 6; }},
        {"dn", [](Reader& r, const Param& p) { r.state_.format.raise = -(p.has ? p.half_points() : 6); }},
        {"highlight",
         [](Reader& r, const Param& p) {
             if (p.has)
                 r.state_.highlight = int(std::clamp<long>(p.value, 0, 4096));
         }},
        {"super", [](Reader& r, const Param& p) { r.state_.format.script = p.on() ? 1 : 0; }},
        {"sub", [](Reader& r, const Param& p) { r.state_.format.script = p.on() ? 2 : 0; }},
        {"nosupersub", [](Reader& r, const Param&) { r.state_.format.script = 0; }},
        // Word writes both, the run's own direction last.
        {"rtlch", [](Reader& r, const Param&) { r.state_.format.rtl = true; }},
        {"ltrch", [](Reader& r, const Param&) { r.state_.format.rtl = false; }},
        {"cf",
         [](Reader& r, const Param& p) {
             if (p.has)
                 r.state_.color = int(std::clamp<long>(p.value, 0, 4096));
         }},
        // Special characters.
        {"par", [](Reader& r, const Param&) { r.end_table_paragraph(); }},
        {"sect", [](Reader& r, const Param&) { r.end_paragraph_if_text(); }},
        {"row", [](Reader& r, const Param&) { r.end_row(); }},
        {"line", [](Reader& r, const Param&) { r.character_escaped('\n'); }},
        {"tab", [](Reader& r, const Param&) { r.character_escaped('\t'); }},
        {"cell", [](Reader& r, const Param&) { r.end_cell(); }},
        {"nestcell", [](Reader& r, const Param&) { r.end_nested_cell(); }},
        {"emdash", [](Reader& r, const Param&) { r.character_escaped(0x2014); }},
        {"endash", [](Reader& r, const Param&) { r.character_escaped(0x2013); }},
        {"bullet", [](Reader& r, const Param&) { r.character_escaped(0x2022); }},
        {"lquote", [](Reader& r, const Param&) { r.character_escaped(0x2018); }},
        {"rquote", [](Reader& r, const Param&) { r.character_escaped(0x2019); }},
        {"ldblquote", [](Reader& r, const Param&) { r.character_escaped(0x201C); }},
        {"rdblquote", [](Reader& r, const Param&) { r.character_escaped(0x201D); }},
        {"emspace", [](Reader& r, const Param&) { r.character_escaped(' '); }},
        {"enspace", [](Reader& r, const Param&) { r.character_escaped(' '); }},
        {"qmspace", [](Reader& r, const Param&) { r.character_escaped(' '); }},
        {"u", [](Reader& r, const Param& p) { r.unicode_character(p); }},
    };
    return table;
}

Document read_plain_text(CharView text)
{
    Document doc;
    Paragraph p;
    Run run;
    for (size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == '\n') {
            Paragraph para;
            if (!run.text.empty())
                para.runs.push_back(run);
            doc.paragraphs.push_back(std::move(para));
            run.text.clear();
        } else if (text[i] >= 0x20 || text[i] == '\t') {
            if (!(text[i] >= 0xD800 && text[i] < 0xE000) && text[i] < 0x110000)
                run.text += text[i];
        }
    }
    while (!doc.paragraphs.empty() && doc.paragraphs.back().runs.empty())
        doc.paragraphs.pop_back();
    return doc;
}

bool starts_as_rtf(CharView text)
{
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\r' || text[i] == '\n'))
        ++i;
    static const char32_t prefix[] = U"{\\rtf";
    for (size_t k = 0; k < 5; ++k)
        if (i + k >= text.size() || text[i + k] != prefix[k])
            return false;
    return true;
}

Document read_chars(CharView text, ParagraphSink sink = nullptr)
{
    if (starts_as_rtf(text))
        return Reader(text, std::move(sink)).run();
    Document doc = read_plain_text(text);
    if (sink) {
        for (Paragraph& p : doc.paragraphs)
            sink(std::move(p));
        doc.paragraphs.clear();
    }
    return doc;
}

CharView chars_of(const wxString& rtf, std::u32string& storage)
{
#if wxUSE_UNICODE_WCHAR
    // The string's own 32-bit characters are read where they are.
    static_assert(sizeof(wchar_t) == sizeof(char32_t));
    (void)storage;
    return CharView(rtf.wx_str(), rtf.length());
#else
    storage.reserve(rtf.length());
    for (wxUniChar c : rtf)
        storage += char32_t(c.GetValue());
    return CharView(std::u32string_view(storage));
#endif
}

} // namespace

Document read_rtf(std::u32string_view rtf)
{
    return read_chars(rtf);
}

Document read_rtf(const wxString& rtf)
{
    std::u32string storage;
    return read_chars(chars_of(rtf, storage));
}

Document read_rtf(const wxString& rtf, const ParagraphSink& each_paragraph)
{
    std::u32string storage;
    return read_chars(chars_of(rtf, storage), each_paragraph);
}

Document read_rtf_bytes(std::string_view bytes)
{
    if (std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        return read_chars(bytes);
    const wxString utf8 = wxString::FromUTF8(bytes.data(), bytes.size());
    if (!utf8.empty())
        return read_rtf(utf8);
    return read_chars(bytes);
}

} // namespace richtext
