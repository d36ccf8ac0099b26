// The main window's Test Header and Preferences commands: each opens its dialog over the
// main window, and what was confirmed there reaches the test and the question browser;
// Cancel changes nothing.
#include "quizmint/app/app_state.h"
#include "quizmint/app/testdoc/test_document.h"
#include "quizmint/ui/command_ids.h"
#include "quizmint/ui/header_edit_dialog.h"
#include "quizmint/ui/prefs_dialog.h"
#include "quizmint/ui/question_display.h"
#include "quizmint/ui/question_panel.h"
#include "quizmint/ui/rtf_ctrl.h"
#include "ui_fixtures.h"

#include <functional>
#include <wx/choice.h>
#include <wx/richtext/richtextctrl.h>
#include <wx/spinctrl.h>

using namespace Quizmint;

namespace {

// Runs a script inside the modal loop of the header or preferences dialog.
class DialogCommandHook : public uitest::DialogScript {
public:
    // Script for the header dialog; it gets the live dialog, so it can type into its controls and
    // then close it with one of the helpers below.
    std::function<void(HeaderEditDialog&)> header;
    std::function<void(PrefsDialog&)> prefs;
    // Recorded on each Enter so a test can check which window the command used as the dialog's
    // parent; it stays null if no dialog was shown.
    wxWindow* parent = nullptr;

protected:
    // When a script of the matching kind is set, it is queued with CallAfter and wxID_NONE is
    // returned; otherwise the base class handles the dialog.
    int Enter(wxDialog* dialog) override
    {
        parent = dialog->GetParent();
        if (auto* d = dynamic_cast<HeaderEditDialog*>(dialog); d && header) {
            // CallAfter defers the script until the dialog's own event loop runs, so the controls
            // it touches already exist and EndModal has a modal loop to end.
            d->CallAfter([this, d] { header(*d); });
            return wxID_NONE;
        }
        if (auto* d = dynamic_cast<PrefsDialog*>(dialog); d && prefs) {
            d->CallAfter([this, d] { prefs(*d); });
            return wxID_NONE;
        }
        // Any other dialog, or one of these with no script set, falls through to the base
        // behaviour.
        return uitest::DialogScript::Enter(dialog);
    }
};

// Ends the dialog the way a click on `id` would, for a dialog that is already running modally.
void press_dialog_button(wxDialog& dialog, int id)
{
    // Cancel is ended directly with wxID_CANCEL, so none of the dialog's handlers see the values
    // the script typed.
    if (id == wxID_CANCEL) {
        dialog.EndModal(wxID_CANCEL);
        return;
    }
    // Any other id is sent as a button event from the button with that id, so the dialog's handler
    // for that button runs as on a real click.
    wxCommandEvent click(wxEVT_BUTTON, id);
    click.SetEventObject(dialog.FindWindow(id));
    dialog.GetEventHandler()->ProcessEvent(click);
}

// Selects `style` and then sends the wxEVT_CHOICE that a user's pick would send, because
// SetSelection made from code raises no event.
void choose_style(HeaderEditDialog& dialog, int style)
{
    dialog.GetStyleChoice()->SetSelection(style);
    wxCommandEvent event(wxEVT_CHOICE, dialog.GetStyleChoice()->GetId());
    event.SetInt(style);
    event.SetEventObject(dialog.GetStyleChoice());
    dialog.GetStyleChoice()->GetEventHandler()->ProcessEvent(event);
}

using DialogCommandsTest = uitest::MainWindowTest;

} // namespace

TEST_F(DialogCommandsTest, TestHeaderEditsTheTestsHeadersOverTheMainWindow)
{
    // Starts from a known state: an old RTF header, both style flags off, and the test unmodified,
    // so IsModified afterwards reflects only this command.
    TestDocument& test = State().GetTest();
    test.testHeader = "{\\rtf1 Old header\\par}";
    test.coverSheet = false;
    test.firstPageDifferent = false;
    test.SetModified(false);
    { // Cancel: nothing changes, typed text included.
        DialogCommandHook hook;
        hook.header = [](HeaderEditDialog& d) {
            // Typed text and a style change that Cancel must discard; the header keeps its old RTF
            // and coverSheet stays false.
            d.GetTestControl()->GetTextCtrl()->WriteText("typed ");
            choose_style(d, 1);
            press_dialog_button(d, wxID_CANCEL);
        };
        Command(ID_TEST_HEADER);
        EXPECT_EQ(hook.parent, frame);
        EXPECT_EQ(test.testHeader, "{\\rtf1 Old header\\par}");
        EXPECT_FALSE(test.coverSheet);
        EXPECT_FALSE(test.IsModified());
    }
    { // OK: the edited texts as RTF, the chosen style's flags, the headers rendered.
        DialogCommandHook hook;
        hook.header = [](HeaderEditDialog& d) {
            // The text is typed at the start, so the stored RTF must hold "9A Maths " directly
            // before the old "Old header".
            d.GetTestControl()->GetTextCtrl()->SetInsertionPoint(0);
            d.GetTestControl()->GetTextCtrl()->WriteText("9A Maths ");
            // Style 1 must set coverSheet and leave firstPageDifferent off, as the checks below
            // expect.
            choose_style(d, 1);
            d.GetFrontControl()->GetTextCtrl()->WriteText("Cover");
            press_dialog_button(d, wxID_OK);
        };
        Command(ID_TEST_HEADER);
        EXPECT_NE(test.testHeader.Find("9A Maths Old header"), wxNOT_FOUND) << test.testHeader;
        EXPECT_NE(test.frontHeader.Find("Cover"), wxNOT_FOUND) << test.frontHeader;
        EXPECT_TRUE(test.coverSheet);
        EXPECT_FALSE(test.firstPageDifferent);
        EXPECT_TRUE(test.IsModified());
        // Heights above 3 show that OK rendered both headers; they do not just store the text.
        EXPECT_GT(test.testHeaderHeight, 3);
        EXPECT_GT(test.frontHeaderHeight, 3);
    }
}

TEST_F(DialogCommandsTest, PreferencesReachTheQuestionBrowser)
{
    // Zoom is reset and applied first, so both the state and the display start at 1.0 before
    // either dialog runs.
    State().zoom = 1.0;
    Browser().ApplyZoom();
    {
        DialogCommandHook hook;
        hook.prefs = [](PrefsDialog& d) {
            // The spin value is a percentage: 150 becomes a zoom of 1.5 on OK, and Cancel leaves
            // 1.0.
            d.GetZoom()->SetValue(150);
            press_dialog_button(d, wxID_CANCEL);
        };
        Command(ID_PREFERENCES);
        EXPECT_EQ(hook.parent, frame);
        EXPECT_DOUBLE_EQ(State().zoom, 1.0);
        EXPECT_DOUBLE_EQ(Browser().GetQuestionDisplay()->GetZoom(), 1.0);
    }
    {
        DialogCommandHook hook;
        hook.prefs = [](PrefsDialog& d) {
            d.GetZoom()->SetValue(150);
            press_dialog_button(d, wxID_OK);
        };
        Command(ID_PREFERENCES);
        EXPECT_DOUBLE_EQ(State().zoom, 1.5);
        EXPECT_DOUBLE_EQ(Browser().GetQuestionDisplay()->GetZoom(), 1.5);
    }
}
