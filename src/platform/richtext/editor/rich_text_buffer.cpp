#include "platform/richtext/editor/rich_text_buffer.h"

#include "platform/graphics/image.h"
#include "platform/graphics/image_canvas.h"
#include "platform/richtext/editor/cell_paragraph_ends.h"
#include "platform/richtext/editor/editor_cell_formats.h"
#include "platform/richtext/editor/editor_char_format.h"
#include "platform/richtext/editor/editor_row_properties.h"
#include "platform/richtext/editor/editor_hidden_field.h"
#include "platform/richtext/editor/edited_paragraphs.h"
#include "platform/richtext/editor/editor_picture.h"
#include "platform/richtext/editor/editor_tab_field.h"
#include "platform/richtext/picture_decoder.h"
#include "platform/richtext/rich_text_layout.h"
#include "platform/richtext/editor/row_model.h"
#include "platform/richtext/editor/row_paragraph.h"
#include "platform/richtext/rtf_reader.h"
#include "platform/richtext/rtf_writer.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <utility>
#include <vector>
#include <wx/arrstr.h>
#include <wx/image.h>
#include <wx/mstream.h>
#include <wx/richtext/richtextbuffer.h>

namespace richtext {

namespace {

// (the names of the properties the editor keeps are strings of the toolkit's kind: a
// paragraph's are read each time it is laid out, and a narrow name would be converted at
// each look-up)
const wxString kPictureProperty = wxS("qm-rtf-picture");
const wxString kLineSpacingProperty = wxS("qm-rtf-sl");
const wxString kLineMultipleProperty = wxS("qm-rtf-slmult");
// Kinds and leaders of the tab stops, which the editor does not know: "twips kind leader"
// for each stop, separated by ';'. The editor's own tab positions decide which stops there
// are (a paragraph split in the editor takes those along).
const wxString kTabsProperty = wxS("qm-rtf-tabs");
// A list item's label ("2." and its tab) as the RTF of a paragraph that holds it; the
// editor shows its text as the paragraph's bullet.
const wxString kLabelProperty = wxS("qm-rtf-label");
// How the label stands at its place when not from it: 1 centred on it, 2 ending at it.
const wxString kLabelAlignProperty = wxS("qm-rtf-label-align");
// A paragraph whose mark is hidden (present only then): the paragraph's attributes do not
// keep the hidden format.
const wxString kHiddenMarkProperty = wxS("qm-rtf-hidden-mark");
// A paragraph that reads from the right (present only then).
const wxString kRightToLeftProperty = wxS("qm-rtf-rtlpar");
// A paragraph's indents and spacing as the RTF gave them, in twips: "li fi ri sb sa". The
// editor keeps them in tenths of a millimetre; each is read back as given while the
// editor's value is still what it gave (a text not edited is written as it was read, and
// the editor lays out what it writes).
const wxString kSpacingProperty = wxS("qm-rtf-indents");
// The buffer's: twips between the default tab stops.
const wxString kDefaultTabProperty = wxS("qm-rtf-deftab");
constexpr double kEditorPxPerMm = 96 / 25.4;

// A paragraph shows a label as its bullet's text, aligned as the label is at its place.
bool shows_label(const wxRichTextAttr& attr)
{
    const int alignment = wxTEXT_ATTR_BULLET_STYLE_ALIGN_RIGHT | wxTEXT_ATTR_BULLET_STYLE_ALIGN_CENTRE;
    return attr.HasBulletStyle() && (attr.GetBulletStyle() & ~alignment) == wxTEXT_ATTR_BULLET_STYLE_SYMBOL;
}

// Tenths of a millimetre, the editor's unit of indents and spacing.
int tenths(int twips)
{
    return int(std::lround(twips / kTwipsPerMm * 10));
}

int twips_of(int tenths_mm)
{
    return int(std::lround(tenths_mm / 10.0 * kTwipsPerMm));
}

void set_para_attr(wxRichTextAttr& a, const ParaFormat& p)
{
    static const wxTextAttrAlignment aligns[] = {wxTEXT_ALIGNMENT_LEFT, wxTEXT_ALIGNMENT_CENTRE, wxTEXT_ALIGNMENT_RIGHT,
                                                 wxTEXT_ALIGNMENT_JUSTIFIED};
    a.SetAlignment(aligns[int(p.align)]);
    // The editor's left indent is the first line's, its sub-indent that of the others
    // relative to it.
    a.SetLeftIndent(tenths(p.left_indent + p.first_indent), tenths(-p.first_indent));
    a.SetRightIndent(tenths(p.right_indent));
    a.SetParagraphSpacingBefore(tenths(p.space_before));
    a.SetParagraphSpacingAfter(tenths(p.space_after));
    // The editor spaces lines in tenths of a single line.
    if (p.line_multiple && p.line_spacing > 0)
        a.SetLineSpacing(std::clamp(int(std::lround(p.line_spacing / 24.0)), 1, 100));
    if (!p.tabs.empty()) {
        wxArrayInt tabs;
        for (const TabStop& tab : p.tabs)
            tabs.Add(tenths(tab.position));
        a.SetTabs(tabs);
    }
    if (p.bullet) {
        a.SetBulletStyle(wxTEXT_ATTR_BULLET_STYLE_STANDARD);
        a.SetBulletName("standard/circle");
    } else {
        a.SetBulletStyle(wxTEXT_ATTR_BULLET_STYLE_NONE);
    }
}

wxString tabs_property(const std::vector<TabStop>& tabs)
{
    wxString out;
    for (const TabStop& tab : tabs)
        out << tab.position << ' ' << int(tab.kind) << ' ' << int(tab.leader) << ';';
    return out;
}

std::vector<TabStop> tabs_from(const wxArrayInt& positions, const wxString& property)
{
    std::vector<TabStop> known;
    for (const wxString& item : wxSplit(property, ';', '\0')) {
        long position = 0, kind = 0, leader = 0;
        const wxArrayString parts = wxSplit(item, ' ', '\0');
        if (parts.size() != 3 || !parts[0].ToLong(&position) || !parts[1].ToLong(&kind) || !parts[2].ToLong(&leader))
            continue;
        TabStop stop;
        stop.position = int(position);
        stop.kind = TabKind(std::clamp<long>(kind, 0, long(TabKind::Decimal)));
        stop.leader = TabLeader(std::clamp<long>(leader, 0, long(TabLeader::Equals)));
        known.push_back(stop);
    }
    std::vector<TabStop> tabs;
    for (int tenths_mm : positions) {
        TabStop stop;
        stop.position = twips_of(tenths_mm);
        for (const TabStop& k : known)
            if (tenths(k.position) == tenths_mm)
                stop = k;
        if (tabs.size() < kMaxTabStops)
            tabs.push_back(stop);
    }
    return tabs;
}

wxString spacing_property(const ParaFormat& p)
{
    wxString out;
    out << p.left_indent << ' ' << p.first_indent << ' ' << p.right_indent << ' ' << p.space_before << ' '
        << p.space_after;
    return out;
}

// The paragraph's indents and spacing (twips): as the RTF gave them (`properties`) where the
// editor's tenths of a millimetre are still those they gave, else the editor's.
void read_spacing(ParaFormat& p, const wxRichTextAttr& a, const wxRichTextProperties& properties)
{
    p.first_indent = -twips_of(int(a.GetLeftSubIndent()));
    p.left_indent = twips_of(int(a.GetLeftIndent() + a.GetLeftSubIndent()));
    p.right_indent = twips_of(int(a.GetRightIndent()));
    p.space_before = twips_of(a.GetParagraphSpacingBefore());
    p.space_after = twips_of(a.GetParagraphSpacingAfter());
    if (!properties.HasProperty(kSpacingProperty))
        return;
    long given[5] = {};
    const wxArrayString parts = wxSplit(properties.GetPropertyString(kSpacingProperty), ' ', '\0');
    if (parts.size() != 5)
        return;
    for (size_t i = 0; i < 5; ++i)
        if (!parts[i].ToLong(&given[i]))
            return;
    const auto [left, first, right, before, after] = given;
    if (tenths(int(left + first)) == a.GetLeftIndent() && tenths(int(-first)) == a.GetLeftSubIndent()) {
        p.left_indent = int(left);
        p.first_indent = int(first);
    }
    if (tenths(int(right)) == a.GetRightIndent())
        p.right_indent = int(right);
    if (tenths(int(before)) == a.GetParagraphSpacingBefore())
        p.space_before = int(before);
    if (tenths(int(after)) == a.GetParagraphSpacingAfter())
        p.space_after = int(after);
}

ParaFormat para_format(const wxRichTextAttr& a, const wxRichTextProperties& properties)
{
    ParaFormat p;
    switch (a.GetAlignment()) {
    case wxTEXT_ALIGNMENT_CENTRE: p.align = Align::Center; break;
    case wxTEXT_ALIGNMENT_RIGHT: p.align = Align::Right; break;
    case wxTEXT_ALIGNMENT_JUSTIFIED: p.align = Align::Justify; break;
    default: p.align = Align::Left; break;
    }
    read_spacing(p, a, properties);
    p.bullet = shows_bullet(a);
    // BackSpace at a list item's start hides its bullet or label, and the editor shows
    // every line of it where its text stood.
    if (!p.bullet && a.HasBulletStyle() && a.GetBulletStyle() != wxTEXT_ATTR_BULLET_STYLE_NONE)
        p.first_indent = 0;
    // (a label read from the text keeps the indents the text gave it)
    if (p.bullet && !shows_label(a) && p.left_indent <= 0 && p.first_indent == 0) {
        p.left_indent = kBulletLeftTwips;
        p.first_indent = -kBulletHangTwips;
    }
    return p;
}

// A raster copy of a picture for the editor's display, at its displayed size.
wxImage display_image(const Picture& picture)
{
    const double w_mm = picture.width_twips() / kTwipsPerMm, h_mm = picture.height_twips() / kTwipsPerMm;
    const int w = int(std::lround(w_mm * kEditorPxPerMm)), h = int(std::lround(h_mm * kEditorPxPerMm));
    if (w < 1 || h < 1 || w > 4096 || h > 4096)
        return wxImage();
    const std::unique_ptr<gfx::Image> image = decode_picture(picture);
    if (!image)
        return wxImage(w, h);
    gfx::ImageCanvas canvas(w, h, 96);
    canvas.graphics().SetPageUnit(gfx::Unit::Millimeter);
    canvas.graphics().DrawImage(*image, 0, 0, w_mm, h_mm);
    const std::string png = canvas.png_bytes();
    wxMemoryInputStream stream(png.data(), png.size());
    wxImage out;
    out.LoadFile(stream, wxBITMAP_TYPE_PNG);
    return out;
}

void add_picture(wxRichTextParagraph* para, const Run& run)
{
    wxImage image = display_image(run.picture);
    if (!image.IsOk())
        image = wxImage(8, 8);
    auto* object = new EditorPicture(image, para);
    object->GetProperties().SetProperty(kPictureProperty, wxString::FromUTF8(picture_rtf(run.picture)));
    object->SetAttributes(editor_char_attributes(run.format));
    para->AppendChild(object);
}

bool picture_from_object(const wxRichTextImage& object, Picture& picture)
{
    const wxString group = object.GetProperties().GetPropertyString(kPictureProperty);
    if (!group.empty()) {
        const Document doc = read_rtf("{\\rtf1 " + group + "}");
        if (!doc.paragraphs.empty() && !doc.paragraphs[0].runs.empty() && doc.paragraphs[0].runs[0].is_picture) {
            picture = doc.paragraphs[0].runs[0].picture;
            return true;
        }
    }
    // Pasted in the editor: the image as PNG at its size on screen.
    wxRichTextImageBlock& block = const_cast<wxRichTextImage&>(object).GetImageBlock();
    wxImage image;
    if (!block.IsOk() || !block.Load(image) || !image.IsOk())
        return false;
    wxMemoryOutputStream out;
    if (!image.SaveFile(out, wxBITMAP_TYPE_PNG))
        return false;
    picture.kind = Picture::Kind::Png;
    picture.data.resize(out.GetSize());
    out.CopyTo(picture.data.data(), picture.data.size());
    picture.picw = image.GetWidth();
    picture.pich = image.GetHeight();
    picture.goal_w = image.GetWidth() * 15;
    picture.goal_h = image.GetHeight() * 15;
    return true;
}

// How the paragraph's label stands at its place.
Align label_align_of(const wxRichTextParagraph& para)
{
    const wxRichTextProperties& properties = para.GetProperties();
    if (!properties.HasProperty(kLabelAlignProperty))
        return Align::Left;
    const long align = properties.GetPropertyLong(kLabelAlignProperty);
    return align == long(Align::Center) ? Align::Center : align == long(Align::Right) ? Align::Right : Align::Left;
}

// The label's text, less the tab after it, is the paragraph's bullet, in the label's font,
// aligned as the label.
void set_label(wxRichTextParagraph& para, const std::vector<Run>& label, Align align)
{
    Document holder;
    holder.paragraphs.emplace_back().label = label;
    para.GetProperties().SetProperty(kLabelProperty, wxString::FromUTF8(write_rtf(holder)));
    std::u32string text;
    for (const Run& run : label)
        if (!run.format.hidden)
            text += run.text;
    while (!text.empty() && (text.back() == '\t' || text.back() == ' '))
        text.pop_back();
    if (align == Align::Center || align == Align::Right)
        para.GetProperties().SetProperty(kLabelAlignProperty, long(align));
    else
        para.GetProperties().Remove(kLabelAlignProperty);
    wxRichTextAttr attr = para.GetAttributes();
    attr.SetBulletStyle(wxTEXT_ATTR_BULLET_STYLE_SYMBOL |
                        (align == Align::Right    ? wxTEXT_ATTR_BULLET_STYLE_ALIGN_RIGHT
                         : align == Align::Center ? wxTEXT_ATTR_BULLET_STYLE_ALIGN_CENTRE
                                                  : 0));
    wxString shown;
    for (char32_t c : text)
        shown << wxUniChar(unsigned(c));
    attr.SetBulletText(shown);
    const std::string stand_in = stand_in_face(label.front().format);
    attr.SetBulletFont(wxString::FromUTF8(stand_in.empty() ? label.front().format.face : stand_in));
    para.SetAttributes(attr);
}

// The label the paragraph's bullet shows, when it shows one read from the text. An item the
// editor made from a labelled one (Enter in a list) shows the label's text as its bullet
// without the label's group: it prints as it shows, in the bullet's font.
std::vector<Run> label_of(const wxRichTextParagraph& para, const wxRichTextAttr& attr)
{
    if (!shows_label(attr))
        return {};
    if (!para.GetProperties().HasProperty(kLabelProperty)) {
        if (attr.GetBulletText().empty())
            return {};
        Run run;
        run.format = editor_char_format(attr);
        if (!attr.GetBulletFont().empty())
            run.format.face = attr.GetBulletFont().utf8_string();
        for (wxUniChar c : attr.GetBulletText())
            run.text += char32_t(c.GetValue());
        run.text += U'\t';
        return {run};
    }
    const Document holder = read_rtf(para.GetProperties().GetPropertyString(kLabelProperty));
    return holder.paragraphs.empty() ? std::vector<Run>{} : holder.paragraphs.front().label;
}

} // namespace

std::optional<Align> text_label_align(const wxRichTextParagraph& paragraph)
{
    const wxRichTextAttr attr = paragraph.GetCombinedAttributes();
    if (!shows_bullet(attr) || !shows_label(attr) || attr.GetBulletText().empty())
        return std::nullopt;
    return label_align_of(paragraph);
}

bool is_right_to_left(const wxRichTextParagraph& paragraph)
{
    const wxRichTextProperties& properties = paragraph.GetProperties();
    return properties.HasProperty(kRightToLeftProperty) && properties.GetPropertyBool(kRightToLeftProperty);
}

std::optional<wxColour> label_colour(const wxRichTextParagraph& paragraph)
{
    for (const Run& run : label_of(paragraph, paragraph.GetCombinedAttributes()))
        if (!run.format.hidden)
            return run.format.color >= 0 ? std::optional<wxColour>(editor_char_attributes(run.format).GetTextColour())
                                         : std::nullopt;
    return std::nullopt;
}

namespace {

// The label after this one in its list: its last number one more ("12." gives "13.", "9)"
// gives "10)"), else its single letter the next one ("a." gives "b."), else the same label.
// Letters in a symbol font are pictures (Wingdings' "l" is a bullet): they stay.
std::vector<Run> next_label(std::vector<Run> label)
{
    for (auto run = label.rbegin(); run != label.rend(); ++run) {
        if (symbol_face(run->format))
            continue;
        std::u32string& text = run->text;
        const auto digit = std::find_if(text.rbegin(), text.rend(), [](char32_t c) { return c >= U'0' && c <= U'9'; });
        if (digit == text.rend())
            continue;
        // Adds one to the run of digits that ends here, carrying to the left.
        std::size_t at = std::size_t(text.rend() - digit) - 1;
        for (;;) {
            if (text[at] != U'9') {
                ++text[at];
                return label;
            }
            text[at] = U'0';
            if (at == 0 || text[at - 1] < U'0' || text[at - 1] > U'9') {
                text.insert(at, 1, U'1');
                return label;
            }
            --at;
        }
    }
    char32_t* letter = nullptr;
    int letters = 0;
    for (Run& run : label)
        for (char32_t& c : run.text)
            if (!symbol_face(run.format) && ((c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z'))) {
                letter = &c;
                ++letters;
            }
    if (letters == 1 && *letter != U'z' && *letter != U'Z')
        ++*letter;
    return label;
}

wxString next_tab_kinds(wxRichTextObjectList::compatibility_iterator node)
{
    for (; node; node = node->GetNext())
        if (node->GetData()->GetProperties().HasProperty(kTabsProperty))
            return node->GetData()->GetProperties().GetPropertyString(kTabsProperty);
    return wxString();
}

// Builds the buffer's objects paragraph by paragraph. The editor's attributes of a format
// are worked out once for the paragraphs and runs that share it, as most of a long text
// does.
class BufferBuilder {
public:
    explicit BufferBuilder(wxRichTextBuffer& buffer) : buffer_(buffer)
    {
        register_tab_field();
        register_hidden_field();
        buffer_.Clear();
    }

    void add(const Paragraph& p);

    void finish()
    {
        // The editor always holds a paragraph.
        if (buffer_.GetChildCount() == 0)
            buffer_.AppendChild(new wxRichTextParagraph(wxEmptyString, &buffer_));
        buffer_.UpdateRanges();
        buffer_.Invalidate(wxRICHTEXT_ALL);
    }

private:
    const wxRichTextAttr& char_attributes(const CharFormat& f)
    {
        if (!char_known_ || !(char_format_ == f)) {
            char_format_ = f;
            char_attr_ = editor_char_attributes(f);
            char_known_ = true;
        }
        return char_attr_;
    }

    const wxRichTextAttr& para_attributes(const Paragraph& p)
    {
        if (!para_known_ || !(para_end_format_ == p.end_format) || !(para_format_ == p.format)) {
            para_end_format_ = p.end_format;
            para_format_ = p.format;
            para_attr_ = editor_char_attributes(p.end_format);
            // A paragraph's highlight and kept formats would pass to every run in it.
            para_attr_.SetFlags(para_attr_.GetFlags() &
                                ~(wxTEXT_ATTR_BACKGROUND_COLOUR | wxTEXT_ATTR_CHARACTER_STYLE_NAME));
            para_attr_.SetFontFaceName(wxString::FromUTF8(p.end_format.face));
            set_para_attr(para_attr_, p.format);
            para_known_ = true;
        }
        return para_attr_;
    }

    wxRichTextBuffer& buffer_;
    bool char_known_ = false;
    CharFormat char_format_;
    wxRichTextAttr char_attr_;
    bool para_known_ = false;
    CharFormat para_end_format_;
    ParaFormat para_format_;
    wxRichTextAttr para_attr_;
};

void BufferBuilder::add(const Paragraph& p)
{
    wxRichTextParagraph* para = new_editor_paragraph(&buffer_, !p.format.row.cells.empty());
    para->SetAttributes(para_attributes(p));
    if (!p.label.empty())
        set_label(*para, p.label, p.label_align);
    if (p.format.line_spacing != 0) {
        para->GetProperties().SetProperty(kLineSpacingProperty, long(p.format.line_spacing));
        para->GetProperties().SetProperty(kLineMultipleProperty, p.format.line_multiple);
    }
    if (!p.format.tabs.empty())
        para->GetProperties().SetProperty(kTabsProperty, tabs_property(p.format.tabs));
    if (p.format.left_indent != 0 || p.format.first_indent != 0 || p.format.right_indent != 0 ||
        p.format.space_before != 0 || p.format.space_after != 0)
        para->GetProperties().SetProperty(kSpacingProperty, spacing_property(p.format));
    // (A centred or right-aligned row is shown where print puts it, its cells in their
    // columns: its laid-out lines start at its left.)
    if (!p.format.row.cells.empty())
        set_row_properties(*para, p.format.row, p.runs);
    if (p.format.rtl)
        para->GetProperties().SetProperty(kRightToLeftProperty, true);
    if (p.end_format.hidden)
        para->GetProperties().SetProperty(kHiddenMarkProperty, true);
    // In a row, the end of a cell's paragraph names the paragraph it starts (cell_paragraph_ends.h).
    int cell_paragraph = 0;
    for (const Run& run : p.runs) {
        if (run.is_picture) {
            add_picture(para, run);
            continue;
        }
        // Each tab is an object of its own; the text between them one object.
        const wxRichTextAttr* attributes = &char_attributes(run.format);
        wxString text;
        text.reserve(run.text.size());
        auto add_text = [&] {
            if (text.empty())
                return;
            // Hidden text is one object that shows nothing; the ends of cells in it stay.
            if (run.format.hidden)
                para->AppendChild(new_hidden_field(text, *attributes, para));
            else
                para->AppendChild(new wxRichTextPlainText(text, para));
            para->GetChildren().GetLast()->GetData()->SetAttributes(*attributes);
            text.clear();
        };
        for (char32_t c : run.text) {
            if (c == '\t' && !run.format.hidden) {
                add_text();
                para->AppendChild(new_tab_field(*attributes, para));
                continue;
            }
            if (c == kCellParagraphEnd && !run.format.hidden) {
                add_text();
                para->AppendChild(new_cell_paragraph_end(*attributes, ++cell_paragraph, para));
                continue;
            }
            if (c == kCellEnd && run.format.hidden) {
                add_text();
                CharFormat shown = run.format;
                shown.hidden = false;
                auto* cell_end = new wxRichTextPlainText("\t", para);
                cell_end->SetAttributes(editor_char_attributes(shown));
                para->AppendChild(cell_end);
            } else {
                text += c == '\n'       ? wxUniChar(wxRichTextLineBreakChar)
                        : c == kCellEnd ? wxUniChar('\t')
                                        : wxUniChar(unsigned(c));
            }
            // (a paragraph's end in hidden text stays a character of it)
            if (c == kCellParagraphEnd)
                ++cell_paragraph;
            if (c == kCellEnd) {
                add_text();
                cell_paragraph = 0;
            }
        }
        add_text();
    }
    if (p.runs.empty()) {
        auto* object = new wxRichTextPlainText(wxEmptyString, para);
        object->SetAttributes(char_attributes(p.end_format));
        para->AppendChild(object);
    }
    buffer_.AppendChild(para);
}

} // namespace

std::vector<TabStop> editor_tab_stops(const wxRichTextParagraph& paragraph)
{
    const wxRichTextAttr attr = paragraph.GetCombinedAttributes();
    if (!attr.HasTabs())
        return {};
    return tabs_from(attr.GetTabs(), paragraph.GetProperties().GetPropertyString(kTabsProperty));
}

ParaFormat editor_paragraph_format(const wxRichTextParagraph& paragraph)
{
    ParaFormat format = para_format(paragraph.GetCombinedAttributes(), paragraph.GetProperties());
    format.tabs = editor_tab_stops(paragraph);
    format.rtl = is_right_to_left(paragraph);
    return format;
}

void tabs_to_fields(wxRichTextParagraphLayoutBox& box)
{
    register_tab_field();
    // The content of an edit may stand anywhere in the text: its ranges start where they did.
    const long start = box.GetChildren().GetFirst() ? box.GetChildren().GetFirst()->GetData()->GetRange().GetStart()
                                                    : 0;
    bool changed = false;
    for (wxRichTextObjectList::compatibility_iterator node = box.GetChildren().GetFirst(); node;
         node = node->GetNext()) {
        auto* para = dynamic_cast<wxRichTextParagraph*>(node->GetData());
        if (!para || is_table_row(*para))
            continue;
        for (wxRichTextObjectList::compatibility_iterator child = para->GetChildren().GetFirst(); child;) {
            auto* text = dynamic_cast<wxRichTextPlainText*>(child->GetData());
            const size_t at = text ? text->GetText().find('\t') : wxString::npos;
            if (at == wxString::npos) {
                child = child->GetNext();
                continue;
            }
            // The text before the tab stays, the tab and the text after it follow.
            const wxString after = text->GetText().Mid(at + 1);
            text->SetText(text->GetText().Left(at));
            wxRichTextObject* tab = new_tab_field(text->GetAttributes(), para);
            wxRichTextObjectList::compatibility_iterator next = child->GetNext();
            wxRichTextObject* before = next ? next->GetData() : nullptr;
            auto insert = [&](wxRichTextObject* object) {
                if (before)
                    para->InsertChild(object, before);
                else
                    para->AppendChild(object);
            };
            insert(tab);
            changed = true;
            if (!after.empty()) {
                auto* rest = new wxRichTextPlainText(after, para);
                rest->SetAttributes(text->GetAttributes());
                rest->GetProperties() = text->GetProperties();
                insert(rest);
            }
            child = child->GetNext();
            // An object emptied by the tab goes.
            if (text->GetText().empty())
                para->RemoveChild(text, true);
        }
    }
    if (changed) {
        long end = 0;
        box.CalculateRange(std::max(0L, start), end);
    }
}

void load_into_buffer(const Document& document, wxRichTextBuffer& buffer)
{
    BufferBuilder builder(buffer);
    for (const Paragraph& p : document.paragraphs)
        builder.add(p);
    builder.finish();
    buffer.GetProperties().SetProperty(kDefaultTabProperty, long(document.default_tab));
}

void load_rtf_into_buffer(const wxString& rtf, wxRichTextBuffer& buffer)
{
    BufferBuilder builder(buffer);
    const Document rest = read_rtf(rtf, [&builder](Paragraph&& p) { builder.add(p); });
    builder.finish();
    buffer.GetProperties().SetProperty(kDefaultTabProperty, long(rest.default_tab));
}

int editor_default_tab(const wxRichTextBuffer& buffer)
{
    const wxRichTextProperties& properties = buffer.GetProperties();
    if (!properties.HasProperty(kDefaultTabProperty))
        return kDefaultTabTwips;
    const long twips = properties.GetPropertyLong(kDefaultTabProperty);
    return twips > 0 ? int(twips) : kDefaultTabTwips;
}

namespace {

// The paragraph as print reads it. `tab_kinds` are the kinds of the stops of the nearest
// paragraph before that keeps them (taken from this one when it keeps them), `looked_ahead`
// whether those after were looked at for them; `kinds_ahead` gives those of the nearest
// paragraph from this one on that keeps them, asked only when none before keeps them (rare:
// finding the paragraph's place in the text takes as long as the text). `positions`, when
// given, receives for each character of the runs' text (one run after another, a picture
// one character) where it stands in the paragraph (from its start): the characters of
// hidden text all where their field stands.
Paragraph paragraph_of(const wxRichTextParagraph& para, const std::function<wxString()>& kinds_ahead,
                       wxString& tab_kinds, bool& looked_ahead, std::vector<long>* positions)
{
    const wxRichTextAttr pattr = para.GetCombinedAttributes();
    Paragraph p;
    p.format = para_format(pattr, para.GetProperties());
    p.label = label_of(para, pattr);
    if (!p.label.empty())
        p.format.bullet = false;
    const wxRichTextProperties& properties = para.GetProperties();
    if (!p.label.empty())
        p.label_align = label_align_of(para);
    if (properties.HasProperty(kLineSpacingProperty)) {
        p.format.line_spacing = int(properties.GetPropertyLong(kLineSpacingProperty));
        p.format.line_multiple = properties.GetPropertyBool(kLineMultipleProperty);
    } else if (pattr.HasLineSpacing() && pattr.GetLineSpacing() > 0 && pattr.GetLineSpacing() != 10) {
        p.format.line_spacing = pattr.GetLineSpacing() * 24;
        p.format.line_multiple = true;
    }
    // A paragraph split in the editor leaves one of its halves with the stops but not
    // the property: the kinds come from the nearest paragraph that has them.
    if (properties.HasProperty(kTabsProperty))
        tab_kinds = properties.GetPropertyString(kTabsProperty);
    else if (tab_kinds.empty() && pattr.HasTabs() && !looked_ahead) {
        tab_kinds = kinds_ahead();
        looked_ahead = true;
    }
    if (pattr.HasTabs())
        p.format.tabs = tabs_from(pattr.GetTabs(), tab_kinds);
    // In a table row the tab characters are the ends of the cells (its tabs are tab objects).
    const std::shared_ptr<const RowModel> model = is_table_row(para) ? row_model(para) : nullptr;
    if (model) {
        p.format.row = model->row();
        p.format.align = Align::Left; // each cell has its own, the row its own
    }
    p.format.rtl = properties.HasProperty(kRightToLeftProperty) && properties.GetPropertyBool(kRightToLeftProperty);
    const bool row = !p.format.row.cells.empty();
    const char32_t cell_end = row ? kCellEnd : U'\t';
    p.end_format = editor_char_format(pattr);
    const long start = para.GetRange().GetStart();
    // (a paragraph's objects mostly take a few attributes by turns: each is combined and
    // read once, the last few kept, the one met last looked at first)
    constexpr size_t kKeptFormats = 8;
    std::vector<std::pair<const wxRichTextAttr*, CharFormat>> read_formats;
    for (wxRichTextObjectList::compatibility_iterator child = para.GetChildren().GetFirst(); child;
         child = child->GetNext()) {
        const wxRichTextObject* object = child->GetData();
        const long at = object->GetRange().GetStart() - start;
        const wxRichTextAttr& attributes = object->GetAttributes();
        auto read = std::find_if(read_formats.rbegin(), read_formats.rend(),
                                 [&attributes](const auto& kept) { return *kept.first == attributes; });
        if (read == read_formats.rend()) {
            if (read_formats.size() >= kKeptFormats)
                read_formats.erase(read_formats.begin());
            read_formats.emplace_back(&attributes, editor_char_format(para.GetCombinedAttributes(attributes)));
            read = read_formats.rbegin();
        }
        const CharFormat& object_format = read->second;
        if (const auto* image = dynamic_cast<const wxRichTextImage*>(object)) {
            Run run;
            run.is_picture = true;
            run.format = object_format;
            if (picture_from_object(*image, run.picture)) {
                p.runs.push_back(std::move(run));
                if (positions)
                    positions->push_back(at);
            }
            continue;
        }
        const auto* text = dynamic_cast<const wxRichTextPlainText*>(object);
        const bool tab_field = is_tab_field(*object);
        wxString hidden;
        const bool hidden_field = hidden_field_text(*object, hidden);
        if (!text && !tab_field && !hidden_field)
            continue;
        Run run;
        run.format = object_format;
        // Only the hidden objects are hidden: text typed beside them takes their
        // attributes but shows.
        run.format.hidden = hidden_field;
        if (!hidden_field)
            p.end_format = run.format;
        if (tab_field)
            run.text.assign(1, U'\t');
        else if (row && cell_paragraph_started(*object))
            run.text = kCellParagraphEnd;
        else
            for (wxUniChar c : hidden_field ? hidden : text->GetText())
                run.text += c == wxRichTextLineBreakChar ? U'\n'
                            : c == '\t' && !hidden_field ? cell_end
                                                         : char32_t(c.GetValue());
        if (run.text.empty())
            continue;
        if (positions)
            for (size_t i = 0; i < run.text.size(); ++i)
                positions->push_back(tab_field || hidden_field ? at : at + long(i));
        if (!p.runs.empty() && !p.runs.back().is_picture && p.runs.back().format == run.format)
            p.runs.back().text += run.text;
        else
            p.runs.push_back(std::move(run));
    }
    if (properties.HasProperty(kHiddenMarkProperty) && properties.GetPropertyBool(kHiddenMarkProperty))
        p.end_format.hidden = true;
    if (row)
        follow_paragraph_ends(p, model->paragraph_starts());
    return p;
}

} // namespace

Document document_from_buffer(const wxRichTextBuffer& buffer)
{
    Document doc;
    doc.default_tab = editor_default_tab(buffer);
    wxString tab_kinds;
    bool looked_ahead = false;
    for (wxRichTextObjectList::compatibility_iterator node = buffer.GetChildren().GetFirst(); node;
         node = node->GetNext()) {
        const auto* para = dynamic_cast<const wxRichTextParagraph*>(node->GetData());
        if (para)
            doc.paragraphs.push_back(paragraph_of(
                *para, [node] { return next_tab_kinds(node); }, tab_kinds, looked_ahead, nullptr));
    }
    // The editor always holds one paragraph: an empty text is no paragraph at all.
    if (doc.paragraphs.size() == 1 && doc.paragraphs[0].runs.empty() && doc.paragraphs[0].end_format == CharFormat{} &&
        doc.paragraphs[0].format == ParaFormat{})
        doc.paragraphs.clear();
    return doc;
}

Document paragraph_document(const wxRichTextParagraph& paragraph, std::vector<long>& positions)
{
    Document doc;
    positions.clear();
    if (const wxRichTextBuffer* buffer = paragraph.GetBuffer())
        doc.default_tab = editor_default_tab(*buffer);
    const auto kinds_ahead = [&paragraph] {
        const auto* parent = dynamic_cast<const wxRichTextCompositeObject*>(paragraph.GetParent());
        return parent ? next_tab_kinds(parent->GetChildren().Find(const_cast<wxRichTextParagraph*>(&paragraph)))
                      : wxString();
    };
    wxString tab_kinds;
    bool looked_ahead = false;
    doc.paragraphs.push_back(paragraph_of(paragraph, kinds_ahead, tab_kinds, looked_ahead, &positions));
    return doc;
}

bool shows_bullet(const wxRichTextAttr& attr)
{
    return attr.HasBulletStyle() && attr.GetBulletStyle() != wxTEXT_ATTR_BULLET_STYLE_NONE &&
           (attr.GetBulletStyle() & wxTEXT_ATTR_BULLET_STYLE_CONTINUATION) == 0;
}

bool carry_paragraph_format(wxRichTextParagraph& first, wxRichTextParagraph& second)
{
    bool changed = false;
    for (const wxString& name :
         {kRightToLeftProperty, kLineSpacingProperty, kLineMultipleProperty, kTabsProperty, kSpacingProperty}) {
        wxRichTextProperties& a = first.GetProperties();
        wxRichTextProperties& b = second.GetProperties();
        if (a.HasProperty(name) == b.HasProperty(name))
            continue;
        if (a.HasProperty(name))
            b.SetProperty(a[size_t(a.Find(name))]);
        else
            a.SetProperty(b[size_t(b.Find(name))]);
        changed = true;
    }
    return changed;
}

bool continue_label(wxRichTextParagraph& item, const wxRichTextParagraph& before)
{
    if (item.GetProperties().HasProperty(kLabelProperty) || !before.GetProperties().HasProperty(kLabelProperty))
        return false;
    const std::vector<Run> label = label_of(before, before.GetCombinedAttributes());
    const wxRichTextAttr attr = item.GetAttributes();
    if (label.empty() || !shows_label(attr))
        return false;
    set_label(item, next_label(label), label_align_of(before));
    return true;
}

} // namespace richtext
