// Printing's windows: the page setup dialog's transfers (paper entries, margins as text,
// also under a comma locale), "What to print?", the printout's page range, and the integer
// validator on a real text control.

#include "platform/print_to_file.h"
#include "quizmint/app/app_state.h"
#include "quizmint/app/testdoc/test_document.h"
#include "quizmint/ui/int_validator.h"
#include "quizmint/ui/file_folders.h"
#include "quizmint/ui/printing/print_command.h"
#include "quizmint/ui/printing/page_setup_dialog.h"
#include "quizmint/ui/printing/printout.h"
#include "quizmint/ui/printing/what_to_print_dialog.h"
#include "app/testdoc_fixtures.h"
#include "test_environment.h"

#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <wx/app.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/cmndata.h>
#include <wx/frame.h>
#include <wx/gtk/print.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/paper.h>
#include <wx/stattext.h>
#include <wx/stopwatch.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <clocale>
#include <filesystem>

using namespace Quizmint;

namespace {

class ScopedNumericLocale {
public:
    explicit ScopedNumericLocale(const char* name)
    {
        m_previous = std::setlocale(LC_NUMERIC, nullptr);
        active = std::setlocale(LC_NUMERIC, name) != nullptr;
    }
    ~ScopedNumericLocale() { std::setlocale(LC_NUMERIC, m_previous.c_str()); }
    bool active = false;

private:
    std::string m_previous;
};

// `bottom` is typed as the bottom margin and read as 17.5.
void page_setup_round_trip(const char* bottom)
{
    // A real parent frame is made on the stack; locals unwind in reverse order, so the dialog is
    // destroyed before its parent.
    wxFrame parent(nullptr, wxID_ANY, "parent");
    PageSetupDialog dialog(&parent);
    EXPECT_EQ(dialog.GetTitle(), "Page Setup");
    // Before any transfer the top field shows "0", so the checks after TransferToControls prove
    // that the values came from the document.
    EXPECT_EQ(dialog.GetTopText()->GetValue(), "0");
    wxPrintData printData;
    // Legal is neither A4 nor Letter, so the paper choice gains a third entry for it and selects
    // it (index 2), as the assertions below check.
    printData.SetPaperId(wxPAPER_LEGAL);
    TestDocument test;
    test.topMargin = 25.4;
    test.bottomMargin = 20;
    test.coverSheetTop = 12.345;
    dialog.TransferToControls(printData, test);
    wxChoice* paper = dialog.GetPaperChoice();
    ASSERT_EQ(paper->GetCount(), 3u);
    EXPECT_EQ(paper->GetString(0), "A4 sheet, 210 x 297 mm");
    EXPECT_EQ(paper->GetString(1), "Letter, 8 1/2 x 11 in");
    EXPECT_EQ(paper->GetSelection(), 2);
    EXPECT_EQ(dialog.GetTopText()->GetValue(), "25.4");
    EXPECT_EQ(dialog.GetBottomText()->GetValue(), "20");
    // The cover sheet top of 12.345 is shown as "12.3", one decimal, while typed text is read back
    // with all its digits below.
    EXPECT_EQ(dialog.GetCoverTopText()->GetValue(), "12.3");

    // A4 chosen, margins typed: digits after a point are all kept.
    paper->SetSelection(0);
    dialog.GetTopText()->SetValue("15");
    dialog.GetBottomText()->SetValue(bottom);
    // Typing "12.345" back checks that reading is not limited to the precision the field showed.
    dialog.GetCoverTopText()->SetValue("12.345");
    // The document starts unmodified, so the IsModified check after the transfer proves that
    // TransferFromControls marks it changed.
    ASSERT_FALSE(test.IsModified());
    // With selection 0 the paper id becomes A4, and each parsed margin replaces the document's;
    // bottom arrives as "17.5" or "17,5", depending on the caller.
    dialog.TransferFromControls(printData, test);
    EXPECT_EQ(printData.GetPaperId(), wxPAPER_A4);
    EXPECT_DOUBLE_EQ(test.topMargin, 15);
    EXPECT_DOUBLE_EQ(test.bottomMargin, 17.5);
    EXPECT_DOUBLE_EQ(test.coverSheetTop, 12.345);
    EXPECT_TRUE(test.IsModified());
    // Text that is no number, whole, is not taken: the previous margins stay.
    dialog.GetTopText()->SetValue("15abc");
    dialog.GetBottomText()->SetValue("abc");
    // Neither field parses, so top stays 15 and bottom stays 17.5 from the previous transfer.
    dialog.TransferFromControls(printData, test);
    EXPECT_DOUBLE_EQ(test.topMargin, 15);
    EXPECT_DOUBLE_EQ(test.bottomMargin, 17.5);

    // A fresh print data (no paper): two entries, A4 selected.
    dialog.TransferToControls(wxPrintData(), test);
    // A default wxPrintData has no paper id set, so the choice drops the third entry rather than
    // showing an empty one, and falls back to A4.
    EXPECT_EQ(paper->GetCount(), 2u);
    EXPECT_EQ(paper->GetSelection(), 0);
}

TEST(PageSetupDialog, TransfersPaperAndMargins)
{
    // A point as the separator, under the numeric locale the test process already has.
    page_setup_round_trip("17.5");
}

TEST(PageSetupDialog, TransfersTheSameUnderACommaLocale)
{
    // Only the German UTF-8 name is tried; where it is missing, the test skips rather than fails.
    ScopedNumericLocale comma("de_DE.UTF-8");
    if (!comma.active)
        GTEST_SKIP() << "no comma locale installed";
    // A comma is typed, so the dialog must read margins with the locale's separator while the
    // expected stored values stay the same.
    page_setup_round_trip("17,5");
}

// OK with margins the test would not take as typed: the dialog stays, each field shows the
// value taken and the note says what happened and why; OK again takes what is shown.
// OK pressed as a click sends it: the dialog's own handler decides whether it closes.
void press_ok(wxDialog& dialog)
{
    // Sends the button event straight to the OK button's handler instead of a simulated click, so
    // no pointer or window manager is involved.
    wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
    ok.SetEventObject(dialog.FindWindow(wxID_OK));
    // ProcessEvent runs synchronously: when it returns, the dialog has either ended its modal loop
    // or stayed open with its note shown.
    dialog.FindWindow(wxID_OK)->GetEventHandler()->ProcessEvent(ok);
}

// The note the dialog shows, on one line (it is wrapped to the dialog); empty when hidden.
std::string shown_note(PageSetupDialog& dialog)
{
    // A hidden note counts as empty even if its label still holds text from an earlier press.
    std::string note = dialog.GetNote()->IsShown() ? dialog.GetNote()->GetLabel().utf8_string() : "";
    // Line breaks from wrapping become spaces, so the substring checks match whole sentences
    // whatever the dialog's width.
    std::replace(note.begin(), note.end(), '\n', ' ');
    return note;
}

TEST(PageSetupDialog, MarginsNotKeptAsTypedAreShownBeforeTheDialogCloses)
{
    wxFrame parent(nullptr, wxID_ANY, "parent");
    parent.Show();
    PageSetupDialog dialog(&parent);
    wxPrintData printData;
    printData.SetPaperId(wxPAPER_A4);
    TestDocument test;
    test.topMargin = 12.5;
    dialog.TransferToControls(printData, test);
    bool stayed = false;
    std::string shown[3];
    std::string note;
    // CallAfter queues the edits to run once ShowModal's event loop has started; run before
    // ShowModal, they would find the dialog not yet modal.
    dialog.CallAfter([&] {
        dialog.GetTopText()->SetValue("-5");
        dialog.GetBottomText()->SetValue("0");
        dialog.GetCoverTopText()->SetValue("400");
        press_ok(dialog);
        // Captured right after the first OK: true means the dialog refused to close because values
        // were changed.
        stayed = dialog.IsModal();
        shown[0] = dialog.GetTopText()->GetValue().utf8_string();
        shown[1] = dialog.GetBottomText()->GetValue().utf8_string();
        shown[2] = dialog.GetCoverTopText()->GetValue().utf8_string();
        note = shown_note(dialog);
        // The second OK accepts the adjusted values; the guard avoids sending an event to a dialog
        // that already closed.
        if (dialog.IsModal())
            press_ok(dialog);
    });
    // ShowModal blocks until the queued lambda's second OK ends it with wxID_OK; a dialog that
    // never closes hangs the test here.
    ASSERT_EQ(dialog.ShowModal(), wxID_OK);
    EXPECT_TRUE(stayed);
    // The fields now show the clamped values: -5 raised to 0, 0 raised to the 5 mm the page number
    // needs, and 400 lowered to 287 on A4's 297 mm height.
    EXPECT_EQ(shown[0], "0");
    EXPECT_EQ(shown[1], "5");
    EXPECT_EQ(shown[2], "287");
    EXPECT_NE(note.find("All pages top: set to 0 mm instead of -5: a margin cannot be below 0."), std::string::npos)
        << note;
    EXPECT_NE(note.find("All pages bottom: set to 5 mm instead of 0: the page number needs 5 mm"), std::string::npos)
        << note;
    EXPECT_NE(note.find("Cover sheet top: set to 287 mm instead of 400"), std::string::npos) << note;
    // Every change here is a clamp to a bound, so no line may report a previous value as kept.
    EXPECT_EQ(note.find("kept"), std::string::npos) << note;
    // With the dialog closed, reading the controls again stores exactly the shown, clamped values.
    dialog.TransferFromControls(printData, test);
    EXPECT_DOUBLE_EQ(test.topMargin, 0);
    EXPECT_DOUBLE_EQ(test.bottomMargin, 5);
    EXPECT_DOUBLE_EQ(test.coverSheetTop, 287);
}

// A bottom margin that leaves the cover sheet's header only part of its room: the note says
// so before the dialog closes, and OK again takes the margin.
TEST(PageSetupDialog, MarginsThatCutTheCoverSheetsHeaderSaySoBeforeTheDialogCloses)
{
    wxFrame parent(nullptr, wxID_ANY, "parent");
    parent.Show();
    PageSetupDialog dialog(&parent);
    wxPrintData printData;
    printData.SetPaperId(wxPAPER_A4);
    TestDocument test;
    test.coverSheet = true;
    test.frontHeaderHeight = 100; // twenty lines of 5 mm
    // Cut points every 5 mm, from 5 to 100, give the header twenty places where it can be cut.
    for (int line = 1; line <= 20; ++line)
        test.frontHeaderCuts.push_back(line * 5.0);
    dialog.TransferToControls(printData, test);
    bool stayed = false;
    std::string note, shown;
    dialog.CallAfter([&] {
        // A 200 mm bottom margin on A4 leaves room for only 70 mm of the 100 mm cover header, as
        // the expected note below says.
        dialog.GetBottomText()->SetValue("200");
        press_ok(dialog);
        stayed = dialog.IsModal();
        shown = dialog.GetBottomText()->GetValue().utf8_string();
        note = shown_note(dialog);
        if (dialog.IsModal())
            press_ok(dialog);
    });
    ASSERT_EQ(dialog.ShowModal(), wxID_OK);
    EXPECT_TRUE(stayed);
    // The margin is not clamped: the cut header is reported, but the typed value still stands.
    EXPECT_EQ(shown, "200");
    EXPECT_NE(note.find("Cover sheet header: cut to its top 70 mm of 100 mm"), std::string::npos) << note;
    EXPECT_NE(note.find("OK takes the values shown."), std::string::npos) << note;
    dialog.TransferFromControls(printData, test);
    EXPECT_DOUBLE_EQ(test.bottomMargin, 200);
}

TEST(WhatToPrint, BothBoxesStartTicked)
{
    wxFrame parent(nullptr, wxID_ANY, "parent");
    WhatToPrintDialog dialog(&parent);
    EXPECT_TRUE(dialog.GetTestPaper());
    EXPECT_TRUE(dialog.GetAnswerSheet());
    EXPECT_EQ(dialog.GetTestPaperBox()->GetLabel(), "Test Paper");
    EXPECT_EQ(dialog.GetAnswerSheetBox()->GetLabel(), "Answer Sheet");
    // The getter reads the box's current tick at once; no OK is needed.
    dialog.GetTestPaperBox()->SetValue(false);
    EXPECT_FALSE(dialog.GetTestPaper());
}

TEST(Printout, PageRangeFollowsTheSelection)
{
    TestDocument test;
    tdtest::use_round_geometry(test);
    for (int i = 0; i < 5; ++i) {
        tdtest::FakeSpec spec;
        spec.height = 50; // four on page 1, one on page 2; one answer page
        test.AddQuestion(new tdtest::FakeQuestion("q" + std::to_string(i), spec), -1, false);
    }
    ASSERT_EQ(test.GetTestPageCount(), 2);
    ASSERT_EQ(test.GetAnswerPageCount(), 1);
    Printout printout(test, "Sample");
    EXPECT_EQ(printout.GetTitle(), "Quizmint - Sample");
    int minPage = 0, maxPage = 0, from = 0, to = 0;
    printout.GetPageInfo(&minPage, &maxPage, &from, &to);
    // Pages run from 1 to 3 (two test pages and one answer page), and the default range covers
    // them all.
    EXPECT_EQ(std::vector<int>({minPage, maxPage, from, to}), std::vector<int>({1, 3, 1, 3}));
    EXPECT_TRUE(printout.HasPage(3));
    EXPECT_FALSE(printout.HasPage(4));
    printout.printTestPaper = false;
    printout.GetPageInfo(&minPage, &maxPage, &from, &to);
    // With the test paper off, only the answer page remains, so the maximum drops to 1.
    EXPECT_EQ(maxPage, 1);
    printout.printAnswerSheet = false;
    // With both parts off, the job has no pages and HasPage(1) is false.
    EXPECT_EQ(printout.GetJobPageCount(), 0);
    EXPECT_FALSE(printout.HasPage(1));

    // The paper of the job (as the print dialog left it) sets the page geometry before the
    // pages are counted.
    printout.SetPageSizeMM(215, 279);
    // OnPreparePrinting reads the size set above and writes the matching paper's exact size into
    // the document: 215 x 279 maps to Letter, 215.9 x 279.4.
    printout.OnPreparePrinting();
    EXPECT_DOUBLE_EQ(test.pageWidth, 215.9);
    EXPECT_DOUBLE_EQ(test.pageHeight, 279.4);
    printout.SetPageSizeMM(210, 297);
    // 210 x 297 maps back to A4 and restores a height of 297.
    printout.OnPreparePrinting();
    EXPECT_DOUBLE_EQ(test.pageHeight, 297);
    test.ClearQuestions();
}

TEST(IntValidatorControl, TransfersAndFiltersTypedCharacters)
{
    wxFrame frame(nullptr, wxID_ANY, "frame");
    // The control is named "marks" because the validator's messages name the control by its window
    // name, as checked below.
    auto* text = new wxTextCtrl(&frame, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator,
                                "marks");
    int value = 42;
    text->SetValidator(wxIntValidator(wxINTVAL_RANGE, &value, 1, 99));
    // SetValidator stores a copy, so the object under test is the one the control owns, fetched
    // back from it.
    auto* validator = static_cast<wxIntValidator*>(text->GetValidator());
    ASSERT_TRUE(validator->CheckValidator());
    EXPECT_TRUE(validator->TransferToWindow());
    EXPECT_EQ(text->GetValue(), "42");
    // "17 apples" yields 17: transfer takes the leading number and ignores the rest.
    text->ChangeValue("17 apples");
    EXPECT_TRUE(validator->TransferFromWindow());
    EXPECT_EQ(value, 17);
    text->ChangeValue("");
    // Empty text transfers as 0 and still succeeds; the 1 to 99 range is applied only by Validate.
    EXPECT_TRUE(validator->TransferFromWindow());
    EXPECT_EQ(value, 0);
    text->ChangeValue("50");
    // 50 lies within 1 to 99, so Validate passes without a message box.
    EXPECT_TRUE(validator->Validate(&frame));
    // Refused texts: a message box over the parent, named after the control.
    struct Record : wxModalDialogHook {
        // Records each message box's text and title and returns wxID_OK without showing it, so
        // Validate's error boxes do not block the test.
        int Enter(wxDialog* dialog) override
        {
            if (auto* box = dynamic_cast<wxMessageDialog*>(dialog))
                shown.push_back(box->GetMessage().utf8_string() + " | " + box->GetTitle().utf8_string());
            return wxID_OK;
        }
        void Exit(wxDialog*) override {}
        std::vector<std::string> shown;
    } record;
    record.Register();
    text->ChangeValue("abc");
    EXPECT_FALSE(validator->Validate(&frame));
    text->ChangeValue("100");
    // 100 is one above the upper bound of 99, giving the range message rather than the numeric
    // one.
    EXPECT_FALSE(validator->Validate(&frame));
    // Unregistered before the check, so later dialogs in the process are shown normally.
    record.Unregister();
    EXPECT_EQ(record.shown,
              (std::vector<std::string>{"'marks' should be numeric. | Validation conflict",
                                        "'marks' should be in the range 1 to 99. | Validation conflict"}));
    text->Disable();
    text->ChangeValue("500"); // a disabled control is not checked
    EXPECT_TRUE(validator->Validate(&frame));
    text->Enable();

    // Typed characters: the validator sees them first; a refused one is consumed.
    auto typed = [&](int keyCode, wxChar unicode) {
        // A hand-made char event fed only to the validator: a refused key is left unskipped, and
        // an accepted one is skipped so the control would get it.
        wxKeyEvent event(wxEVT_CHAR);
        event.m_keyCode = keyCode;
        event.m_uniChar = unicode;
        event.SetEventObject(text);
        // Starting as not skipped means a skipped result can only come from the validator.
        event.Skip(false);
        validator->ProcessEventLocally(event);
        return event.GetSkipped(); // skipped on: the control gets it
    };
    text->ChangeValue("");
    // At position 0 of empty text, '7' is let through while '0' is refused.
    text->SetInsertionPoint(0);
    EXPECT_TRUE(typed('7', '7'));
    EXPECT_FALSE(typed('0', '0'));
    EXPECT_FALSE(typed('a', 'a'));
    EXPECT_FALSE(typed(0, 0x0416)); // a Cyrillic letter comes with key code 0
    EXPECT_FALSE(typed(0, 0x0663)); // an Arabic-Indic digit is no decimal digit here
    // Navigation and editing keys such as Left and Backspace pass through.
    EXPECT_TRUE(typed(WXK_LEFT, WXK_NONE));
    EXPECT_TRUE(typed(WXK_BACK, WXK_BACK));
}

TEST(PrintToFile, ProposesTheGivenFolderUntilTheSettingsNameAFile)
{
    auto setting = [](wxPrintData& data, const char* key) {
        // Converts to native data first, so the GTK print settings reflect the wx data; "(none)"
        // stands for a missing key or no GTK native data.
        data.ConvertToNative();
        auto* native = dynamic_cast<wxGtkPrintNativeData*>(data.GetNativeData());
        const gchar* value = native != nullptr ? gtk_print_settings_get(native->GetPrintConfig(), key) : nullptr;
        return std::string(value != nullptr ? value : "(none)");
    };
    wxPrintData data;
    ASSERT_TRUE(platform::SetPrintToFileFolder(data, "/home/teacher/My tests"));
    EXPECT_EQ(setting(data, GTK_PRINT_SETTINGS_OUTPUT_DIR), "/home/teacher/My tests");
    // A copy for the print dialog carries it.
    wxPrintDialogData dialogData(data);
    EXPECT_EQ(setting(dialogData.GetPrintData(), GTK_PRINT_SETTINGS_OUTPUT_DIR), "/home/teacher/My tests");
    // Once a file was chosen, that file is proposed again.
    ASSERT_TRUE(platform::SetPrintToFile(data, "/home/teacher/out.pdf"));
    // Once an output file is named, a later folder leaves the file's URI and the earlier folder as
    // they were.
    ASSERT_TRUE(platform::SetPrintToFileFolder(data, "/elsewhere"));
    EXPECT_EQ(setting(data, GTK_PRINT_SETTINGS_OUTPUT_URI), "file:///home/teacher/out.pdf");
    EXPECT_EQ(setting(data, GTK_PRINT_SETTINGS_OUTPUT_DIR), "/home/teacher/My tests");
}

// Through GTK's own dialog: the print command, Return in each dialog, "Print to File" with
// no file named yet. The working folder is the program folder; the file must not go there.
TEST(PrintToFile, ThePrintCommandWritesIntoTheSaveFolderNotTheWorkingFolder)
{
    namespace fs = std::filesystem;
    // The working folder is saved here and restored at the end, whatever the print run does to it.
    const fs::path saved = fs::current_path();
    const fs::path folder = qmtest::make_temp_dir("printfolder");
    // Clears remembered folders, so the save folder set below, not one recalled from an earlier
    // test, decides where printing goes.
    ForgetUsedFolders();
    // Installed as the global state that RunPrintCommand reads; the callback ignores any message
    // it is given.
    auto* state = new AppState((qmtest::binary_dir() / "data").string(), [](const wxString&) {});
    SetAppState(state);
    state->saveDir = wxString::FromUTF8(folder.string());
    TestDocument& test = state->GetTest();
    tdtest::FakeSpec spec;
    spec.height = 30;
    test.AddQuestion(new tdtest::FakeQuestion("q1", spec), -1, false);
    ASSERT_TRUE(platform::SetPrintToFile(*state->GetPrintData(), (folder / "unused.pdf").string()));
    state->GetPrintData()->ConvertToNative();
    auto* native = dynamic_cast<wxGtkPrintNativeData*>(state->GetPrintData()->GetNativeData());
    ASSERT_NE(native, nullptr);
    // Removing the output URI that SetPrintToFile wrote leaves the settings with no output file
    // named, the case under test.
    gtk_print_settings_unset(native->GetPrintConfig(), GTK_PRINT_SETTINGS_OUTPUT_URI);

    auto* frame = new wxFrame(nullptr, wxID_ANY, "main window", wxPoint(0, 0), wxSize(600, 400));
    frame->Show();
    const fs::path expected = folder / "output.pdf";
    // A file in the program folder is the wrong outcome; it is watched for, so the loop can stop
    // and the test can report it.
    const fs::path stray = fs::path(state->GetProgramDir().utf8_string()) / "output.pdf";
    wxUIActionSimulator simulator;
    int presses = 0;
    wxTimer keys;
    // Fires every 700 ms during RunPrintCommand's modal dialogs: it clicks OK in the What to Print
    // dialog and otherwise presses Return.
    keys.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        // Stops once either file exists, so no further keys reach later windows.
        if (fs::exists(expected) || fs::exists(stray)) {
            keys.Stop();
            return;
        }
        ++presses;
        for (wxWindow* window : wxTopLevelWindows)
            if (auto* what = dynamic_cast<WhatToPrintDialog*>(window); what != nullptr && what->IsShown())
                if (wxWindow* ok = what->FindWindow(wxID_OK)) {
                    const wxRect rect = ok->GetScreenRect();
                    simulator.MouseMove(rect.x + rect.width / 2, rect.y + rect.height / 2);
                    simulator.MouseClick();
                    return;
                }
        // From the 25th press on, Escape is sent instead, so a dialog that never prints is
        // cancelled and RunPrintCommand returns rather than hanging.
        simulator.Char(presses < 25 ? WXK_RETURN : WXK_ESCAPE);
    });
    keys.Start(700);
    RunPrintCommand(frame);
    keys.Stop();
    // Allows about a second (50 x 20 ms) for the file to appear after the command returns,
    // processing events meanwhile.
    for (int i = 0; i < 50 && !fs::exists(expected) && !fs::exists(stray); ++i) {
        wxTheApp->Yield(true);
        wxMilliSleep(20);
    }
    const bool strayed = fs::exists(stray);
    // A stray file is removed, so it does not remain in the program folder for later runs.
    if (strayed)
        fs::remove(stray);
    EXPECT_TRUE(fs::exists(expected)) << "after " << presses << " key presses";
    EXPECT_FALSE(strayed) << "written into the program folder";

    // Destroy only schedules deletion; the Yield lets it happen before the app state is torn down.
    frame->Destroy();
    wxTheApp->Yield(true);
    test.ClearQuestions();
    SetAppState(nullptr);
    delete state;
    fs::current_path(saved);
}

TEST(IntValidatorControl, RealKeysARefusedKeyLeavesTheSelectedTextAlone)
{
    auto pump = [](int ms) {
        // Processes events for at least the given milliseconds, so real key events reach the
        // control before it is read.
        wxStopWatch watch;
        while (watch.Time() < ms) {
            wxTheApp->Yield(true);
            wxMilliSleep(5);
        }
    };
    auto* frame = new wxFrame(nullptr, wxID_ANY, "marks", wxPoint(40, 40), wxSize(300, 120));
    auto* text = new wxTextCtrl(frame, wxID_ANY, "42");
    // No bound variable: only the filtering of typed keys matters here.
    text->SetValidator(wxIntValidator(wxINTVAL_RANGE, nullptr, 1, 99));
    frame->Show();
    frame->Raise();
    pump(200);
    wxUIActionSimulator sim;
    const wxRect area = text->GetScreenRect();
    sim.MouseMove(area.x + area.width / 2, area.y + area.height / 2);
    text->SetFocus();
    pump(100);
    // Without focus the simulated keys would go to another window, so the test skips.
    if (wxWindow::FindFocus() != text) {
        frame->Destroy();
        GTEST_SKIP() << "the display gives no keyboard focus";
    }
    // In turn, with the whole text selected first where asked.
    struct Case {
        bool selectAll;
        int key, modifiers;
        const char* value;
    };
    // With "42" selected, refused keys leave it whole, while '7' replaces it; '0' then gives "70",
    // '5' leaves "70", Backspace on the selection empties it, and '9' gives "9".
    const Case cases[] = {
        {true, 'A', wxMOD_NONE, "42"},  {true, 'A', wxMOD_SHIFT, "42"}, {true, '0', wxMOD_NONE, "42"},
        {true, '-', wxMOD_NONE, "42"},  {true, ' ', wxMOD_NONE, "42"},  {true, '7', wxMOD_NONE, "7"},
        {false, '0', wxMOD_NONE, "70"}, {false, '5', wxMOD_NONE, "70"}, {true, WXK_BACK, wxMOD_NONE, ""},
        {false, '9', wxMOD_NONE, "9"},
    };
    for (const Case& c : cases) {
        if (c.selectAll)
            text->SelectAll();
        // Each key goes through the real input path, then events are pumped for 60 ms before the
        // text is compared.
        sim.Char(c.key, c.modifiers);
        pump(60);
        EXPECT_EQ(text->GetValue(), c.value) << "key " << c.key << "+" << c.modifiers;
    }
    frame->Destroy();
    pump(50);
}

} // namespace
