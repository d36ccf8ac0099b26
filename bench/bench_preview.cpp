// bench-libs: qm_ui
// The preview's costs: a hit test and a drop destination in a 200-question test (each a
// full layout walk; goal under 1 ms), and painting a page of the bundled sample test at
// the preview's scale (goal under 50 ms).
#include "platform/graphics/image_canvas.h"
#include "quizmint/app/questions/question.h"
#include "quizmint/app/testdoc/test_database_host.h"
#include "quizmint/app/testdoc/test_document.h"
#include "quizmint/ui/preview/preview_editing.h"
#include "quizmint/ui/preview/preview_geometry.h"

#include <benchmark/benchmark.h>
#include <wx/brush.h>
#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/graphics.h>
#include <wx/init.h>
#include <wx/pen.h>

#include <memory>

namespace {

// A question that needs no loading or typesetting. Part 0 is 150 wide and m_height high, and every
// other part is 70 wide and half as high. The constructor gives parts 0 and 1 breaks of {0} and
// marks the question valid, so the layout can place it.
class BoxQuestion : public Quizmint::Question {
public:
    BoxQuestion(int n, double height) : Question(nullptr, wxString::Format("q%d", n)), m_height(height)
    {
        Breaks(0) = {0};
        Breaks(1) = {0};
        MarkValid();
    }
    Question* Clone() const override { return new BoxQuestion(*this); }
    void Load() override {}
    void Unload() override {}
    bool IsLoaded() const override { return true; }
    // Fills the part's whole size in grey without a border, so each part paints at a cost that
    // does not depend on its content.
    void Draw(wxGraphicsContext* gc, int part) override
    {
        gc->SetBrush(*wxLIGHT_GREY_BRUSH);
        gc->SetPen(*wxTRANSPARENT_PEN);
        gc->DrawRectangle(0, 0, GetSize(part).width, GetSize(part).height);
    }
    Quizmint::PartSize GetSize(int part) override
    {
        // For example, a height of 20 gives part 0 as 150 x 20 and part 1 as 70 x 10.
        return part == 0 ? Quizmint::PartSize{150, m_height} : Quizmint::PartSize{70, m_height / 2};
    }

private:
    double m_height;
};

// Builds 200 questions with heights 20 + (i * 7) % 25, which run from 20 to 44 (i = 4 gives 23).
// Page geometry is updated once, after every question has been added, so the page count covers
// them all.
struct LargeTest {
    TestDocument doc;
    LargeTest()
    {
        for (int i = 0; i < 200; ++i)
            doc.AddQuestion(new BoxQuestion(i, 20 + (i * 7) % 25), -1, false);
        doc.UpdatePageGeometry();
    }
    ~LargeTest() { doc.ClearQuestions(); }
};

void BM_HitTest200Questions(benchmark::State& state)
{
    LargeTest large;
    // A page in the middle of the test, for example 7 when there are 14 pages. The point (100,
    // 150) is then tested against that page's layout.
    const int page = large.doc.GetTestPageCount() / 2;
    for (auto _ : state)
        benchmark::DoNotOptimize(large.doc.QuestionAt(wxRealPoint(100, 150), page));
    state.counters["test pages"] = large.doc.GetTestPageCount();
}
BENCHMARK(BM_HitTest200Questions)->Unit(benchmark::kMicrosecond);

void BM_DropDestination200Questions(benchmark::State& state)
{
    LargeTest large;
    const int page = large.doc.GetTestPageCount() / 2;
    // Index 150 needs at least 151 questions, and LargeTest always adds 200.
    Quizmint::Question* dragged = large.doc.GetQuestions()[150];
    for (auto _ : state)
        benchmark::DoNotOptimize(Quizmint::FindMoveDestination(large.doc, dragged, wxRealPoint(100, 150), page));
}
BENCHMARK(BM_DropDestination200Questions)->Unit(benchmark::kMicrosecond);

void BM_PaintSamplePage(benchmark::State& state)
{
    const wxString data = QM_DATA_DIR;
    if (!wxFileName::FileExists(data + "/sample.qmx")) {
        state.SkipWithError("sample database not built");
        return;
    }
    const wxString path = wxFileName::CreateTempFileName("qmbench") + ".tst";
    {
        wxFFile file(path, "w");
        file.Write(
            "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<test version=\"2.0.12\">"
            "<database id=\"quizmint-sample\">Quizmint Sample Questions</database><questions>"
            "<question uid=\"lin-1\" marks=\"2\" space=\"25\"/><question uid=\"lin-2\" marks=\"3\" space=\"25\"/>"
            "<question uid=\"fra-1\" space=\"20\"/><question uid=\"fra-2\" space=\"20\"/>"
            "<question uid=\"are-1\" marks=\"4\" space=\"20\"/></questions></test>");
    }
    // The host reads the sample database from the data folder. It is set before LoadFile so that
    // the test's uids can be found.
    FolderDatabaseHost host(data);
    TestDocument doc;
    doc.SetDatabaseHost(&host);
    if (!doc.LoadFile(path, false)) {
        state.SkipWithError("sample test does not load");
        return;
    }
    // The test file is only needed while loading, so it is removed straight after.
    wxRemoveFile(path);
    // The preview at Page Height in a 1000 x 1000 pixel panel.
    const wxSize client(1000, 1000);
    const Quizmint::PreviewLayout layout = Quizmint::ComputePreviewLayout(Quizmint::kZoomPageHeight, client,
                                                                          doc.pageWidth, doc.pageHeight);
    gfx::ImageCanvas canvas(client.x, client.y, 96.0);
    canvas.graphics().SetPageUnit(gfx::Unit::Millimeter);
    wxGraphicsContext* gc = canvas.context();
    for (auto _ : state) {
        // Clearing the canvas and pairing PushState with PopState make each iteration start from
        // the same pixels and transform. Without them, the scales and translation would pile up
        // from one iteration to the next.
        canvas.clear(gfx::Color(150, 150, 150));
        gc->PushState();
        // This scale is applied before the layout's offset and zoom, so those two work in the
        // already scaled space.
        gc->Scale(25.4 / 25.6, 25.4 / 25.6);
        gc->Translate(layout.offsetX, layout.offsetY);
        gc->Scale(layout.scale, layout.scale);
        gc->SetBrush(*wxWHITE_BRUSH);
        gc->SetPen(*wxTRANSPARENT_PEN);
        // The white page is painted first, then page 1 is drawn on top of it.
        gc->DrawRectangle(0, 0, doc.pageWidth, doc.pageHeight);
        doc.DrawPage(gc, 1);
        gc->PopState();
    }
    doc.ClearQuestions();
}
BENCHMARK(BM_PaintSamplePage)->Unit(benchmark::kMillisecond);

} // namespace

// One wxInitializer serves every benchmark. If wx fails to start, main returns 2 before any
// benchmark runs.
int main(int argc, char** argv)
{
    wxInitializer wx;
    if (!wx.IsOk())
        return 2;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
