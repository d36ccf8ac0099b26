/*
 * Drives the Manage Custom Questions dialog over the custom chapter's own question vector, reached
 * through the app state's open database. A position into that vector picks the question shown. A
 * delete, or an accepted add or edit, ends with SaveAndRewind, which stores the custom questions
 * and returns to index 0, then ShowCurrent, which refreshes the labels, the panel and the button
 * states. Add and edit go through a modal EditCustomQuestionDialog. Delete removes the question
 * from the chapter and from the test, then drops the chapter's reference.
 */
#include "quizmint/ui/dialogs/manage_custom_questions_dialog.h"

#include "quizmint/app/app_state.h"
#include "quizmint/app/database/question_database.h"
#include "quizmint/app/questions/custom_question.h"
#include "quizmint/app/testdoc/test_document.h"
#include "quizmint/ui/dialogs/custom_question_panel.h"
#include "quizmint/ui/dialogs/edit_custom_question_dialog.h"

#include <algorithm>
#include <wx/button.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

namespace Quizmint {

namespace {

// Null when there is no app state or its database is not open, so callers treat a closed database
// the same as no database.
QuestionDatabase* open_question_database()
{
    AppState* state = GetAppState();
    if (state == nullptr || !state->GetDatabase()->IsOpen())
        return nullptr;
    return state->GetDatabase();
}

Chapter* custom_chapter()
{
    QuestionDatabase* database = open_question_database();
    return database != nullptr ? database->GetCustomChapter() : nullptr;
}

} // namespace

wxBEGIN_EVENT_TABLE(ManageCustomQuestionsDialog, wxDialog)
    EVT_BUTTON(ManageCustomQuestionsDialog::ID_NEXT, ManageCustomQuestionsDialog::OnNext)
    EVT_BUTTON(ManageCustomQuestionsDialog::ID_PREVIOUS, ManageCustomQuestionsDialog::OnPrevious)
    EVT_BUTTON(ManageCustomQuestionsDialog::ID_ADD, ManageCustomQuestionsDialog::OnAdd)
    EVT_BUTTON(ManageCustomQuestionsDialog::ID_EDIT, ManageCustomQuestionsDialog::OnEdit)
    EVT_BUTTON(ManageCustomQuestionsDialog::ID_DELETE, ManageCustomQuestionsDialog::OnDelete)
    EVT_BUTTON(ManageCustomQuestionsDialog::ID_CLOSE, ManageCustomQuestionsDialog::OnClose)
wxEND_EVENT_TABLE()

ManageCustomQuestionsDialog::ManageCustomQuestionsDialog(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, "Manage Custom Questions", wxDefaultPosition, wxDefaultSize,
               wxCAPTION | wxRESIZE_BORDER)
{
    // m_list stays null when there is no open database or no custom chapter. Every use of the list
    // is guarded either by a null check or by GetCurrent returning non-null.
    if (Chapter* chapter = custom_chapter())
        m_list = &chapter->GetQuestions();

    auto* top = new wxBoxSizer(wxVERTICAL);

    auto* instructions = new wxStaticBoxSizer(wxVERTICAL, this, "Instructions");
    instructions->Add(new wxStaticText(instructions->GetStaticBox(), wxID_ANY,
                                       "Here you can add, delete, view and change custom questions to the current "
                                       "question database. "),
                      0, wxEXPAND | wxALL, kBorder);
    top->Add(instructions, 0, wxEXPAND | wxALL, kBorder);

    m_panel = new CustomQuestionPanel(this);
    top->Add(m_panel, 1, wxEXPAND | wxALL, kBorder);

    auto* details = new wxStaticBoxSizer(wxVERTICAL, this, "Details");
    wxWindow* detailsBox = details->GetStaticBox();
    auto* grid = new wxFlexGridSizer(2, 4, 20);
    wxFont bold = GetFont();
    bold.MakeBold();
    auto add_row = [&](const wxString& label) {
        grid->Add(new wxStaticText(detailsBox, wxID_ANY, label));
        auto* value = new wxStaticText(detailsBox, wxID_ANY, wxString(), wxDefaultPosition, wxSize(200, -1));
        value->SetFont(bold);
        grid->Add(value);
        return value;
    };
    m_marksValue = add_row("Marks:");
    m_chapterValue = add_row("Chapter:");
    details->Add(grid, 0, wxALL, kBorder);
    top->Add(details, 0, wxEXPAND | wxALL, kBorder);

    auto* actions = new wxStaticBoxSizer(wxHORIZONTAL, this, "Actions");
    wxWindow* box = actions->GetStaticBox();
    auto add_button = [&](int id, const wxString& label) {
        auto* button = new wxButton(box, id, label);
        actions->Add(button, 0, wxALL, kBorder);
        return button;
    };
    m_previous = add_button(ID_PREVIOUS, "<- Prev");
    m_next = add_button(ID_NEXT, "Next ->");
    m_edit = add_button(ID_EDIT, "Edit...");
    m_add = add_button(ID_ADD, "Add...");
    m_delete = add_button(ID_DELETE, "Delete");
    m_import = add_button(ID_IMPORT, "Import...");
    m_export = add_button(ID_EXPORT, "Export...");
    m_import->Hide();
    m_export->Hide();
    actions->AddStretchSpacer();
    m_close = add_button(ID_CLOSE, "Close");
    m_close->SetDefault();
    top->Add(actions, 0, wxEXPAND | wxALL, kBorder);

    // Adding needs the chapter's list; without one the button stays disabled.
    m_add->Enable(m_list != nullptr);
    SetSizerAndFit(top);
    Centre(wxBOTH);
    SetHelpText("custom.htm");

    // Runs at construction as well, so the custom questions are stored once on opening as well as
    // after every change.
    SaveAndRewind();
    ShowCurrent();
}

ManageCustomQuestionsDialog::~ManageCustomQuestionsDialog()
{
    m_panel->SetQuestion(nullptr);
}

Question* ManageCustomQuestionsDialog::GetCurrent() const
{
    // An empty list gives null, since position 0 then equals its size.
    if (m_list == nullptr || m_position >= m_list->size())
        return nullptr;
    return (*m_list)[m_position];
}

void ManageCustomQuestionsDialog::SaveAndRewind()
{
    // Rewinds even when nothing can be saved, so the position is 0 after every call.
    m_position = 0;
    QuestionDatabase* database = open_question_database();
    if (database == nullptr || m_list == nullptr)
        return;
    wxString error;
    // A failed save is reported, but the change already made in memory stays and the dialog
    // carries on.
    if (!database->SaveCustomQuestions(&error))
        wxMessageBox(wxString::Format("Your custom questions could not be saved.\n\n%s", error), "Error",
                     wxOK | wxICON_ERROR | wxCENTRE, this);
}

void ManageCustomQuestionsDialog::ShowCurrent()
{
    Question* current = GetCurrent();
    m_edit->Enable(current != nullptr);
    m_delete->Enable(current != nullptr);
    if (current != nullptr) {
        // Every question listed here comes from the custom chapter, so that chapter's title is
        // shown for all of them.
        m_marksValue->SetLabel(wxString::Format("%i", current->GetMarks()));
        Chapter* chapter = custom_chapter();
        m_chapterValue->SetLabel(chapter != nullptr ? chapter->GetTitle() : wxString());
    } else {
        m_marksValue->SetLabel(wxString());
        m_chapterValue->SetLabel(wxString());
    }
    m_panel->SetQuestion(current);
    // With n questions, Next is enabled at positions 0 to n-2 and Previous at 1 to n-1; with no
    // questions both are off.
    m_next->Enable(current != nullptr && m_position + 1 < m_list->size());
    m_previous->Enable(current != nullptr && m_position > 0);
}

void ManageCustomQuestionsDialog::OnNext(wxCommandEvent&)
{
    // Re-checks the bounds the buttons already enforce, so an event arriving at either end does
    // not step past it.
    if (GetCurrent() != nullptr && m_position + 1 < m_list->size())
        ++m_position;
    ShowCurrent();
}

void ManageCustomQuestionsDialog::OnPrevious(wxCommandEvent&)
{
    if (GetCurrent() != nullptr && m_position > 0)
        --m_position;
    ShowCurrent();
}

void ManageCustomQuestionsDialog::OnAdd(wxCommandEvent&)
{
    QuestionDatabase* database = open_question_database();
    if (database == nullptr || m_list == nullptr)
        return;
    CustomQuestion* question = CreateCustomQuestion(database);
    int result;
    {
        // The dialog lives in its own scope so that it is destroyed, releasing its working copy,
        // before the list is saved and redrawn.
        EditCustomQuestionDialog dialog(this, true, question);
        result = dialog.ShowModal();
    }
    // On cancel, the question was never put in the chapter, so the reference from
    // CreateCustomQuestion is released. On accept, the edit dialog has appended the question to
    // the chapter, which keeps that reference.
    if (result != EditCustomQuestionDialog::kAccepted) {
        question->Release();
        return;
    }
    SaveAndRewind();
    ShowCurrent();
}

void ManageCustomQuestionsDialog::OnEdit(wxCommandEvent&)
{
    // dynamic_cast gives null for a list entry of another type, and then nothing happens.
    auto* question = dynamic_cast<CustomQuestion*>(GetCurrent());
    if (question == nullptr)
        return;
    int result;
    {
        EditCustomQuestionDialog dialog(this, false, question);
        result = dialog.ShowModal();
    }
    // A cancelled edit changed only the edit dialog's working copy, so there is nothing to save.
    if (result != EditCustomQuestionDialog::kAccepted)
        return;
    SaveAndRewind();
    ShowCurrent();
}

bool ManageCustomQuestionsDialog::ConfirmDelete(Question* question)
{
    AppState* state = GetAppState();
    wxString message = "Delete this custom question? It cannot be brought back.";
    // The extra warning appears only when the question is in the current test.
    if (state != nullptr && state->GetTest().Contains(question))
        message += "\n\nThe question is in the test and will be removed from the test as well.";
    return wxMessageBox(message, "Delete Custom Question", wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION | wxCENTRE,
                        this) == wxYES;
}

void ManageCustomQuestionsDialog::OnDelete(wxCommandEvent&)
{
    Question* question = GetCurrent();
    if (question == nullptr || !ConfirmDelete(question))
        return;
    // The panel lets go of the question before its reference is released.
    m_panel->SetQuestion(nullptr);
    // m_position is in range here, because GetCurrent returned non-null for it.
    m_list->erase(m_list->begin() + static_cast<std::ptrdiff_t>(m_position));
    if (AppState* state = GetAppState()) {
        TestDocument& test = state->GetTest();
        // The question is removed from the test before the chapter's reference is dropped below.
        if (test.Contains(question))
            test.RemoveQuestion(question, true);
    }
    question->Release(); // the chapter's reference
    SaveAndRewind();
    ShowCurrent();
}

void ManageCustomQuestionsDialog::OnClose(wxCommandEvent&)
{
    // Ends the modal loop with kClosed (4); every change was already saved when it was made.
    EndModal(kClosed);
}

} // namespace Quizmint
