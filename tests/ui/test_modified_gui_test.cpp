// Every change to what a saved test holds marks the test modified, so that closing asks
// to save it: new variations (in the browser, in the preview and for the whole test) and
// the preview's switches and marks. What the test does not hold leaves the flag alone.
#include "ui_fixtures.h"

#include "quizmint/app/questions/dynamic_question.h"
#include "quizmint/app/testdoc/test_document.h"
#include "quizmint/ui/command_ids.h"
#include "quizmint/ui/dynamic_panel.h"
#include "quizmint/ui/preview/preview_frame.h"
#include "quizmint/ui/preview/preview_launch.h"
#include "quizmint/ui/preview/preview_panel.h"
#include "quizmint/ui/question_panel.h"

#include <wx/button.h>
#include <wx/toolbar.h>

using namespace Quizmint;

namespace {

class TestModified : public uitest::MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        Browser().SelectChapter(5); // "4. ...": the dynamic questions
        Command(ID_INSERT_QUESTION);
        included = frame->GetCurrentQuestion();
        ASSERT_NE(dynamic_cast<DynamicQuestion*>(included), nullptr);
        ASSERT_TRUE(State().GetTest().Contains(included));
    }
    bool Modified() { return State().GetTest().IsModified(); }
    void Unmodified() { State().GetTest().SetModified(false); }

    Question* included = nullptr;
};

TEST_F(TestModified, ANewVariationOfAQuestionOfTheTestMarksItAndClosingAsks)
{
    Unmodified();
    Command(ID_GENERATE_QUESTION);
    EXPECT_TRUE(Modified());

    // Closing now asks first; Cancel keeps the program open.
    uitest::DialogScript dialogs;
    dialogs.answers = {wxID_CANCEL};
    frame->Close();
    Flush();
    EXPECT_TRUE(dialogs.saw("Save current test before continuing?"));
    EXPECT_TRUE(frame->IsShown());

    dialogs.answers = {wxID_YES};
    Unmodified();
    Command(ID_GENERATE_ALL);
    EXPECT_TRUE(Modified());
}

TEST_F(TestModified, WhatTheTestDoesNotHoldLeavesItUnmodified)
{
    Command(ID_NEXT_QUESTION);
    Question* outside = frame->GetCurrentQuestion();
    ASSERT_NE(outside, included);
    ASSERT_FALSE(State().GetTest().Contains(outside));
    Unmodified();
    Command(ID_GENERATE_QUESTION);
    // A copy of a variation is not in the test until it is included.
    wxButton* duplicate = Browser().GetDynamicPanel()->GetDuplicateButton();
    wxCommandEvent click(wxEVT_BUTTON, duplicate->GetId());
    click.SetEventObject(duplicate);
    duplicate->GetEventHandler()->ProcessEvent(click);
    EXPECT_FALSE(Modified());
}

TEST_F(TestModified, EveryPreviewCommandOnTheTestMarksIt)
{
    Command(ID_TEST_PAPER);
    PreviewFrame* preview = FindShownPreview(frame);
    ASSERT_NE(preview, nullptr);
    Flush(100);
    preview->GetPanel()->SelectQuestion(included);
    std::vector<int> commands = {ID_INCLUDE_MARKS,   ID_AUTOSPACE,          ID_SUGGESTED_MARKS_ALL,
                                 ID_SUGGESTED_MARKS, ID_AUTOSPACE_QUESTION, ID_GENERATE_QUESTION};
    if (State().GetDatabase()->HasCodes())
        commands.push_back(ID_SHOW_CODES);
    for (int id : commands) {
        Unmodified();
        wxCommandEvent command(wxEVT_MENU, id);
        command.SetEventObject(preview->GetToolBar());
        preview->GetEventHandler()->ProcessEvent(command);
        EXPECT_TRUE(Modified()) << "command " << id;
    }
    // The zoom is the preview's own and is not saved.
    Unmodified();
    preview->SetZoom(2.0);
    EXPECT_FALSE(Modified());
    preview->Close(true);
    Flush(100);
}

} // namespace
