// The question display: sizes in screen millimetres (3.75 px per mm times the zoom), the
// line between question and solution, and the kept drawing.
#include "quizmint/app/questions/question.h"
#include "quizmint/ui/question_display.h"
#include "quizmint/ui/question_picture.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/frame.h>
#include <wx/graphics.h>
#include <wx/utils.h>

#include <vector>

using Quizmint::DisplayMode;
using Quizmint::PartSize;
using Quizmint::QuestionDisplay;

namespace {

// A question of fixed part heights that counts how often it is drawn.
class SizedQuestion : public Quizmint::Question {
public:
    // The two heights are in millimetres, with index 0 for the question part and 1 for the
    // solution, as GetSize and Draw read them.
    SizedQuestion(double questionHeight, double solutionHeight)
        : Question(nullptr, "sized"), m_heights{questionHeight, solutionHeight}
    {
        MarkValid();
    }
    Question* Clone() const override { return new SizedQuestion(m_heights[0], m_heights[1]); }
    void Load() override {}
    void Unload() override {}
    bool IsLoaded() const override { return true; }
    // Each call bumps draws, which is how the caching test tells a fresh drawing from the kept
    // one.
    void Draw(wxGraphicsContext* gc, int part) override
    {
        ++draws;
        gc->SetBrush(*wxBLACK_BRUSH);
        gc->DrawRectangle(0, 0, part == 0 ? 150 : 70, m_heights[part]);
    }
    // Widths are fixed at 150 mm for the question and 70 mm for the solution, whatever heights
    // were passed in.
    PartSize GetSize(int part) override { return PartSize{part == 0 ? 150.0 : 70.0, m_heights[part]}; }
    wxString GetFailure() const override { return failure; }

    int draws = 0;
    wxString failure; // empty: the question prints

private:
    double m_heights[2];
};

// Owned's deleter calls Release rather than delete, so the test's reference is dropped and any
// reference held by a display stays counted.
struct Released {
    void operator()(Quizmint::Question* q) const { q->Release(); }
};
using Owned = std::unique_ptr<SizedQuestion, Released>;

class DisplayTest : public testing::Test {
protected:
    void SetUp() override
    {
        // A GUI event loop is made active for each test, so Pending, Dispatch and ProcessIdle in
        // Flush have a loop to work on.
        activeLoop = std::make_unique<wxEventLoopActivator>(&loop);
        frame = new wxFrame(nullptr, wxID_ANY, "display");
        frame->SetClientSize(120, 120);
    }
    void TearDown() override
    {
        // wxWidgets destroys top-level windows in a deferred step, so Flush runs after Destroy to
        // finish it before the loop is deactivated.
        frame->Destroy();
        Flush();
        activeLoop.reset();
    }
    QuestionDisplay* Make(DisplayMode mode)
    {
        auto* display = new QuestionDisplay(frame, mode);
        // At 100x100 the display is smaller than any picture in these tests, so its best size
        // comes from the picture.
        display->SetSize(0, 0, 100, 100);
        return display;
    }
    static void Flush()
    {
        // Twenty rounds of dispatching pending events, idle processing and a 5 ms sleep give
        // queued paints and idle work time to finish.
        for (int i = 0; i < 20; ++i) {
            while (wxTheApp->Pending())
                wxTheApp->Dispatch();
            wxTheApp->ProcessIdle();
            wxMilliSleep(5);
        }
    }
    void Paint(QuestionDisplay* display)
    {
        // Refresh marks the window dirty and Update paints it at once, so the draw counts are read
        // after a real paint.
        display->Refresh();
        display->Update();
        Flush();
    }

    wxGUIEventLoop loop;
    std::unique_ptr<wxEventLoopActivator> activeLoop;
    wxFrame* frame = nullptr;
};

} // namespace

TEST_F(DisplayTest, WithoutQuestionIs64By64)
{
    // With no question, both the display and QuestionPictureSize with null fall back to 64x64.
    EXPECT_EQ(Make(DisplayMode::Both)->GetBestSize(), wxSize(64, 64));
    EXPECT_EQ(Quizmint::QuestionPictureSize(nullptr, DisplayMode::Question, 2.0), wxSize(64, 64));
}

TEST_F(DisplayTest, PictureSizesFollowPartsModeAndZoom)
{
    Owned q(new SizedQuestion(100, 40));
    struct Case {
        DisplayMode mode;
        double zoom;
        wxSize size;
    };
    // Worked case: the solution's 70 mm times 3.75 is 262.5 and truncates to 262, and its 40 mm is
    // 150; the question's 150 mm gives 562 and its 100 mm gives 375.
    const Case cases[] = {
        // 150 mm and 70 mm wide whatever the question's own width; +16 for the margins.
        {DisplayMode::Solution, 1.0, {262 + 16, 150 + 16}},
        {DisplayMode::Question, 1.0, {562 + 16, 375 + 16}},
        // 375 + 32 between the parts, then trunc(150 + 407).
        {DisplayMode::Both, 1.0, {562 + 16, 557 + 16}},
        {DisplayMode::Solution, 2.0, {525 + 16, 300 + 16}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Quizmint::QuestionPictureSize(q.get(), c.mode, c.zoom), c.size) << int(c.mode) << " " << c.zoom;
        QuestionDisplay* display = Make(c.mode);
        display->SetQuestion(q.get());
        display->SetZoom(c.zoom);
        // Larger than the 100-pixel window: the best size is the picture itself.
        EXPECT_EQ(display->GetBestSize(), c.size);
        int rate = 0, unused = 0;
        display->GetScrollPixelsPerUnit(&rate, &unused);
        EXPECT_EQ(rate, QuestionDisplay::kScrollRate);
        display->Destroy();
    }
}

TEST_F(DisplayTest, SeparatorUnderAHundredMillimetrePartFollowsScrolling)
{
    Owned q(new SizedQuestion(100, 40));
    QuestionDisplay* display = Make(DisplayMode::Both);
    display->SetQuestion(q.get());
    display->SetZoom(1.0);
    display->GetBestSize();
    frame->Show();
    Flush();
    // 391 is the 375-pixel question part plus 16.
    EXPECT_EQ(display->GetSeparatorY(), 391);
    display->Scroll(0, 1);
    // Scrolling down one unit raises the separator by 12 pixels. With only the question shown
    // there is no separator, reported as -1.
    EXPECT_EQ(display->GetSeparatorY(), 391 - 12);
    EXPECT_EQ(Make(DisplayMode::Question)->GetSeparatorY(), -1);
}

TEST_F(DisplayTest, DrawingIsKeptUntilQuestionOrZoomChanges)
{
    Owned q(new SizedQuestion(20, 10));
    QuestionDisplay* display = Make(DisplayMode::Both);
    display->SetQuestion(q.get());
    frame->Show();
    Paint(display);
    ASSERT_TRUE(display->HasCachedPicture());
    const int drawn = q->draws;
    // Repainting with nothing changed reuses the kept picture. A zoom change drops it, as does
    // InvalidateCache, and each fresh drawing draws both parts again.
    EXPECT_EQ(drawn, 2); // both parts, once
    Paint(display);
    EXPECT_EQ(q->draws, drawn);
    display->SetZoom(2.0);
    EXPECT_FALSE(display->HasCachedPicture());
    Paint(display);
    EXPECT_EQ(q->draws, drawn + 2);
    display->InvalidateCache();
    Paint(display);
    EXPECT_EQ(q->draws, drawn + 4);
}

TEST_F(DisplayTest, HoldsItsQuestionByReference)
{
    auto* q = new SizedQuestion(20, 10);
    QuestionDisplay* display = Make(DisplayMode::Question);
    display->SetQuestion(q);
    // The count is 2: the test's own reference plus the one the display took in SetQuestion.
    EXPECT_EQ(q->GetRefCount(), 2);
    q->Release(); // the owner lets go; the display still shows it safely
    EXPECT_EQ(display->GetQuestion(), q);
    EXPECT_GT(display->GetBestSize().GetHeight(), 64);
    display->SetQuestion(nullptr);
}

// A question that failed shows why in place of its picture, whole: in lines wrapped to the
// window's width (none wider than the window), wrapped again when the width changes; the
// reason's first line only, as the paper shows it.
TEST_F(DisplayTest, AFailedQuestionShowsItsWholeReasonWrappedToTheWindow)
{
    const wxString reason = "The test cannot keep this question's pictures: the test would hold 88.7 MB, the most "
                            "is 64.0 MB.";
    Owned q(new SizedQuestion(100, 40));
    q->failure = reason;
    Owned logged(new SizedQuestion(100, 40));
    logged->failure = reason + "\nA log line under it that the paper leaves out as well.";
    // The frame is widened to 700 so the 600-pixel display fits inside it.
    frame->SetClientSize(700, 400);
    frame->Show();
    for (const DisplayMode mode : {DisplayMode::Question, DisplayMode::Both}) {
        QuestionDisplay* display = Make(mode);
        display->SetQuestion(q.get());
        std::vector<int> heights;
        // At each narrower width the reason wraps into more lines, so the best height must grow
        // while no width exceeds the client width.
        for (const int width : {600, 300, 150}) {
            display->SetSize(0, 0, width, 300);
            Paint(display);
            SCOPED_TRACE(width);
            EXPECT_LE(display->GetVirtualSize().x, display->GetClientSize().x);
            EXPECT_LE(display->GetBestSize().x, display->GetClientSize().x);
            heights.push_back(display->GetBestSize().y);
        }
        EXPECT_LT(heights[0], heights[1]);
        EXPECT_LT(heights[1], heights[2]);
        // A failed question is never drawn; only its reason is shown.
        EXPECT_EQ(q->draws, 0);
        EXPECT_EQ(display->GetSeparatorY(), -1);
        display->SetQuestion(logged.get());
        // The logged reason adds a second line, yet the height at 150 pixels is unchanged, because
        // only the first line is shown.
        EXPECT_EQ(display->GetBestSize().y, heights[2]);
        display->Destroy();
    }
}
