// The "Test Headers" dialog: styles and notebook pages, OK and Cancel on a test.
#include "quizmint/app/testdoc/test_document.h"
#include "quizmint/ui/header_edit_dialog.h"
#include "quizmint/ui/rtf_ctrl.h"

#include <functional>
#include <string>
#include <gtest/gtest.h>
#include <wx/choice.h>
#include <wx/notebook.h>
#include <wx/richtext/richtextctrl.h>

namespace {

using Quizmint::HeaderEditDialog;

const wxString kFront = "{\\rtf1\\fs40 FRONT\\par}";
const wxString kTest = "{\\rtf1\\fs30 TEST\\par\\par\\par}";
const wxString kAnswer = "{\\rtf1 ANSWER\\par}";

// Fixture whose `test` document starts each case with the three headers above and its modified
// flag cleared, so every assertion after the dialog closes compares against known strings and a
// known flag.
class HeaderDialogTest : public testing::Test {
protected:
    void SetUp() override
    {
        test.frontHeader = kFront;
        test.testHeader = kTest;
        test.answerHeader = kAnswer;
        // Cleared after the assignments so the OK cases prove that the dialog itself marks the
        // document modified, and the Cancel case proves that it does not.
        test.SetModified(false);
    }

    // Shows the dialog modally and runs the steps inside its loop; the last one ends it.
    int run(const std::function<void(HeaderEditDialog&)>& inside)
    {
        HeaderEditDialog dialog(nullptr, test);
        // CallAfter queues the steps so they run inside ShowModal's own event loop; run directly,
        // they would act on a dialog not yet shown, and ShowModal would then wait with nothing
        // left to end it. The dialog captured by reference stays alive because ShowModal returns
        // only after the steps have ended it.
        dialog.CallAfter([&] { inside(dialog); });
        return dialog.ShowModal();
    }
    static void choose(HeaderEditDialog& dialog, int style)
    {
        // Calling SetSelection from code sends no wxEVT_CHOICE, so the event is built and
        // processed by hand with the id, int and object a user's pick would carry; only then does
        // the dialog's handler relabel the notebook pages.
        dialog.GetStyleChoice()->SetSelection(style);
        wxCommandEvent event(wxEVT_CHOICE, dialog.GetStyleChoice()->GetId());
        event.SetInt(style);
        event.SetEventObject(dialog.GetStyleChoice());
        dialog.GetStyleChoice()->GetEventHandler()->ProcessEvent(event);
    }
    static void press(HeaderEditDialog& dialog, int id)
    {
        // Cancel is ended with EndModal directly. Any other id, such as wxID_OK, is sent as a
        // button event so the dialog's own handling of that button runs, and the test document
        // then shows what it wrote.
        if (id == wxID_CANCEL) {
            dialog.EndModal(wxID_CANCEL);
            return;
        }
        wxCommandEvent event(wxEVT_BUTTON, id);
        dialog.GetEventHandler()->ProcessEvent(event);
    }
    static std::vector<wxString> tabs(HeaderEditDialog& dialog)
    {
        // Labels in notebook order, compared as a whole vector so both the page count and the
        // order are checked.
        std::vector<wxString> out;
        for (size_t i = 0; i < dialog.GetNotebook()->GetPageCount(); ++i)
            out.push_back(dialog.GetNotebook()->GetPageText(i));
        return out;
    }

    // Handed to each dialog by reference in run and read back once ShowModal has returned.
    TestDocument test;
};

TEST_F(HeaderDialogTest, BothFlagsOpenAsCoverSheetAndOkKeepsOnlyIt)
{
    test.coverSheet = true;
    test.firstPageDifferent = true;
    const double before = test.testHeaderHeight;
    EXPECT_EQ(run([](HeaderEditDialog& d) {
                  EXPECT_EQ(d.GetStyleChoice()->GetSelection(), 1);
                  EXPECT_EQ(tabs(d), (std::vector<wxString>{"Cover sheet", "Test paper", "Answer sheet"}));
                  press(d, wxID_OK);
              }),
              wxID_OK);
    EXPECT_TRUE(test.coverSheet);
    EXPECT_FALSE(test.firstPageDifferent);
    EXPECT_TRUE(test.IsModified());
    // Unedited texts are written back as they were, and rendered again.
    EXPECT_EQ(test.frontHeader, kFront);
    EXPECT_EQ(test.testHeader, kTest);
    EXPECT_GT(test.testHeaderHeight, before);
    EXPECT_GT(test.frontHeaderHeight, 5);
}

TEST_F(HeaderDialogTest, NeitherFlagHidesTheFrontPageButKeepsItsText)
{
    run([](HeaderEditDialog& d) {
        EXPECT_EQ(d.GetStyleChoice()->GetSelection(), 0);
        EXPECT_EQ(tabs(d), (std::vector<wxString>{"Test paper", "Answer sheet"}));
        press(d, wxID_OK);
    });
    EXPECT_EQ(test.frontHeader, kFront);
    EXPECT_FALSE(test.coverSheet);
    EXPECT_FALSE(test.firstPageDifferent);
}

TEST_F(HeaderDialogTest, SwitchingStylesRelabelsAndKeepsTheFrontText)
{
    test.coverSheet = true;
    run([](HeaderEditDialog& d) {
        // Appends to the cover text and then cycles through styles 2, 0 and 1. Style 0 removes the
        // front page, yet the appended text survives into frontHeader on OK.
        d.GetFrontControl()->GetTextCtrl()->SetInsertionPointEnd();
        d.GetFrontControl()->GetTextCtrl()->WriteText(" EDITED");
        choose(d, 2);
        EXPECT_EQ(tabs(d), (std::vector<wxString>{"First page header", "Test paper", "Answer sheet"}));
        choose(d, 0);
        EXPECT_EQ(tabs(d), (std::vector<wxString>{"Test paper", "Answer sheet"}));
        choose(d, 1);
        EXPECT_EQ(tabs(d), (std::vector<wxString>{"Cover sheet", "Test paper", "Answer sheet"}));
        // After returning to the cover-sheet style, the first tab, which is the front page, is the
        // one selected.
        EXPECT_EQ(d.GetNotebook()->GetSelection(), 0);
        press(d, wxID_OK);
    });
    EXPECT_NE(test.frontHeader.Find("EDITED"), wxNOT_FOUND);
    EXPECT_TRUE(test.coverSheet);
}

TEST_F(HeaderDialogTest, EachStyleGivesItsFlagsOnOk)
{
    // How the flags map to the opening style: (false,false) opens on 0, (true,false) and
    // (true,true) on 1, and (false,true) on 2. On OK, coverSheet is set only for style 1 and
    // firstPageDifferent only for style 2.
    struct Case {
        bool cover, first; // the test's flags before
        int shown;         // the style the dialog opens with
        int chosen;        // the style chosen before OK
    } cases[] = {
        {false, false, 0, 0}, {false, false, 0, 1}, {false, false, 0, 2}, {true, false, 1, 0},
        {true, false, 1, 2},  {false, true, 2, 2},  {false, true, 2, 1},  {true, true, 1, 0},
    };
    // Indexed by style number, so tab_sets[c.shown] and tab_sets[c.chosen] give the expected pages
    // before and after the choice.
    const std::vector<wxString> tab_sets[] = {{"Test paper", "Answer sheet"},
                                              {"Cover sheet", "Test paper", "Answer sheet"},
                                              {"First page header", "Test paper", "Answer sheet"}};
    for (const Case& c : cases) {
        test.coverSheet = c.cover;
        test.firstPageDifferent = c.first;
        test.SetModified(false);
        // Label for failures, for example "10 -> 2" for a cover sheet switched to style 2; each
        // bool becomes "0" or "1" through its promotion to int.
        const std::string what = std::to_string(c.cover) + std::to_string(c.first) + " -> " + std::to_string(c.chosen);
        EXPECT_EQ(run([&](HeaderEditDialog& d) {
                      EXPECT_EQ(d.GetStyleChoice()->GetSelection(), c.shown) << what;
                      EXPECT_EQ(tabs(d), tab_sets[c.shown]) << what;
                      choose(d, c.chosen);
                      EXPECT_EQ(tabs(d), tab_sets[c.chosen]) << what;
                      press(d, wxID_OK);
                  }),
                  wxID_OK)
            << what;
        EXPECT_EQ(test.coverSheet, c.chosen == 1) << what;
        EXPECT_EQ(test.firstPageDifferent, c.chosen == 2) << what;
        EXPECT_EQ(test.frontHeader, kFront) << what; // kept whatever the style
        // Holds even for unchanged rows such as 0 to 0: OK marks the document modified whether or
        // not anything differs.
        EXPECT_TRUE(test.IsModified()) << what;
    }
}

TEST_F(HeaderDialogTest, CancelChangesNothing)
{
    run([](HeaderEditDialog& d) {
        // Typed text and a switch to style 2 are both made before Cancel, so the three checks
        // below show that neither reaches the document.
        d.GetTestControl()->GetTextCtrl()->WriteText("typed");
        choose(d, 2);
        press(d, wxID_CANCEL);
    });
    EXPECT_EQ(test.testHeader, kTest);
    EXPECT_FALSE(test.firstPageDifferent);
    EXPECT_FALSE(test.IsModified());
}

} // namespace
