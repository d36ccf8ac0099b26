// Page drawing: where items, numbers, marks, codes, headers and page numbers land, pages
// without items, and the command-line tools on a sample test of a small database.
#include "db_fixtures.h"
#include "testdoc_fixtures.h"

#include "common/test_environment.h"
#include "platform/emf_writer.h"
#include "platform/graphics/font.h"
#include "platform/graphics/image_canvas.h"
#include "quizmint/app/database/question_database.h"
#include "quizmint/app/questions/broken_question.h"
#include "quizmint/app/questions/question_factory.h"
#include "quizmint/app/testdoc/test_database_host.h"

#include <gtest/gtest.h>
#include <wx/graphics.h>

namespace fs = std::filesystem;
using tdtest::FakeQuestion;
using tdtest::FakeSpec;

namespace {

constexpr double kDpi = 50.8; // 2 pixels per millimetre

struct Ink {
    int dark = 0; // text and lines (anti-aliased edges included)
    int grey = 0; // the fake questions' fill
};

// Pixels in a rectangle of page millimetres.
Ink ink(const gfx::ImageCanvas& canvas, double x0, double y0, double x1, double y1)
{
    Ink result;
    for (int py = int(y0 * 2); py < int(y1 * 2); ++py)
        for (int px = int(x0 * 2); px < int(x1 * 2); ++px) {
            const gfx::Color c = canvas.pixel(px, py);
            if (c.GetR() < 150 && c.GetG() < 150 && c.GetB() < 150)
                ++result.dark;
            else if (c.GetR() > 180 && c.GetR() < 220 && c.GetG() > 180 && c.GetG() < 220)
                ++result.grey;
        }
    return result;
}

class Drawing : public ::testing::Test {
protected:
    void SetUp() override { tdtest::use_round_geometry(doc); }
    FakeQuestion* add(FakeSpec spec)
    {
        auto* question = new FakeQuestion("q" + std::to_string(doc.GetQuestions().size()), spec);
        doc.AddQuestion(question, -1, false);
        return question;
    }
    std::unique_ptr<gfx::ImageCanvas> draw(int page)
    {
        auto canvas = std::make_unique<gfx::ImageCanvas>(420, 594, kDpi);
        canvas->clear();
        canvas->graphics().SetPageUnit(gfx::Unit::Millimeter);
        EXPECT_NE(canvas->context(), nullptr);
        EXPECT_TRUE(doc.DrawPage(canvas->context(), page));
        return canvas;
    }
    TestDocument doc;
};

FakeSpec spec(double height, int marks = 1, const std::string& code = "", std::vector<double> breaks = {0})
{
    FakeSpec s;
    s.height = height;
    s.marks = marks;
    s.code = code;
    s.breaks = std::move(breaks);
    return s;
}

TEST_F(Drawing, QuestionPageHasNumberContentMarksCodeAndPageNumber)
{
    doc.testHeader = "{\\rtf1\\fs40 HEADER\\par}";
    doc.RenderHeaders();
    tdtest::use_round_geometry(doc); // keep the round body after rendering
    add(spec(30, 2, "ABC"));
    auto canvas = draw(1);
    // Content: 6 mm right of the left margin, from the body top.
    EXPECT_GT(ink(*canvas, 27, 41, 170, 60).grey, 1000);
    EXPECT_EQ(ink(*canvas, 21, 41, 25.5, 60).grey, 0);
    // Question number left of the content, around its anchor.
    EXPECT_GT(ink(*canvas, 20, 39, 25, 44).dark, 5);
    // Code box: 8 mm wide, ending 3 mm left of the right text edge, 6 mm above the content end.
    EXPECT_GT(ink(*canvas, 179.5, 64.5, 186.5, 66.5).dark, 10);
    EXPECT_EQ(ink(*canvas, 188, 64.5, 190, 66.5).dark, 0);
    // Marks label below the content and total below it (last question, last page).
    EXPECT_GT(ink(*canvas, 150, 69, 188, 73.5).dark, 10);
    EXPECT_GT(ink(*canvas, 130, 75, 188, 80).dark, 10);
    // Header at the top margin, page number on the footer line.
    EXPECT_GT(ink(*canvas, 20, 24, 190, 33).dark, 10);
    EXPECT_GT(ink(*canvas, 160, 272, 190, 277).dark, 5);
}

TEST_F(Drawing, FlagsOffDrawNoMarksNorCodes)
{
    doc.showMarks = false;
    doc.showCodes = false;
    add(spec(30, 2, "ABC"));
    auto canvas = draw(1);
    EXPECT_EQ(ink(*canvas, 150, 64, 190, 80).dark, 0);
}

TEST_F(Drawing, PagesWithoutItemsStayBlank)
{
    add(spec(30));
    for (int page : {0, 3, 99}) {
        auto canvas = draw(page);
        EXPECT_EQ(ink(*canvas, 0, 0, 210, 297).dark, 0) << page;
        EXPECT_EQ(ink(*canvas, 0, 0, 210, 297).grey, 0) << page;
    }
}

TEST_F(Drawing, CoverSheetShowsOnlyItsHeader)
{
    doc.coverSheet = true;
    doc.frontHeader = "{\\rtf1\\fs40 COVER\\par}";
    doc.RenderHeaders();
    tdtest::use_round_geometry(doc);
    add(spec(30));
    auto cover = draw(1);
    EXPECT_GT(ink(*cover, 20, 24, 190, 33).dark, 10);
    EXPECT_EQ(ink(*cover, 0, 34, 210, 297).dark + ink(*cover, 0, 34, 210, 297).grey, 0);
    auto second = draw(2);
    EXPECT_GT(ink(*second, 27, 41, 170, 60).grey, 1000);
}

// A header taller than the page prints down to the bottom of its last whole line: nothing of
// the next line shows above the body.
TEST_F(Drawing, AHeaderTallerThanThePageEndsOnAWholeLine)
{
    wxString rtf = "{\\rtf1\\fs24 ";
    for (int line = 1; line <= 80; ++line)
        rtf += wxString::Format("Line %d\\par ", line);
    doc.testHeader = rtf + "}";
    doc.RenderHeaders();
    add(spec(5));
    const Quizmint::PageBody body = doc.GetPageBody(1);
    ASSERT_TRUE(body.headerCut);
    const double line = doc.testHeaderCuts.at(0);
    const double cut = body.headerTop + body.headerShown;
    auto canvas = draw(1);
    EXPECT_GT(ink(*canvas, 20, cut - line, 190, cut).dark, 10); // the last line printed
    EXPECT_EQ(ink(*canvas, 20, cut + 0.5, 190, body.top - 0.5).dark, 0);
    EXPECT_GT(ink(*canvas, 27, body.top, 170, body.top + 5).grey, 100); // the question under it
}

// With the least bottom margin the page setup takes, the page number is on the paper.
TEST_F(Drawing, ThePageNumberStaysOnThePaperAtTheLeastBottomMargin)
{
    doc.bottomMargin = Quizmint::kPageNumberRoom;
    doc.UpdatePageGeometry();
    add(spec(30));
    auto canvas = draw(1);
    EXPECT_GT(ink(*canvas, 160, 297 - Quizmint::kPageNumberRoom, 190, 297).dark, 5);
    EXPECT_EQ(ink(*canvas, 0, 296.5, 210, 297).dark, 0);
}

TEST_F(Drawing, MissingQuestionPlaceholderStaysInItsBox)
{
    // The placeholder's text, 10-point bold fixed-pitch, fits the 150 x 4.2 mm box of
    // the question part and the 70 mm width of the solution part.
    std::unique_ptr<Quizmint::Question> placeholder(Quizmint::CreateBrokenQuestion(nullptr, "lost"));
    for (const int part : {0, 1}) {
        SCOPED_TRACE(part);
        gfx::ImageCanvas canvas(420, 594, kDpi);
        canvas.clear();
        canvas.graphics().SetPageUnit(gfx::Unit::Millimeter);
        ASSERT_NE(canvas.context(), nullptr);
        canvas.context()->Translate(10, 20);
        placeholder->DrawPart(canvas.context(), part, -1);
        canvas.context()->Flush();
        const Quizmint::PartSize box = placeholder->GetPartSize(part, -1);
        EXPECT_DOUBLE_EQ(box.height, 4.2);
        const int inside = ink(canvas, 10, 20, 10 + box.width, 20 + box.height).dark;
        EXPECT_GT(inside, 200);
        EXPECT_EQ(ink(canvas, 0, 0, 210, 297).dark, inside); // nothing outside the box
        // About 30 characters of 2.1 mm: the text reaches past 60 mm, not past 70 mm.
        EXPECT_GT(ink(canvas, 10 + 55, 20, 10 + 70, 20 + box.height).dark, 10);
    }
}

TEST_F(Drawing, SplitQuestionNumberedOnFirstPieceMarkedOnLast)
{
    add(spec(400, 3, "", {0, 200}));
    auto first = draw(1);
    EXPECT_GT(ink(*first, 20, 38, 25, 44).dark, 5);     // number
    EXPECT_EQ(ink(*first, 130, 238, 190, 244).dark, 0); // no marks after the first piece
    auto last = draw(2);
    EXPECT_EQ(ink(*last, 20, 38, 25, 44).dark, 0);       // no number again
    EXPECT_GT(ink(*last, 150, 239, 190, 243.5).dark, 5); // marks at the end of the last piece
}

// A header is drawn only as far down as its page can show it; changed to a taller paper,
// the page shows more of it, and all of that is drawn.
TEST_F(Drawing, ATallerPaperShowsMoreOfATallHeader)
{
    doc.coverSheet = true;
    doc.topMargin = 0;
    doc.bottomMargin = 0;
    doc.SetPaper(TestPaper::Letter);
    doc.UpdatePageGeometry();
    wxString rtf = "{\\rtf1\\fs24 ";
    for (int line = 1; line <= 120; ++line)
        rtf += wxString::Format("Line %d\\par ", line);
    doc.frontHeader = rtf + "}";
    doc.RenderHeaders();
    add(spec(5));
    doc.SetPaper(TestPaper::A4);
    doc.UpdatePageGeometry();
    const Quizmint::PageBody cover = doc.GetPageBody(1);
    ASSERT_TRUE(cover.headerCut);
    const double cut = cover.headerTop + cover.headerShown;
    ASSERT_GT(cut, 290); // below the foot of the Letter page
    auto canvas = draw(1);
    EXPECT_GT(ink(*canvas, 20, cut - doc.frontHeaderCuts.at(0), 60, cut).dark, 10); // the last line printed
}

TEST_F(Drawing, EachPieceOfASplitQuestionStaysInItsBand)
{
    // A part filled grey over all its 400 mm, in pieces of 200 mm from the body's top at 40 mm.
    add(spec(400, 1, "", {0, 200}));
    for (int page : {1, 2}) {
        auto canvas = draw(page);
        EXPECT_EQ(ink(*canvas, 30, 0, 150, 40).grey, 0) << page;        // nothing above the piece
        EXPECT_GT(ink(*canvas, 30, 40, 150, 40.5).grey, 100) << page;   // its first row
        EXPECT_GT(ink(*canvas, 30, 239.5, 150, 240).grey, 100) << page; // its last row
        EXPECT_EQ(ink(*canvas, 30, 240, 150, 297).grey, 0) << page;     // nothing below it
    }
}

TEST_F(Drawing, RightAnswerColumnStartsMidPaper)
{
    FakeSpec s = spec(10);
    s.solution = 200;
    add(s);
    add(s);
    const int page = doc.GetTestPageCount() + 1;
    auto canvas = draw(page);
    EXPECT_GT(ink(*canvas, 27, 41, 90, 100).grey, 1000);   // left column
    EXPECT_GT(ink(*canvas, 112, 41, 175, 100).grey, 1000); // right column: 105 + 6 mm
    EXPECT_EQ(ink(*canvas, 108, 41, 110, 100).grey, 0);    // the number stands at 105 mm
}

// The leftmost pixel column with dark ink in a band of rows, or -1.
int leftmost_ink(const gfx::ImageCanvas& canvas, int y0, int y1)
{
    for (int px = 0; px < canvas.width(); ++px)
        for (int py = y0; py < y1; ++py) {
            const gfx::Color c = canvas.pixel(px, py);
            if (c.GetR() < 150 && c.GetG() < 150 && c.GetB() < 150)
                return px;
        }
    return -1;
}

TEST_F(Drawing, PageNumberStartsWhereOneOfThreeDigitsWithItsSpaceWouldEndAtTheMargin)
{
    add(spec(30));
    constexpr double kFineDpi = 101.6; // 4 pixels per millimetre: a space is several pixels
    const gfx::Font font("Arial", 9.0f);
    auto left_of = [&](auto&& paint) {
        gfx::ImageCanvas canvas(840, 1188, kFineDpi);
        canvas.clear();
        canvas.graphics().SetPageUnit(gfx::Unit::Millimeter);
        paint(canvas);
        const double footer = doc.pageHeight - doc.bottomMargin;
        return leftmost_ink(canvas, int(footer * 4) - 4, int((footer + 6) * 4));
    };
    auto width_of = [&](gfx::ImageCanvas& canvas, int flags) {
        gfx::StringFormat format = gfx::StringFormat::GenericTypographic();
        format.SetFormatFlags(format.GetFormatFlags() | flags);
        gfx::RectF box;
        canvas.graphics().MeasureString(std::wstring(L"1 of 000 "), font, gfx::PointF(0, 0), format, &box);
        return double(box.Width);
    };
    auto number_at = [&](int flags) {
        return left_of([&](gfx::ImageCanvas& canvas) {
            const double x = doc.leftMargin + doc.GetTextWidth() - width_of(canvas, flags);
            canvas.graphics().DrawString(std::wstring(L"1 of 1"), font,
                                         gfx::PointF(float(x), float(doc.pageHeight - doc.bottomMargin)),
                                         gfx::StringFormat::GenericTypographic(), gfx::SolidBrush(gfx::Color(0, 0, 0)));
        });
    };
    const int withSpace = number_at(gfx::StringFormatFlagsMeasureTrailingSpaces);
    const int withoutSpace = number_at(0);
    ASSERT_GE(withoutSpace - withSpace, 3); // the measurement tells the two apart
    const int drawn = left_of([&](gfx::ImageCanvas& canvas) { EXPECT_TRUE(doc.DrawPage(canvas.context(), 1)); });
    EXPECT_NEAR(drawn, withSpace, 1);
}

// A small database whose questions are readable pictures, and a test on it.
std::vector<std::uint8_t> question_picture(const std::u16string& line, int heightMm)
{
    qmtest::EmfWriter w(15000, heightMm * 100);
    w.create_font(1, -18, 400, false, "Times New Roman");
    w.select(1);
    w.text(0, 0, line);
    w.create_pen(2, 0, 1, 0x000000);
    w.select(2);
    w.move_to(0, heightMm * 4 - 8);
    w.line_to(560, heightMm * 4 - 8);
    return w.finish();
}

std::vector<std::uint8_t> solution_picture(const std::u16string& line)
{
    qmtest::EmfWriter w(7000, 1200);
    w.create_font(1, -18, 400, true, "Times New Roman");
    w.select(1);
    w.text(0, 0, line);
    return w.finish();
}

fs::path sample_database(const fs::path& dir)
{
    const std::string body =
        "<chapter num=\"1\">Linear</chapter><chapter num=\"2\">Quadratic</chapter><questions>"
        "<question ch=\"1\" uid=\"lin1\" marks=\"2\" code=\"L1\" qfile=\"q1.emf\" sfile=\"s1.emf\"/>"
        "<question ch=\"1\" uid=\"lin2\" marks=\"3\" code=\"L2\" qfile=\"q2.emf\" sfile=\"s2.emf\"/>"
        "<question ch=\"2\" uid=\"quad1\" marks=\"4\" code=\"Q1\" qfile=\"q3.emf\" sfile=\"s3.emf\"/>"
        "</questions>";
    const fs::path path = dir / "sample.qmx";
    dbtest::write_archive(path, {dbtest::entry("database.xml", dbtest::catalogue("sample-db", body)),
                                 dbtest::entry("q1.emf", question_picture(u"Solve 3x + 5 = 20 for x.", 30)),
                                 dbtest::entry("s1.emf", solution_picture(u"3x = 15, so x = 5.")),
                                 dbtest::entry("q2.emf", question_picture(u"Find the gradient of y = 2x - 7.", 40)),
                                 dbtest::entry("s2.emf", solution_picture(u"The gradient is 2.")),
                                 dbtest::entry("q3.emf", question_picture(u"Factorise x\u00b2 - 5x + 6.", 50)),
                                 dbtest::entry("s3.emf", solution_picture(u"(x - 2)(x - 3)"))});
    return path;
}

TEST(TestTools, RenderAndResaveASampleTest)
{
    const fs::path dir = qmtest::binary_dir() / "testdoc_sample";
    fs::remove_all(dir);
    fs::create_directories(dir);
    sample_database(dir);
    FolderDatabaseHost host(wxString::FromUTF8(dir.string()));
    ASSERT_TRUE(host.OpenDatabase(wxString::FromUTF8((dir / "sample.qmx").string())));
    {
        TestDocument doc;
        doc.SetDatabaseHost(&host);
        doc.testHeader = "{\\rtf1\\ansi\\pard\\qc\\b\\fs28 Algebra Test\\b0\\par\\pard\\fs20 Name: "
                         "______________________\\tab Class: ________\\par}";
        doc.answerHeader = "{\\rtf1\\ansi\\pard\\qc\\b\\fs28 Algebra Test - Answers\\par}";
        doc.RenderHeaders();
        for (auto& [key, chapter] : host.GetDatabase()->GetChapters())
            for (Quizmint::Question* question : chapter->GetQuestions())
                doc.AddQuestion(question, -1, true);
        doc.GetQuestions()[1]->SetSpace(20);
        ASSERT_TRUE(doc.SaveFile(wxString::FromUTF8((dir / "sample.tst").string())));
    }
    const std::string qmtool = (qmtest::binary_dir() / "bin" / "qmtool-all").string();
    if (!fs::exists(qmtool))
        GTEST_SKIP() << "qmtool not built";
    const auto page = qmtest::run_program(
        {qmtool, "render-test", (dir / "sample.tst").string(), "1", (dir / "page1.png").string(), "--dpi", "100"});
    EXPECT_EQ(page.status, 0) << page.output;
    EXPECT_GT(fs::file_size(dir / "page1.png"), 1000u);
    const auto answers = qmtest::run_program(
        {qmtool, "render-test", (dir / "sample.tst").string(), "1", (dir / "answers1.png").string(), "--answers"});
    EXPECT_EQ(answers.status, 0) << answers.output;
    const auto beyond = qmtest::run_program(
        {qmtool, "render-test", (dir / "sample.tst").string(), "5", (dir / "none.png").string()});
    EXPECT_NE(beyond.status, 0);

    const auto resave = qmtest::run_program(
        {qmtool, "resave", (dir / "sample.tst").string(), (dir / "again.tst").string()});
    EXPECT_EQ(resave.status, 0) << resave.output;
    EXPECT_EQ(qmtest::read_file(dir / "sample.tst"), qmtest::read_file(dir / "again.tst"));
    qmtest::write_file(dir / "bad.tst", "not a test");
    const auto bad = qmtest::run_program({qmtool, "resave", (dir / "bad.tst").string(), (dir / "out.tst").string()});
    EXPECT_NE(bad.status, 0);
    EXPECT_FALSE(fs::exists(dir / "out.tst"));
}

} // namespace

namespace {

TEST(TestTools, TestOnTheBundledSampleDatabaseLoadsLaysOutAndDraws)
{
    const fs::path data = QM_DATA_DIR;
    if (!fs::exists(data / "sample.qmx"))
        GTEST_SKIP() << "sample database not built";
    const fs::path dir = qmtest::make_temp_dir("sample");
    qmtest::write_file(
        dir / "sample.tst",
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<test version=\"2.0.12\">"
        "<database id=\"quizmint-sample\">Quizmint Sample Questions</database><questions>"
        "<question uid=\"lin-1\" marks=\"2\" space=\"25\"/><question uid=\"lin-2\" marks=\"3\" space=\"25\"/>"
        "<question uid=\"fra-1\" space=\"20\"/><question uid=\"fra-2\" space=\"20\"/>"
        "<question uid=\"are-1\" marks=\"4\" space=\"20\"/></questions></test>");
    FolderDatabaseHost host(wxString::FromUTF8(data.string()));
    TestDocument doc;
    doc.SetDatabaseHost(&host);
    ASSERT_TRUE(doc.LoadFile(wxString::FromUTF8((dir / "sample.tst").string()), false)) << doc.GetLoadError();
    ASSERT_EQ(doc.GetQuestions().size(), 5u);
    EXPECT_EQ(doc.GetTotalMarks(), 11); // a question without "marks" has 1
    const int pages = doc.GetPageCount();
    EXPECT_GE(doc.GetTestPageCount(), 1);
    EXPECT_EQ(doc.GetAnswerPageCount(), 1);
    for (int page = 1; page <= pages; ++page) {
        gfx::ImageCanvas canvas(420, 594, kDpi);
        canvas.clear();
        canvas.graphics().SetPageUnit(gfx::Unit::Millimeter);
        ASSERT_NE(canvas.context(), nullptr);
        doc.DrawPage(canvas.context(), page);
        EXPECT_GT(ink(canvas, 20, 30, 190, 260).dark, 100) << "page " << page;
    }
    doc.ClearQuestions();
}

} // namespace
