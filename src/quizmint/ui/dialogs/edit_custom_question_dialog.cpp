/*
 * Builds the add/edit dialog around a clone of the question. The clone is what the panel shows and
 * what each paste replaces, while the target question stays untouched until OnAccept. OnAccept
 * empties the panel and moves both pictures from the clone into the target. It copies the marks
 * only if the box starts with a number and, when adding, appends the target to the database's
 * custom chapter. The destructor detaches the panel and releases the clone's reference; the target
 * is never released here.
 */
#include "quizmint/ui/dialogs/edit_custom_question_dialog.h"

#include "quizmint/app/database/leading_number.h"
#include "quizmint/app/database/question_database.h"
#include "quizmint/app/questions/custom_question.h"
#include "quizmint/ui/dialogs/clipboard_metafile.h"
#include "quizmint/ui/dialogs/custom_question_panel.h"

#include <wx/button.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace Quizmint {

namespace {

// Wrap width, in pixels, of the instruction text at the top of the dialog.
constexpr int kInstructionsWidth = 600;

const char* const kInstructions =
    "Create your question and worked solution in any application capable of copying to the clipboard, for example, "
    "Microsoft Word. Retrieve the question and solution from the clipboard below and fill in the required "
    "information relating to the question in the text boxes below. The question and solution will be added to the "
    "current question database.";

// A number at the start of the text (after blanks and one sign)?
bool starts_with_number(const wxString& text)
{
    // Skips only spaces and tabs, then at most one sign. For example "  -3 marks" reaches '3' at
    // index 3 and passes, while "abc", an empty box or a lone "-" fail.
    size_t i = 0;
    while (i < text.length() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    if (i < text.length() && (text[i] == '+' || text[i] == '-'))
        ++i;
    return i < text.length() && text[i] >= '0' && text[i] <= '9';
}

} // namespace

wxBEGIN_EVENT_TABLE(EditCustomQuestionDialog, wxDialog)
    EVT_BUTTON(EditCustomQuestionDialog::ID_PASTE_QUESTION, EditCustomQuestionDialog::OnPaste)
    EVT_BUTTON(EditCustomQuestionDialog::ID_PASTE_SOLUTION, EditCustomQuestionDialog::OnPaste)
    EVT_BUTTON(EditCustomQuestionDialog::ID_ACCEPT, EditCustomQuestionDialog::OnAccept)
wxEND_EVENT_TABLE()

EditCustomQuestionDialog::EditCustomQuestionDialog(wxWindow* parent, bool add, CustomQuestion* question)
    : wxDialog(parent, wxID_ANY, add ? "Add Custom Question" : "Edit Custom Question", wxDefaultPosition, wxDefaultSize,
               wxCAPTION | wxRESIZE_BORDER),
      m_target(question),
      m_copy(static_cast<CustomQuestion*>(question->Clone())),
      m_add(add)
{
    // The working copy starts with the question's own pictures, read from the store if
    // they are not in memory, so that accepting without a paste keeps them. A new
    // question has nothing in the store: its copy does not look there.
    if (add)
        m_copy->SetFileNames(wxString(), wxString());
    else
        m_copy->Load();

    auto* top = new wxBoxSizer(wxVERTICAL);

    auto* instructions = new wxStaticBoxSizer(wxVERTICAL, this, "Instructions");
    auto* text = new wxStaticText(instructions->GetStaticBox(), wxID_ANY, kInstructions);
    text->Wrap(kInstructionsWidth);
    instructions->Add(text, 0, wxEXPAND | wxALL, kBorder);
    top->Add(instructions, 0, wxEXPAND | wxALL, kBorder);

    m_panel = new CustomQuestionPanel(this);
    top->Add(m_panel, 1, wxEXPAND | wxALL, kBorder);

    auto* details = new wxStaticBoxSizer(wxVERTICAL, this, "Details");
    auto* grid = new wxFlexGridSizer(2, 4, 20);
    grid->Add(new wxStaticText(details->GetStaticBox(), wxID_ANY, "Marks:"), 0, wxALIGN_CENTER_VERTICAL);
    // When editing, the box starts with the question's current marks; a new question starts at 1.
    m_marks = new wxTextCtrl(details->GetStaticBox(), wxID_ANY,
                             add ? wxString("1") : wxString::Format("%i", question->GetMarks()));
    grid->Add(m_marks, 0);
    details->Add(grid, 0, wxALL, kBorder);
    top->Add(details, 0, wxEXPAND | wxALL, kBorder);

    auto* actions = new wxStaticBoxSizer(wxHORIZONTAL, this, "Actions");
    wxWindow* box = actions->GetStaticBox();
    actions->Add(new wxButton(box, ID_PASTE_QUESTION, "Paste question"), 0, wxALL, kBorder);
    actions->Add(new wxButton(box, ID_PASTE_SOLUTION, "Paste solution"), 0, wxALL, kBorder);
    actions->AddStretchSpacer();
    actions->Add(new wxButton(box, ID_ACCEPT, add ? "Add question" : "Update question"), 0, wxALL, kBorder);
    actions->Add(new wxButton(box, wxID_CANCEL, "Cancel"), 0, wxALL, kBorder);
    top->Add(actions, 0, wxEXPAND | wxALL, kBorder);

    // The panel shows the working copy, not the target, so pasted pictures appear without touching
    // the question until accept.
    m_panel->SetQuestion(m_copy);
    SetSizerAndFit(top);
    Centre(wxBOTH);
    SetHelpText("custom.htm");
}

EditCustomQuestionDialog::~EditCustomQuestionDialog()
{
    // The panel is emptied before the copy's reference is released, so no display is left showing
    // the copy once that reference goes.
    m_panel->SetQuestion(nullptr);
    m_copy->Release();
}

void EditCustomQuestionDialog::OnPaste(wxCommandEvent& event)
{
    // Both paste buttons share this handler. The button id picks part 1 (solution) or part 0
    // (question), and the part picks the layout width, 65 mm or 120 mm.
    const int part = event.GetId() == ID_PASTE_SOLUTION ? 1 : 0;
    std::unique_ptr<Metafile> picture = MetafileFromClipboard(this, part == 0 ? kQuestionWidthMm : kSolutionWidthMm);
    // On failure the working copy keeps whatever picture that part had before.
    if (!picture) {
        wxMessageBox("Current clipboard can't be converted to Windows Enhanced Metafile.", "Message", wxOK | wxCENTRE,
                     this);
        return;
    }
    // Replaces only this part's picture in the copy; the target question is untouched until
    // accept.
    m_copy->SetMetafile(std::move(picture), part);
    m_panel->SetQuestion(m_copy);
    Layout();
    Refresh();
}

void EditCustomQuestionDialog::OnAccept(wxCommandEvent&)
{
    // The panel is emptied first because TakeMetafile moves the pictures out of the copy that the
    // panel is showing.
    m_panel->SetQuestion(nullptr);
    // Both parts are moved, including parts that were never pasted. For an edit, those carry
    // across the pictures the copy loaded in the constructor.
    for (int part = 0; part < 2; ++part)
        m_target->SetMetafile(m_copy->TakeMetafile(part), part);
    // A box without a number leaves the marks as they were (an empty box would otherwise
    // give the question no marks at all).
    const wxString marks = m_marks->GetValue();
    if (starts_with_number(marks))
        m_target->SetMarks(LeadingInt(marks));
    if (m_add) {
        // With no database or no custom chapter, the new question is not listed anywhere, yet the
        // dialog still ends as accepted.
        QuestionDatabase* database = m_target->GetDatabase();
        // The reference the new question was made with becomes the chapter's.
        if (Chapter* chapter = database != nullptr ? database->GetCustomChapter() : nullptr)
            chapter->GetQuestions().push_back(m_target);
    }
    // The caller tells acceptance from Cancel's wxID_CANCEL by this value, 4.
    EndModal(kAccepted);
}

} // namespace Quizmint
