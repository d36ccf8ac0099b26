// The question family: attributes, geometry of parts and pieces, drawing metafiles,
// dynamic questions through a scripted engine object, marks, chains and saving.
#include "db_fixtures.h"

#include "common/test_environment.h"
#include "platform/graphics/image_canvas.h"
#include "quizmint/app/database/question_database.h"
#include "platform/emf_writer.h"
#include "quizmint/app/questions/broken_question.h"
#include "quizmint/app/questions/custom_question.h"
#include "quizmint/app/questions/dynamic_question.h"
#include "quizmint/app/questions/question_factory.h"
#include "quizmint/app/questions/wmf_question.h"
#include "util/xml_writer.h"

#include <gtest/gtest.h>

#include <wx/graphics.h>
#include <wx/sstream.h>
#include <wx/xml/xml.h>

using namespace dbtest;
using Quizmint::Question;

namespace {

// Detaches the root so that the node outlives the local document and the caller owns it; a parse
// failure is reported through EXPECT_TRUE, and the node is returned either way.
std::unique_ptr<wxXmlNode> element(const std::string& xml)
{
    wxStringInputStream in(wxString::FromUTF8(xml));
    wxXmlDocument doc(in);
    EXPECT_TRUE(doc.IsOk()) << xml;
    return std::unique_ptr<wxXmlNode>(doc.DetachRoot());
}

// Questions are reference counted, so the smart pointer ends ownership with Release() instead of
// delete, and a null pointer is skipped.
struct Released {
    void operator()(Question* q) const
    {
        if (q != nullptr)
            q->Release();
    }
};
using QuestionPtr = std::unique_ptr<Question, Released>;

// An engine object whose answers the test sets.
struct ScriptedEngine : Quizmint::EngineQuestion {
    // Each array is indexed by the part flag: 0 for the question, 1 for the solution, as getSize,
    // getBreaks and getAnchor read it.
    double width[2] = {150, 70};
    double height[2] = {100, 80};
    std::vector<double> breaks[2];
    double anchor[2] = {1.5, 2.5};
    int marks = 5;
    bool isStaticFlag = false;
    // Counts the calls to generate().
    int generated = 0;
    // Copies the whole object, so a clone keeps the sizes, breaks, marks and static flag set by
    // the test.
    std::unique_ptr<EngineQuestion> Clone() const override { return std::make_unique<ScriptedEngine>(*this); }
    void generate() override { ++generated; }
    void draw(wxGraphicsContext*, bool) override {}
    void getSize(bool s, double& w, double& h) override { w = width[s], h = height[s]; }
    // Appends rather than replaces, so any entries the caller placed in the vector first stay in
    // front; the tests expect a leading 0.
    void getBreaks(bool s, std::vector<double>& out) override
    {
        out.insert(out.end(), breaks[s].begin(), breaks[s].end());
    }
    double getAnchor(bool s) override { return anchor[s]; }
    int getMarks() override { return marks; }
    bool isStatic() override { return isStaticFlag; }
    void setStatic(bool v) override { isStaticFlag = v; }
    // Opens an element and leaves it for the caller to close; a saved test shows it as the single
    // child of its wrapper element.
    void saveInputStates(XmlWriter& w) override { w.OpenElement("inputstates"); }
    void saveLayout(XmlWriter& w, bool s) override
    {
        w.OpenElement("layout");
        w.AddAttribute("part", s ? "1" : "0");
    }
};

// Each case gives an element, the custom flag, the expected kind (or none) and a text the log must
// contain.
TEST(DbQuestion, FactoryKinds)
{
    struct Case {
        const char* xml;
        bool custom;
        const char* kind; // null: no question
        const char* log;
    };
    const Case cases[] = {
        {"<question uid=\"a\"/>", false, "wmf", ""},
        {"<question type=\"dynamic\" uid=\"a\"/>", false, "dynamic", ""},
        {"<question type=\"svg\" uid=\"a\"/>", false, nullptr, "Question failed to load."},
        {"<question uid=\"a\"/>", true, "custom", ""},
        {"<question type=\"dynamic\" uid=\"a\"/>", true, nullptr, "Non-wmf custom questions are not supported."},
        {"<item uid=\"a\"/>", false, nullptr, ""},
    };
    for (const Case& c : cases) {
        auto node = element(c.xml);
        LogCapture log;
        QuestionPtr q(Quizmint::CreateQuestionFromXml(nullptr, node.get(), c.custom));
        if (c.kind == nullptr) {
            EXPECT_EQ(q, nullptr) << c.xml;
        } else {
            ASSERT_NE(q, nullptr) << c.xml;
            // The custom kind is tested first, so a custom question is reported as custom even if
            // it would also cast to one of the other kinds.
            const std::string kind = dynamic_cast<Quizmint::CustomQuestion*>(q.get())    ? "custom"
                                     : dynamic_cast<Quizmint::WmfQuestion*>(q.get())     ? "wmf"
                                     : dynamic_cast<Quizmint::DynamicQuestion*>(q.get()) ? "dynamic"
                                                                                         : "?";
            EXPECT_EQ(kind, c.kind) << c.xml;
            // A new question starts with a reference count of 1, which QuestionPtr's Release()
            // balances.
            EXPECT_EQ(q->GetRefCount(), 1);
        }
        EXPECT_TRUE(log.contains(c.log)) << c.xml << ": " << log.text();
        // A dynamic question in the custom store is refused with two messages, the specific one
        // and the general load failure.
        if (std::string(c.log).find("Non-wmf") != std::string::npos) {
            EXPECT_TRUE(log.contains("Question failed to load."));
        }
    }
    // A null element gives no question.
    EXPECT_EQ(Quizmint::CreateQuestionFromXml(nullptr, nullptr, false), nullptr);
}

// Missing attributes give 1 mark and anchor 0; marks and qanchor take a leading number ("7 marks"
// gives 7, "1.5e1mm" gives 15) or 0 if there is none; sbreaks items that fail to parse, such as
// "abc", "10mm" or an empty item, are dropped; the break list always starts with 0.
TEST(DbQuestion, AttributesAndDefaults)
{
    struct Case {
        const char* xml;
        int marks;
        double qanchor;
        std::vector<double> sbreaks;
        const char* code;
    };
    const Case cases[] = {
        {"<question/>", 1, 0, {0}, ""},
        {"<question marks=\"4\" qanchor=\"3.25\" code=\"X1\"/>", 4, 3.25, {0}, "X1"},
        {"<question marks=\"abc\" qanchor=\"x\"/>", 0, 0, {0}, ""},
        {"<question marks=\"7 marks\" qanchor=\"1.5e1mm\"/>", 7, 15, {0}, ""},
        {"<question sbreaks=\"20,abc,45\"/>", 1, 0, {0, 20, 45}, ""},
        {"<question sbreaks=\"10mm,,30\"/>", 1, 0, {0, 30}, ""},
    };
    for (const Case& c : cases) {
        auto node = element(c.xml);
        Quizmint::WmfQuestion q(nullptr, node.get());
        EXPECT_TRUE(q.IsValid()) << c.xml;
        EXPECT_EQ(q.GetMarks(), c.marks) << c.xml;
        // After loading, the default marks equal the marks read from the element.
        EXPECT_EQ(q.GetDefaultMarks(), c.marks) << c.xml;
        EXPECT_DOUBLE_EQ(q.GetAnchor(0), c.qanchor) << c.xml;
        EXPECT_EQ(q.GetBreaks(1), c.sbreaks) << c.xml;
        EXPECT_EQ(q.GetCode(), c.code) << c.xml;
    }
    // A question built from a uid alone is not valid, and its part has no height.
    Quizmint::WmfQuestion bare(nullptr, wxString("u"));
    EXPECT_FALSE(bare.IsValid());
    EXPECT_EQ(bare.GetPartSize(0, -1).height, 0.0);
}

TEST(DbQuestion, SpaceAndSuggestedSpace)
{
    Quizmint::WmfQuestion q(nullptr, wxString("u"));
    // The uid-only constructor leaves the question invalid, so it is marked valid before the space
    // calls.
    q.MarkValid();
    q.SetSpace(12);
    // A negative space is ignored and the earlier 12 is kept, while 0 is accepted below.
    q.SetSpace(-5);
    EXPECT_EQ(q.GetSpace(), 12);
    q.SetSpace(0);
    EXPECT_EQ(q.GetSpace(), 0);
    q.SetMetafile(Quizmint::Metafile::FromBytes(emf(7000, 2000)), 1);
    // The expected value, 1.5 * 24 + 1, is 37.
    EXPECT_DOUBLE_EQ(q.GetSuggestedSpace(), 1.5 * 24 + 1);
}

TEST(DbQuestion, PiecesOfAPart)
{
    Quizmint::WmfQuestion q(nullptr, element("<question sbreaks=\"40\"/>").get());
    q.SetMetafile(Quizmint::Metafile::FromBytes(emf(15000, 9600)), 1); // 150 x (96 + 4)
    auto sbreaks = element("<question sbreaks=\"40\"/>");
    q.ReadAttributes(sbreaks.get()); // breaks 0, 40 again after SetMetafile reset them
    EXPECT_EQ(q.GetBreakCount(1), 2);
    struct Case {
        int piece;
        double height;
    };
    // Piece -1 is the whole part (100 high); piece 0 runs from break 0 to 40 (40); piece 1 runs
    // from 40 to the end (60); pieces past the last break, 2 and 9, fall back to the whole part.
    for (const Case& c : {Case{-1, 100}, Case{0, 40}, Case{1, 60}, Case{2, 100}, Case{9, 100}}) {
        const auto size = q.GetPartSize(1, c.piece);
        EXPECT_DOUBLE_EQ(size.width, 150) << c.piece;
        EXPECT_DOUBLE_EQ(size.height, c.height) << c.piece;
    }
    EXPECT_DOUBLE_EQ(q.GetLayoutHeight(1), 103);
    q.SetSpace(10);
    EXPECT_DOUBLE_EQ(q.GetLayoutHeight(1), 103); // space only counts for the question part
}

TEST(DbQuestion, MetafileDrawsAtItsPhysicalSize)
{
    // 96 dpi canvas in millimetre units: a 40 x 20 mm frame with a rectangle over it.
    gfx::ImageCanvas canvas(400, 200);
    wxGraphicsContext* gc = canvas.context();
    // Without a graphics context the drawing cannot be checked, so the test is skipped.
    if (gc == nullptr)
        GTEST_SKIP() << "no Cairo renderer";
    qmtest::EmfWriter writer(4000, 2000, 1000, 250); // 4 device pixels per mm
    writer.select(0x80000004);                       // black brush
    writer.rectangle(0, 0, 160, 80);                 // the whole 40 x 20 mm
    Quizmint::WmfQuestion q(nullptr, wxString("u"));
    q.MarkValid();
    q.SetMetafile(Quizmint::Metafile::FromBytes(writer.finish()), 0);
    // 96 pixels per inch divided by 25.4 mm per inch gives about 3.78 pixels per mm; scaling the
    // context by this lets DrawPart work in millimetres.
    const double pxPerMm = 96.0 / 25.4;
    gc->Scale(pxPerMm, pxPerMm);
    // Piece -1 draws the whole question part.
    q.DrawPart(gc, 0, -1);
    gc->Flush();
    // Point (20, 10) mm falls on pixel (75, 37), inside the 40 x 20 frame; (60, 10) mm is pixel
    // 226 across and (20, 35) mm is pixel 132 down, both outside the frame, where the canvas must
    // stay white.
    EXPECT_EQ(canvas.pixel(int(20 * pxPerMm), int(10 * pxPerMm)).GetR(), 0);   // inside
    EXPECT_EQ(canvas.pixel(int(60 * pxPerMm), int(10 * pxPerMm)).GetR(), 255); // right of it
    EXPECT_EQ(canvas.pixel(int(20 * pxPerMm), int(35 * pxPerMm)).GetR(), 255); // below it
}

// The placeholder counts as valid and loaded; its question part is 150 wide, and its solution part
// is 70 wide and 4.2 high.
TEST(DbQuestion, BrokenQuestionPlaceholder)
{
    QuestionPtr q(Quizmint::CreateBrokenQuestion(nullptr, "lost-1"));
    EXPECT_TRUE(q->IsValid());
    EXPECT_TRUE(q->IsLoaded());
    EXPECT_EQ(q->GetBreaks(0), (std::vector<double>{0}));
    EXPECT_DOUBLE_EQ(q->GetPartSize(0, -1).width, 150);
    EXPECT_DOUBLE_EQ(q->GetPartSize(1, -1).width, 70);
    EXPECT_DOUBLE_EQ(q->GetPartSize(1, -1).height, 4.2);
}

// Breaks from the engine are given a leading 0; in the solution part some are removed, as each row
// of the table shows, while the question part keeps every one.
TEST(DbQuestion, SolutionBreaksAreThinned)
{
    struct Case {
        std::vector<double> engine;
        std::vector<double> expected;
    };
    const Case cases[] = {
        {{10, 20, 50}, {0, 20, 50}},           {{40, 50, 90}, {0, 40, 90}}, {{}, {0}}, {{5}, {0}},
        {{35, 70, 95, 140}, {0, 35, 70, 140}}, {{30, 60}, {0, 30, 60}}, // exactly 30 mm apart stays
    };
    for (const Case& c : cases) {
        Quizmint::DynamicQuestion q(nullptr, element("<question type=\"dynamic\"/>").get());
        auto engine = std::make_unique<ScriptedEngine>();
        engine->breaks[1] = c.engine;
        // The same list is given to both parts so that the question part shows the unthinned
        // result.
        engine->breaks[0] = c.engine; // question breaks are not thinned
        q.SetEngineQuestion(std::move(engine));
        q.ComputeBreaks();
        EXPECT_EQ(q.GetBreaks(1), c.expected);
        std::vector<double> all{0};
        all.insert(all.end(), c.engine.begin(), c.engine.end());
        EXPECT_EQ(q.GetBreaks(0), all);
        // The solution anchor is taken from the engine's anchor[1].
        EXPECT_DOUBLE_EQ(q.GetAnchor(1), 2.5);
    }
}

// Marks set by the user win over the engine's; default marks always follow the engine; a static
// engine that reports 0 marks gives 1, while a non-static one gives 0.
TEST(DbQuestion, DynamicMarksFollowTheEngineUnlessChanged)
{
    struct Case {
        int userMarks; // 0: untouched
        int engineMarks;
        bool isStatic;
        int expectedMarks;
        int expectedDefault;
    };
    const Case cases[] = {
        {0, 5, false, 5, 5},
        {3, 5, false, 3, 5},
        {0, 0, true, 1, 1},
        {0, 0, false, 0, 0},
    };
    for (const Case& c : cases) {
        Quizmint::DynamicQuestion q(nullptr, element("<question type=\"dynamic\"/>").get());
        // A zero in the table means SetMarks is never called.
        if (c.userMarks != 0)
            q.SetMarks(c.userMarks);
        auto engine = std::make_unique<ScriptedEngine>();
        engine->marks = c.engineMarks;
        engine->isStaticFlag = c.isStatic;
        q.SetEngineQuestion(std::move(engine));
        q.UpdateMarks();
        EXPECT_EQ(q.GetMarks(), c.expectedMarks);
        EXPECT_EQ(q.GetDefaultMarks(), c.expectedDefault);
    }
}

// A dynamic question is loaded from an archive through the database: d.xml points to d.lua, whose
// before() sets marks to 3, while the second question names a file that is not in the archive.
TEST(DbQuestion, DynamicQuestionLoadsThroughTheDatabaseReader)
{
    const auto dir = qmtest::make_temp_dir("dyn");
    ScopedStoreDir store(dir);
    const auto path = dir / "dyn.qmx";
    write_archive(path,
                  {entry("database.xml", catalogue("dyn", "<chapter num=\"1\">c</chapter><questions>"
                                                          "<question type=\"dynamic\" uid=\"d\" qfile=\"d.xml\"/>"
                                                          "<question type=\"dynamic\" uid=\"m\" qfile=\"none.xml\"/>"
                                                          "</questions>")),
                   entry("d.xml", "<question><defs file=\"d.lua\"/></question>"),
                   entry("d.lua", "function before() marks = 3 end"),
                   // globals of question code go to its scopes
                   entry("quizmint.lua", "setmetatable(_G, {__index = function(_, k) return _TOP[k] end,"
                                         " __newindex = function(_, k, v) _TOP[k] = v end})")});
    QuestionDatabase db;
    ASSERT_TRUE(db.Open(std::make_unique<Quizmint::ZipFileReader>(wxString(path.string()), false), false));
    // Chapter 1 is assumed to exist; its questions keep the order of the catalogue.
    auto& list = db.FindChapter(1)->GetQuestions();
    Question* d = list[0];
    // No templates: the layouts have no typeset text and keep their placeholder size.
    EXPECT_DOUBLE_EQ(d->GetPartSize(0, -1).height, 50);
    EXPECT_TRUE(d->IsLoaded());
    EXPECT_EQ(d->GetMarks(), 3);
    EXPECT_EQ(d->GetBreaks(1), (std::vector<double>{0}));
    // A clone of a loaded question carries its own engine object.
    QuestionPtr clone(d->Clone());
    EXPECT_TRUE(clone->IsLoaded());
    EXPECT_EQ(clone->GetRefCount(), 1);
    // After Unload the original no longer reports being loaded.
    d->Unload();
    EXPECT_FALSE(d->IsLoaded());
    // The capture starts here, so the message checked comes from the calls made on list[1] below.
    LogCapture log;
    EXPECT_EQ(list[1]->GetPartSize(0, -1).height, 0.0);
    EXPECT_FALSE(list[1]->IsLoaded());
    EXPECT_TRUE(log.contains("Tried to open 'none.xml'"));
}

TEST(DbQuestion, EmptyDynamicQuestionIsStaticAndNotGenerated)
{
    QuestionPtr q(Quizmint::CreateEmptyDynamicQuestion(nullptr, "1-4"));
    // The factory builds a DynamicQuestion, which is why static_cast is used to reach the engine
    // accessors.
    auto* dynamic = static_cast<Quizmint::DynamicQuestion*>(q.get());
    EXPECT_TRUE(q->IsValid());
    ASSERT_TRUE(dynamic->HasEngineQuestion());
    EXPECT_TRUE(dynamic->GetEngineQuestion()->isStatic());
    EXPECT_EQ(q->GetUid(), "1-4");
}

TEST(DbQuestion, ChainsOfVariations)
{
    // Broken questions serve as plain chain members; LinkAfter appends, and variation indices
    // start at 1.
    Quizmint::BrokenQuestion a(nullptr, wxString("a")), b(nullptr, wxString("b")), c(nullptr, wxString("c"));
    b.LinkAfter(&a);
    c.LinkAfter(&b);
    EXPECT_EQ(a.GetVariationCount(), 3);
    EXPECT_EQ(c.GetVariationIndex(), 3);
    EXPECT_EQ(a.LastVariation(), &c);
    // Unlink takes a question out of its chain and returns its next variation, or the previous one
    // when it was last, or null when it was alone; both pieces renumber and recount.
    EXPECT_EQ(b.Unlink(), &c);
    EXPECT_EQ(b.GetVariationIndex(), 1);
    EXPECT_EQ(b.GetVariationCount(), 1);
    EXPECT_EQ(a.GetVariationCount(), 2);
    EXPECT_EQ(c.GetVariationIndex(), 2);
    // Linking after the middle of a chain inserts there.
    b.LinkAfter(&a);
    EXPECT_EQ(a.GetNextVariation(), &b);
    EXPECT_EQ(b.GetNextVariation(), &c);
    EXPECT_EQ(c.Unlink(), &b);
    EXPECT_EQ(a.Unlink(), &b);
    EXPECT_EQ(b.Unlink(), nullptr);
}

// A clone keeps the uid, default marks and code, but returns marks to the default (2, not 6),
// space to 0 and the count to 1, and gets its own metafile.
TEST(DbQuestion, CopiesResetTestState)
{
    Quizmint::WmfQuestion q(nullptr, element("<question uid=\"w\" marks=\"2\" code=\"C\"/>").get());
    q.SetMetafile(Quizmint::Metafile::FromBytes(emf(1000, 1000)), 0);
    q.SetMarks(6);
    q.SetSpace(12);
    // Raising the original's count to 2 shows that the clone's count of 1 is not copied from it.
    q.AddRef();
    QuestionPtr copy(q.Clone());
    EXPECT_EQ(copy->GetMarks(), 2);
    EXPECT_EQ(copy->GetSpace(), 0);
    EXPECT_EQ(copy->GetRefCount(), 1);
    EXPECT_EQ(copy->GetCode(), "C");
    auto* wmf = static_cast<Quizmint::WmfQuestion*>(copy.get());
    ASSERT_NE(wmf->GetMetafile(0), nullptr);
    EXPECT_NE(wmf->GetMetafile(0), q.GetMetafile(0)); // its own copy
}

TEST(DbQuestion, SavedIntoATest)
{
    XmlWriter writer("test");
    // Opening the children of the test element makes each SaveToTest call below add a child
    // element under it.
    writer.BeginChildren();
    Quizmint::WmfQuestion w(nullptr, element("<question uid=\"w1\" marks=\"2\"/>").get());
    w.SetSpace(1.5);
    w.SaveToTest(writer);
    Quizmint::DynamicQuestion d(nullptr, element("<question type=\"dynamic\" uid=\"d1\"/>").get());
    d.SetEngineQuestion(std::make_unique<ScriptedEngine>());
    d.SaveToTest(writer);
    Quizmint::DynamicQuestion bare(nullptr, element("<question type=\"dynamic\" uid=\"d2\"/>").get());
    bare.SaveToTest(writer);
    writer.EndChildren();
    wxXmlNode* first = writer.GetDocument().GetRoot()->GetChildren();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetAttribute("uid"), "w1");
    EXPECT_EQ(first->GetAttribute("marks"), "2");
    // Space is written with six decimal places.
    EXPECT_EQ(first->GetAttribute("space"), "1.500000");
    EXPECT_FALSE(first->HasAttribute("type"));
    wxXmlNode* second = first->GetNext();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->GetAttribute("type"), "dynamic");
    std::vector<std::string> children;
    for (wxXmlNode* c = second->GetChildren(); c != nullptr; c = c->GetNext())
        children.push_back(c->GetName().utf8_string() + ">" +
                           (c->GetChildren() ? c->GetChildren()->GetName().utf8_string() : std::string()));
    // With an engine, the input states and the two layouts are wrapped in uistate, qdata and
    // sdata, with the question layout before the solution one.
    EXPECT_EQ(children, (std::vector<std::string>{"uistate>inputstates", "qdata>layout", "sdata>layout"}));
    wxXmlNode* third = second->GetNext();
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(third->GetAttribute("uid"), "d2");
    EXPECT_EQ(third->GetAttribute("type"), "dynamic");
    // Without an engine, a dynamic question saves only its attributes and no child elements.
    EXPECT_EQ(third->GetChildren(), nullptr);
}

} // namespace
