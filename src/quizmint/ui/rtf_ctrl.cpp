#include "quizmint/ui/rtf_ctrl.h"

#include "platform/clipboard/clipboard_formats.h"
#include "platform/emf/emf_reader.h"
#include "platform/graphics/image.h"
#include "platform/richtext/editor/cell_paragraph_commands.h"
#include "platform/richtext/editor/rich_text_buffer.h"
#include "platform/richtext/rich_text_layout.h"
#include "platform/richtext/rtf_reader.h"
#include "platform/richtext/editor/row_model.h"
#include "platform/richtext/rtf_writer.h"
#include "platform/richtext/editor/table_edits.h"
#include "quizmint/app/app_state.h"
#include "quizmint/ui/rtf_text_ctrl.h"

#include <cmath>
#include <wx/choice.h>
#include <wx/clipbrd.h>
#include <wx/combobox.h>
#include <wx/dataobj.h>
#include <wx/fontenum.h>
#include <wx/richtext/richtextctrl.h>
#include <wx/sizer.h>
#include <wx/toolbar.h>
#include <wx/wupdlock.h>

#include <algorithm>
#include <cwchar>
#include <limits>
#include <optional>

namespace Quizmint {

namespace {

enum ToolId {
    ID_CUT = 5031,
    ID_COPY = 5032,
    ID_PASTE = 5033,
    ID_BOLD = 5126,
    ID_ITALIC = 5127,
    ID_CENTER = 5128,
    ID_RIGHT = 5130,
    ID_LEFT = 5131,
    ID_UNDERLINE = 5132,
    ID_BULLETS = 5133,
    // Commands of keys alone, with no tool.
    ID_SUPERSCRIPT = 6010,
    ID_SUBSCRIPT = 6011,
};

// The command a key stands for: Ctrl+B, Ctrl+I and Ctrl+U for Bold, Italic and Underline,
// Ctrl+L, Ctrl+E and Ctrl+R for Left, Center and Right, Ctrl+Shift+= and Ctrl+= for
// superscript and subscript; 0 for any other key. The = key may come as + when shifted,
// and on keyboards with a + key of its own that key stands for it, shifted or not.
int tool_of_key(const wxKeyEvent& event)
{
    const int key = event.GetKeyCode();
    if (key == '=' || key == '+') {
        if (event.GetModifiers() == (wxMOD_CONTROL | wxMOD_SHIFT))
            return ID_SUPERSCRIPT;
        return event.GetModifiers() == wxMOD_CONTROL ? ID_SUBSCRIPT : 0;
    }
    if (event.GetModifiers() != wxMOD_CONTROL)
        return 0;
    switch (event.GetKeyCode()) {
    case 'B': return ID_BOLD;
    case 'I': return ID_ITALIC;
    case 'U': return ID_UNDERLINE;
    case 'L': return ID_LEFT;
    case 'E': return ID_CENTER;
    case 'R': return ID_RIGHT;
    default: return 0;
    }
}

// The longest face name the editor takes; longer names are applied as an empty name.
constexpr size_t kMaxFaceName = 31;
constexpr long kMaxPoints = 1638;

wxBitmap rtf_tool_image(const char* name)
{
    if (const AppState* state = GetAppState())
        return state->GetImage(name);
    wxBitmap blank(16, 16);
    return blank;
}

// Pasted rows stand as paragraphs of their own. Text holding rows ends its last paragraph.
// Pasted so, the first pasted paragraph takes the place (and the format) of the paragraph's
// part before the position, and the part after it follows the pasted text: rows go before
// a paragraph they are pasted at the start or end of, and into a paragraph's middle after
// an empty paragraph in the paragraph's format.
void keep_pasted_rows(richtext::Document& doc, bool& partial, long& at, const wxRichTextParagraphLayoutBox& target)
{
    partial = false;
    const wxRichTextParagraph* paragraph = target.GetParagraphAtPosition(at);
    if (doc.paragraphs.empty() || doc.paragraphs.front().format.row.cells.empty() || !paragraph ||
        at == paragraph->GetRange().GetStart())
        return;
    if (at == paragraph->GetRange().GetEnd() && at < target.GetOwnRange().GetEnd()) {
        ++at;
        return;
    }
    richtext::Paragraph lead;
    lead.format = richtext::editor_paragraph_format(*paragraph);
    lead.end_format = doc.paragraphs.front().end_format;
    doc.paragraphs.insert(doc.paragraphs.begin(), lead);
}

// Plain text as a cell's text in the format given: its lines are line breaks in the cell.
richtext::Document text_for_cell(const wxString& text, const richtext::CharFormat& format)
{
    richtext::Run run;
    run.format = format;
    for (wxUniChar c : text)
        run.text += char32_t(c.GetValue());
    richtext::Paragraph cell;
    cell.end_format = format;
    cell.runs.push_back(std::move(run));
    richtext::Document doc;
    doc.paragraphs.push_back(std::move(cell));
    return doc;
}

} // namespace

RTFCtrl::RTFCtrl(wxWindow* parent, bool toolbar)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER, "panel")
{
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    if (toolbar) {
        BuildToolBar();
        sizer->Add(m_toolbar, 0, wxEXPAND | wxBOTTOM, 4);
    }
    m_text = new RTFTextCtrl(this);
    sizer->Add(m_text, 1, wxEXPAND);
    // A size change only marks the text for layout at the next paint. The editor's own
    // scheme for long texts lays out every paragraph not laid out yet at each size change,
    // and all of them again two seconds later.
    m_text->SetDelayedLayoutThreshold(std::numeric_limits<long>::max());
    // The editor's keys for the clipboard go the same way as the tools.
    m_text->Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { Copy(); }, wxID_COPY);
    m_text->Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { Cut(); }, wxID_CUT);
    m_text->Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { Paste(); }, wxID_PASTE);
    // The formatting tools' keys run the tools' commands.
    if (m_toolbar)
        m_text->Bind(wxEVT_KEY_DOWN, [this](wxKeyEvent& event) {
            const int tool = tool_of_key(event);
            if (tool == 0) {
                event.Skip();
                return;
            }
            wxCommandEvent command(wxEVT_TOOL, tool);
            command.SetEventObject(m_toolbar);
            ProcessWindowEvent(command);
        });
    sizer->SetItemMinSize(m_text, 50, 50);
    SetSizer(sizer);
    // At the size its parts ask for until its parent sizes it: laid out smaller, the toolbar
    // would be squeezed below its buttons' height, and the toolkit complains when it first
    // shows them so.
    sizer->Fit(this);
}

void RTFCtrl::BuildToolBar()
{
    m_toolbar = new wxToolBar(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTB_HORIZONTAL | wxNO_BORDER,
                              "toolbar");
    m_toolbar->SetToolBitmapSize(wxSize(16, 16));
    struct Tool {
        int id;
        const char* label;
        const char* image;
    };
    static const Tool tools[] = {
        {ID_CUT, "Cut", "edit-cut"},
        {ID_COPY, "Copy", "edit-copy"},
        {ID_PASTE, "Paste", "edit-paste"},
        {ID_PASTE_AS_PICTURE, "Paste as picture", "drawing"},
        {0, nullptr, nullptr},
        {ID_BOLD, "Bold", "bold"},
        {ID_ITALIC, "Italic", "italic"},
        {ID_UNDERLINE, "Underline", "underline"},
        {ID_LEFT, "Left", "left"},
        {ID_CENTER, "Center", "center"},
        {ID_RIGHT, "Right", "right"},
        {ID_BULLETS, "Bullets", "bullets"},
    };
    for (const Tool& tool : tools) {
        if (!tool.label) {
            m_toolbar->AddSeparator();
            continue;
        }
        m_toolbar->AddTool(tool.id, tool.label, rtf_tool_image(tool.image), tool.label, wxITEM_NORMAL);
        Bind(wxEVT_TOOL, &RTFCtrl::OnCommand, this, tool.id);
    }
    for (const int keyed : {ID_SUPERSCRIPT, ID_SUBSCRIPT})
        Bind(wxEVT_TOOL, &RTFCtrl::OnCommand, this, keyed);

    m_faceChoice = new wxChoice(m_toolbar, ID_FONT_FACE, wxDefaultPosition, wxSize(200, -1), 0, nullptr, 0,
                                wxDefaultValidator, "choice");
    {
        wxWindowUpdateLocker frozen(m_faceChoice);
        wxArrayString faces = wxFontEnumerator::GetFacenames();
        faces.Sort();
        m_faceChoice->Append(faces);
    }
    m_toolbar->AddControl(m_faceChoice);
    // fontconfig answers for "Times New Roman" even where no font of that name is listed.
    if (!m_faceChoice->SetStringSelection("Times New Roman")) {
        m_faceChoice->Insert("Times New Roman", 0);
        m_faceChoice->SetSelection(0);
    }

    static const char* const sizes[] = {"7",  "8",  "9",  "10", "11", "12", "14",
                                        "16", "18", "24", "28", "32", "48", "72"};
    wxArrayString sizeItems;
    for (const char* size : sizes)
        sizeItems.Add(size);
    m_sizeBox = new wxComboBox(m_toolbar, ID_FONT_SIZE, wxEmptyString, wxDefaultPosition, wxDefaultSize, sizeItems, 0,
                               wxDefaultValidator, "comboBox");
    m_toolbar->AddControl(m_sizeBox);
    m_sizeBox->SetStringSelection("12");
    m_toolbar->Realize();

    m_faceChoice->Bind(wxEVT_CHOICE, &RTFCtrl::OnFontChoice, this);
    m_sizeBox->Bind(wxEVT_TEXT, &RTFCtrl::OnFontSize, this);
    m_sizeBox->Bind(wxEVT_COMBOBOX, &RTFCtrl::OnFontSize, this);
}

void RTFCtrl::SetRTF(const wxString& rtf)
{
    m_setRtf = rtf;
    // The text is laid out when it is first painted, at the editor's final size: laid out
    // here (or on thawing), a long text would be laid out again for each size the dialog
    // passes through while it is built, and for hidden pages that are never shown.
    richtext::load_rtf_into_buffer(rtf, m_text->GetBuffer());
    m_text->SetSelection(0, 0);
    m_text->SetInsertionPoint(0);
    m_text->GetCommandProcessor()->ClearCommands();
    m_text->Refresh();
    m_text->DiscardEdits();
}

richtext::Document RTFCtrl::CurrentDocument() const
{
    if (!m_text->IsModified())
        return richtext::read_rtf(m_setRtf);
    return richtext::document_from_buffer(m_text->GetBuffer());
}

wxString RTFCtrl::GetRTF() const
{
    if (!m_text->IsModified())
        return m_setRtf;
    return wxString::FromAscii(richtext::write_rtf(richtext::document_from_buffer(m_text->GetBuffer())).c_str());
}

std::unique_ptr<gfx::Metafile> RTFCtrl::RenderToMetafile(double widthMm, double* heightMm) const
{
    return richtext::render_to_picture(CurrentDocument(), widthMm, heightMm);
}

std::vector<uint8_t> RTFCtrl::RenderToEnhancedMetafile(double widthMm, double* heightMm) const
{
    return richtext::render_to_emf(CurrentDocument(), widthMm, heightMm);
}

bool RTFCtrl::Paste()
{
    // Rich text first, then a picture, then plain text: the richest form the clipboard
    // offers. The toolkit's own format (between two editors of this program) only comes
    // from the system clipboard.
    platform::ClipboardSource& clipboard = platform::GetClipboard();
    if (platform::IsSystemClipboard() && OffersOwnFormat(clipboard))
        return PasteOwnFormat();
    std::optional<std::string> rtf = platform::read_clipboard_rtf(clipboard);
    std::optional<wxImage> image;
    std::optional<wxString> text;
    if (!rtf)
        image = platform::read_clipboard_image(clipboard);
    if (!rtf && !image)
        text = platform::read_clipboard_text(clipboard);
    if (!rtf && !image && !text)
        return platform::IsSystemClipboard() && PasteOwnFormat();

    // Table rows stay rows: nothing goes in after a row's last cell, nor where the keys
    // could not delete the selection; what goes into a cell is the cell's text.
    wxRichTextParagraphLayoutBox* target = m_text->GetFocusObject();
    const bool selected = m_text->HasSelection();
    if ((selected && !m_text->CanDeleteRange(*target, m_text->GetSelectionRange())) ||
        !m_text->CanInsertContent(*target,
                                  selected ? m_text->GetSelectionRange().GetStart() : m_text->GetInsertionPoint()))
        return false;
    m_text->BeginBatchUndo("Paste");
    long position = m_text->GetCaretPosition();
    m_text->DeleteSelectedContent(&position);
    // Buffer positions are one past the caret's.
    long at = position + 1;
    const bool intoCell = richtext::row_at(*target, at) != nullptr;
    const auto insert = [&](const richtext::Document& doc, bool partial) {
        wxRichTextBuffer pasted;
        richtext::load_into_buffer(doc, pasted);
        pasted.SetPartialParagraph(partial);
        target->InsertParagraphsWithUndo(&m_text->GetBuffer(), at, pasted, m_text, 0);
    };
    if (text) {
        text->Replace("\r\n", "\n");
        text->Replace("\r", "\n");
    }
    if (text && intoCell) {
        wxRichTextAttr style;
        m_text->GetStyle(at, style);
        insert(text_for_cell(*text, richtext::editor_char_format(style)), true);
    } else if (rtf) {
        richtext::Document doc = richtext::read_rtf_bytes(*rtf);
        // Text that ends inside a paragraph joins the paragraph it is pasted into; a table
        // ends with its last row, no empty line after it.
        const bool table = richtext::ends_with_table(doc);
        bool partial = !table && !EndsWithParagraph(*rtf);
        if (intoCell) {
            doc = richtext::as_cell_text(doc, !partial && !table);
            partial = true;
        } else if (richtext::has_rows(doc)) {
            keep_pasted_rows(doc, partial, at, *target);
        }
        insert(doc, partial);
    } else if (image) {
        wxRichTextImageBlock block;
        block.MakeImageBlockDefaultQuality(*image, wxBITMAP_TYPE_PNG);
        target->InsertImageWithUndo(&m_text->GetBuffer(), at, block, m_text, 0, wxRichTextAttr());
    } else {
        target->InsertTextWithUndo(&m_text->GetBuffer(), at, *text, m_text,
                                   wxRICHTEXT_INSERT_WITH_PREVIOUS_PARAGRAPH_STYLE);
    }
    m_text->EndBatchUndo();
    m_text->SetModified(true);
    m_text->LayoutContent();
    m_text->Refresh();
    return true;
}

bool RTFCtrl::EndsWithParagraph(const std::string& rtf)
{
    size_t end = rtf.find_last_not_of(std::string(" \t\r\n}\0", 7));
    if (end == std::string::npos || end < 3)
        return false;
    const size_t start = end - 3;
    return rtf.compare(start, 4, "\\par") == 0 && (start == 0 || rtf[start - 1] != '\\');
}

bool RTFCtrl::Copy()
{
    if (!m_text->HasSelection())
        return false;
    // The internal range ends at the last selected character; the public one ends one past
    // it and would take the next character (a space, a paragraph's end) along.
    wxRichTextParagraphLayoutBox& box = *m_text->GetFocusObject();
    const wxRichTextRange selected = m_text->GetInternalSelectionRange();
    wxRichTextBuffer fragment;
    box.CopyFragment(selected, fragment);
    // A copy from inside a row starts at the cell and cell paragraph the selection starts in.
    std::optional<richtext::RowModel::Place> start;
    if (const wxRichTextParagraph* row = richtext::row_at(box, selected.GetStart()))
        start = richtext::row_model(*row)->place_at(selected.GetStart());
    std::string rtf = richtext::write_rtf(richtext::copied_document(fragment, start));
    // A selection that ends inside a paragraph does not take the paragraph's end along (a
    // row's text ends with the row: the ends of its cells' paragraphs stay).
    const size_t last = rtf.rfind("\\par\r\n");
    if (fragment.GetPartialParagraph() && last != std::string::npos &&
        rtf.find_first_not_of("}\r\n", last + 6) == std::string::npos)
        rtf.erase(last, 6);
    // A clipboard of memory standing in for the system's takes the copy instead.
    if (!platform::IsSystemClipboard()) {
        const std::string text = m_text->GetStringSelection().utf8_string();
        return platform::GetClipboard().Replace(
            {{"text/rtf", std::vector<uint8_t>(rtf.begin(), rtf.end())},
             {"text/plain;charset=utf-8", std::vector<uint8_t>(text.begin(), text.end())}});
    }
    if (!wxTheClipboard->Open())
        return false;
    auto* both = new wxDataObjectComposite();
    auto* rich = new wxCustomDataObject(wxDataFormat("text/rtf"));
    rich->SetData(rtf.size(), rtf.data());
    both->Add(rich, true);
    both->Add(new wxTextDataObject(m_text->GetStringSelection()));
    const bool copied = wxTheClipboard->SetData(both);
    wxTheClipboard->Close();
    return copied;
}

void RTFCtrl::Cut()
{
    if (m_text->IsEditable() && m_text->CanDeleteSelection() && Copy()) {
        m_text->DeleteSelection();
        m_text->SetModified(true);
    }
}

bool RTFCtrl::OffersOwnFormat(platform::ClipboardSource& clipboard)
{
    const std::string own = wxString(wxRichTextBufferDataObject::GetRichTextBufferFormatId()).ToStdString();
    const std::vector<std::string> formats = clipboard.GetFormats();
    return std::find(formats.begin(), formats.end(), own) != formats.end();
}

bool RTFCtrl::PasteOwnFormat()
{
    // Text copied from an editor of this program keeps everything the editor knows.
    if (!m_text->CanPaste())
        return false;
    const long before = m_text->GetLastPosition();
    m_text->Paste();
    if (m_text->GetLastPosition() == before)
        return false;
    m_text->SetModified(true);
    return true;
}

bool RTFCtrl::PasteAsPicture()
{
    // A metafile on the clipboard goes in as it is, the picture the header prints; a
    // bitmap is taken as a picture too.
    richtext::Run picture;
    picture.is_picture = true;
    if (std::optional<std::vector<uint8_t>> emf = platform::read_clipboard_metafile(platform::GetClipboard())) {
        const std::optional<gfx::EmfHeader> header = gfx::parse_emf_header(emf->data(), emf->size());
        if (!header)
            return false;
        constexpr double kTwipsPerMm = 1440.0 / 25.4;
        picture.picture.kind = richtext::Picture::Kind::Emf;
        picture.picture.picw = int(std::lround(header->frame_width_mm() * 100));
        picture.picture.pich = int(std::lround(header->frame_height_mm() * 100));
        picture.picture.goal_w = int(std::lround(header->frame_width_mm() * kTwipsPerMm));
        picture.picture.goal_h = int(std::lround(header->frame_height_mm() * kTwipsPerMm));
        picture.picture.data = std::move(*emf);
    }
    // Read through the clipboard layer, as Paste does, so that the same clipboard (the
    // system's or one put in its place) serves both.
    wxImage image;
    if (picture.picture.data.empty())
        if (std::optional<wxImage> offered = platform::read_clipboard_image(platform::GetClipboard()))
            image = std::move(*offered);
    if (picture.picture.data.empty() && !image.IsOk())
        return false;
    // The picture goes after the last character; the text stays as it was.
    const wxRichTextRange selection = m_text->GetSelectionRange();
    m_text->SelectNone();
    m_text->SetInsertionPointEnd();
    if (image.IsOk()) {
        m_text->WriteImage(image, wxBITMAP_TYPE_PNG);
    } else {
        richtext::Document document;
        document.paragraphs.emplace_back().runs.push_back(std::move(picture));
        wxRichTextBuffer pasted;
        richtext::load_into_buffer(document, pasted);
        pasted.SetPartialParagraph(true);
        // Buffer positions are one past the caret's.
        m_text->GetFocusObject()->InsertParagraphsWithUndo(&m_text->GetBuffer(), m_text->GetCaretPosition() + 1, pasted,
                                                           m_text, 0);
    }
    if (selection.GetStart() != selection.GetEnd() && selection.GetStart() >= 0)
        m_text->SetSelection(selection.GetStart(), selection.GetEnd());
    m_text->SetModified(true);
    m_text->LayoutContent();
    m_text->Refresh();
    return true;
}

void RTFCtrl::OnCommand(wxCommandEvent& event)
{
    switch (event.GetId()) {
    case ID_CUT: Cut(); break;
    case ID_COPY: Copy(); break;
    case ID_PASTE: Paste(); break;
    case ID_PASTE_AS_PICTURE: PasteAsPicture(); break;
    // Uniform over the selection: flipped; mixed: set.
    case ID_BOLD: m_text->ApplyBoldToSelection(); break;
    case ID_ITALIC: m_text->ApplyItalicToSelection(); break;
    case ID_UNDERLINE: m_text->ApplyUnderlineToSelection(); break;
    case ID_SUPERSCRIPT: ToggleScript(wxTEXT_ATTR_EFFECT_SUPERSCRIPT); break;
    case ID_SUBSCRIPT: ToggleScript(wxTEXT_ATTR_EFFECT_SUBSCRIPT); break;
    case ID_LEFT: ApplyAlignment(wxTEXT_ALIGNMENT_LEFT); break;
    case ID_CENTER: ApplyAlignment(wxTEXT_ALIGNMENT_CENTRE); break;
    case ID_RIGHT: ApplyAlignment(wxTEXT_ALIGNMENT_RIGHT); break;
    case ID_BULLETS: ToggleBullets(); break;
    default: return;
    }
    m_text->SetModified(true);
    m_text->SetFocus();
}

wxRichTextRange RTFCtrl::CommandRange() const
{
    return m_text->HasSelection() ? m_text->GetSelectionRange()
                                  : wxRichTextRange(m_text->GetInsertionPoint(), m_text->GetInsertionPoint());
}

std::vector<wxRichTextParagraph*> RTFCtrl::ParagraphsOf(const wxRichTextRange& range) const
{
    // A selection's end is past its last character: the paragraph that starts there is not
    // selected. A caret is in the paragraph it stands in.
    const long last = range.GetEnd() > range.GetStart() ? range.GetEnd() - 1 : range.GetStart();
    std::vector<wxRichTextParagraph*> paragraphs;
    for (wxRichTextObjectList::compatibility_iterator node = m_text->GetBuffer().GetChildren().GetFirst(); node;
         node = node->GetNext()) {
        auto* para = dynamic_cast<wxRichTextParagraph*>(node->GetData());
        if (para && para->GetRange().GetStart() <= last && range.GetStart() <= para->GetRange().GetEnd())
            paragraphs.push_back(para);
    }
    return paragraphs;
}

void RTFCtrl::ApplyParagraphCommand(const wxRichTextAttr& attr,
                                    const std::function<void(richtext::CellParagraph&)>& inCell)
{
    const wxRichTextRange range = CommandRange();
    const std::vector<wxRichTextParagraph*> paragraphs = ParagraphsOf(range);
    const int flags = wxRICHTEXT_SETSTYLE_WITH_UNDO | wxRICHTEXT_SETSTYLE_PARAGRAPHS_ONLY;
    if (std::none_of(paragraphs.begin(), paragraphs.end(),
                     [](const wxRichTextParagraph* p) { return richtext::is_table_row(*p); })) {
        m_text->SetStyleEx(range.GetStart() == range.GetEnd() ? wxRichTextRange(range.GetStart(), range.GetStart() + 1)
                                                              : range,
                           attr, flags);
        return;
    }
    // A row's own format is its place between the margins: the command goes to the paragraphs
    // of its cells, the paragraphs outside rows take it as they would alone.
    m_text->BeginBatchUndo(_("Change Style"));
    for (const wxRichTextParagraph* para : paragraphs)
        if (!richtext::is_table_row(*para))
            m_text->SetStyleEx(para->GetRange(), attr, flags);
    richtext::change_cell_paragraphs(*m_text->GetFocusObject(), range, inCell);
    m_text->EndBatchUndo();
    m_text->Refresh();
}

void RTFCtrl::ApplyAlignment(wxTextAttrAlignment alignment)
{
    wxRichTextAttr attr;
    attr.SetAlignment(alignment);
    const richtext::Align align = alignment == wxTEXT_ALIGNMENT_CENTRE  ? richtext::Align::Center
                                  : alignment == wxTEXT_ALIGNMENT_RIGHT ? richtext::Align::Right
                                                                        : richtext::Align::Left;
    ApplyParagraphCommand(attr, [align](richtext::CellParagraph& p) { p.format.align = align; });
}

void RTFCtrl::ToggleBullets()
{
    const wxRichTextRange range = CommandRange();
    // Every paragraph the selection touches, in a row each of its cells' paragraphs.
    bool all = true;
    bool any = false;
    for (const wxRichTextParagraph* para : ParagraphsOf(range)) {
        if (richtext::is_table_row(*para)) {
            for (const richtext::CellParagraph& p :
                 richtext::cell_paragraphs_at(*para, richtext::cell_paragraphs_in(*para, range))) {
                any = true;
                all = all && p.format.bullet;
            }
            continue;
        }
        any = true;
        all = all && richtext::shows_bullet(para->GetAttributes());
    }
    if (!any)
        return;
    wxRichTextAttr attr;
    if (all) {
        attr.SetBulletStyle(wxTEXT_ATTR_BULLET_STYLE_NONE);
        attr.SetLeftIndent(0, 0);
    } else {
        attr.SetBulletStyle(wxTEXT_ATTR_BULLET_STYLE_STANDARD);
        attr.SetBulletName("standard/circle");
        const int left = int(richtext::kBulletLeftTwips / richtext::kTwipsPerMm * 10 + 0.5);
        const int hang = int(richtext::kBulletHangTwips / richtext::kTwipsPerMm * 10 + 0.5);
        attr.SetLeftIndent(left - hang, hang);
    }
    ApplyParagraphCommand(attr, [all](richtext::CellParagraph& p) {
        p.format.bullet = !all;
        p.label.clear();
        p.format.left_indent = all ? 0 : richtext::kBulletLeftTwips;
        p.format.first_indent = all ? 0 : -richtext::kBulletHangTwips;
    });
}

void RTFCtrl::OnFontChoice(wxCommandEvent&)
{
    wxString face = m_faceChoice->GetStringSelection();
    if (face.length() > kMaxFaceName)
        face.clear();
    wxRichTextAttr attr;
    attr.SetFontFaceName(face);
    ApplyCharacterStyle(attr);
}

void RTFCtrl::OnFontSize(wxCommandEvent&)
{
    // Read as wcstol reads it: leading blanks and a sign, digits up to the first other
    // character. A size below one point is no size: the text keeps its own.
    const wxString text = m_sizeBox->GetValue();
    const long points = std::wcstol(text.wc_str(), nullptr, 10);
    if (points < 1)
        return;
    wxRichTextAttr attr;
    attr.SetFontPointSize(int(std::min(points, kMaxPoints)));
    ApplyCharacterStyle(attr);
}

void RTFCtrl::ToggleScript(int effect)
{
    // As Bold: uniform over the selection (or in the format typed next), taken off; else
    // set, the other script taken off with it. (The toolkit's own test of the format typed
    // next answers whether the effect is known, not whether it is on.)
    const bool on = m_text->HasSelection() ? m_text->DoesSelectionHaveTextEffectFlag(effect)
                                           : (m_text->GetDefaultStyleEx().GetTextEffects() & effect) != 0;
    wxRichTextAttr attr;
    attr.SetFlags(wxTEXT_ATTR_EFFECTS);
    attr.SetTextEffectFlags(wxTEXT_ATTR_EFFECT_SUPERSCRIPT | wxTEXT_ATTR_EFFECT_SUBSCRIPT);
    attr.SetTextEffects(on ? 0 : effect);
    ApplyCharacterStyle(attr);
}

void RTFCtrl::ApplyCharacterStyle(const wxRichTextAttr& attr)
{
    // On the selection, or for what is typed next at the caret.
    if (m_text->HasSelection()) {
        m_text->SetStyleEx(m_text->GetSelectionRange(), attr,
                           wxRICHTEXT_SETSTYLE_WITH_UNDO | wxRICHTEXT_SETSTYLE_CHARACTERS_ONLY);
    } else {
        wxRichTextAttr current = m_text->GetDefaultStyleEx();
        current.Apply(attr);
        m_text->SetAndShowDefaultStyle(current);
    }
    m_text->SetModified(true);
}

} // namespace Quizmint
