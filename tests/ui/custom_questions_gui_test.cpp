// The custom-question dialogs from the main window's command, on a clipboard of memory:
// what each kind of clipboard content becomes, the store after add, edit, delete and
// cancel, the buttons' states while stepping through the questions.
#include "platform/clipboard/clipboard_source.h"
#include "platform/emf/emf_reader.h"
#include "platform/emf_writer.h"
#include "platform/graphics/image.h"
#include "platform/graphics/image_canvas.h"
#include "platform/wmf_writer.h"
#include "platform/window_capture.h"
#include "quizmint/app/questions/custom_question.h"
#include "quizmint/app/testdoc/test_document.h"
#include "quizmint/ui/command_ids.h"
#include "quizmint/ui/dialogs/custom_question_panel.h"
#include "quizmint/ui/dialogs/edit_custom_question_dialog.h"
#include "quizmint/ui/dialogs/manage_custom_questions_dialog.h"
#include "quizmint/ui/question_display.h"
#include "quizmint/ui/question_panel.h"
#include "test_environment.h"
#include "ui_fixtures.h"

#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/mstream.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

using namespace Quizmint;
namespace fs = std::filesystem;

namespace {

// Builds an enhanced metafile of the given size in hundredths of a millimetre holding one filled
// red box. AddStored passes growing widths, so every stored question's picture has different bytes
// and a mix-up between questions shows in the comparisons.
std::vector<uint8_t> emf_picture(int32_t width_hundredths, int32_t height_hundredths)
{
    qmtest::EmfWriter w(width_hundredths, height_hundredths);
    w.create_brush(1, 0, qmtest::kRedRef);
    w.select(1);
    w.rectangle(10, 10, 200, 100);
    return w.finish();
}

// Builds a PNG of a solid blue image, by default 60 by 30 pixels; with alpha it also carries an
// alpha channel, which the paste code must turn into a picture just like an opaque image.
std::vector<uint8_t> png_picture(bool alpha, int width = 60, int height = 30)
{
    // The PNG handler is added only when missing, so calling this once per case never registers it
    // twice.
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxImage::AddHandler(new wxPNGHandler);
    wxImage image(width, height);
    image.SetRGB(wxRect(0, 0, width, height), 0, 0, 255);
    if (alpha) {
        image.InitAlpha();
        // A single fully transparent corner pixel is enough to make the saved PNG carry an alpha
        // channel.
        image.SetAlpha(0, 0, 0);
    }
    wxMemoryOutputStream out;
    image.SaveFile(out, wxBITMAP_TYPE_PNG);
    // The buffer is sized from the stream, so CopyTo fills it with exactly the saved PNG bytes.
    std::vector<uint8_t> bytes(out.GetSize());
    out.CopyTo(bytes.data(), bytes.size());
    return bytes;
}

// A Windows metafile of 3 x 1 inches: a red box.
std::vector<uint8_t> wmf_picture()
{
    // The clipboard test expects 76.2 mm by 25.4 mm from this picture, which is the 3 by 1 inches
    // named above.
    qmtest::WmfWriter w(qmtest::WmfBox{0, 0, 3000, 1000, 1000});
    w.create_brush(0, qmtest::kWmfRed);
    w.select(0);
    w.rectangle(100, 100, 2900, 900);
    return w.finish();
}

// What a metafile holds: its text records' characters, and whether it carries bitmaps.
struct Records {
    std::u16string text;
    int bitmaps = 0;
};

// Walks every record of the metafile. It counts the records that draw bitmaps and collects the
// characters of each wide-text record, so a test can check that pasted text stayed text.
Records records_of(const std::vector<uint8_t>& emf)
{
    Records found;
    gfx::EmfRecordReader reader(emf.data(), emf.size());
    gfx::EmfRecord r;
    while (reader.next(r)) {
        if (r.type == gfx::emr::STRETCHDIBITS || r.type == gfx::emr::BITBLT || r.type == gfx::emr::STRETCHBLT)
            ++found.bitmaps;
        if (r.type != gfx::emr::EXTTEXTOUTW)
            continue;
        // The reader's offsets start after the record's 8-byte type and size, which puts the
        // character count at 36 and the string offset at 40. The string offset is counted from the
        // record's start, hence the offset - 8 below.
        const uint32_t count = r.u32(36), offset = r.u32(40);
        // The loop stops at the count or at the record's end. It also stops when the offset is
        // below 8, which would otherwise wrap around as an unsigned value.
        for (uint32_t i = 0; i < count && offset >= 8 && r.has(offset - 8 + 2 * i, 2); ++i)
            found.text.push_back(char16_t(r.u16(offset - 8 + 2 * i)));
        // Records end at words, runs and lines: read as words with single blanks.
        found.text.push_back(u' ');
    }
    // Collapses the blanks: a leading blank and any repeated blank are dropped. For example "Bold"
    // + ' ' + ' ' + "question" + ' ' becomes "Bold question ", so the expected words are found
    // with find.
    std::u16string words;
    for (char16_t c : found.text)
        if (c != u' ' || (!words.empty() && words.back() != u' '))
            words.push_back(c);
    found.text = words;
    return found;
}

// The rightmost column of a picture drawn at 4 pixels a millimetre that is not white.
int rightmost_ink(const Metafile& picture, int& width)
{
    // At 4 pixels a millimetre, one pixel is 25 hundredths of a millimetre. A 65 mm solution
    // (6500) is drawn 260 pixels wide.
    width = int(picture.GetWidthHundredthsMm() / 25);
    const int height = int(picture.GetHeightHundredthsMm() / 25);
    auto emf = gfx::Metafile::FromEmf(picture.GetBytes());
    gfx::ImageCanvas canvas(width, height);
    // If the bytes don't parse as a metafile, nothing is drawn and the result stays -1.
    if (emf)
        canvas.graphics().DrawImage(*emf, 0, 0, width, height);
    int right = -1;
    // Each row only scans the columns right of the best one found so far. A pixel counts as ink
    // when red or green is below 200, which catches both the red box and the blue image but not
    // white.
    for (int y = 0; y < height; ++y)
        for (int x = right + 1; x < width; ++x)
            if (canvas.pixel(x, y).GetR() < 200 || canvas.pixel(x, y).GetG() < 200)
                right = x;
    // Returns -1 when no pixel is inked; width is set either way.
    return right;
}

std::string file_bytes(const std::string& path)
{
    // A missing or unreadable file gives an empty string. That is why the cancel test asserts that
    // its snapshot isn't empty.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Sends a button event straight to the button's handler, as a click would, without needing a
// running event loop. The asserts stop the calling test when the button is absent or disabled, so
// a script can't click something a user couldn't.
void click(wxWindow* dialog, int id)
{
    auto* button = wxDynamicCast(dialog->FindWindow(id), wxButton);
    ASSERT_NE(button, nullptr) << id;
    ASSERT_TRUE(button->IsEnabled()) << id;
    wxCommandEvent event(wxEVT_BUTTON, id);
    event.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(event);
}

bool enabled(wxWindow* dialog, int id)
{
    // A button that isn't in the dialog counts as disabled.
    wxWindow* button = dialog->FindWindow(id);
    return button != nullptr && button->IsEnabled();
}

// Writes a picture of a dialog when QM_SCREENSHOT_DIR names a folder (for looking at).
void screenshot(wxWindow* window, const std::string& name)
{
    // Without the variable, no picture is taken, so tests don't depend on a display that can be
    // captured.
    const char* dir = std::getenv("QM_SCREENSHOT_DIR");
    if (dir == nullptr)
        return;
    window->Raise();
    window->Update();
    // Pumps pending events for about 200 ms so the window is painted before it is captured.
    for (int i = 0; i < 20; ++i) {
        wxTheApp->ProcessPendingEvents();
        while (wxTheApp->Pending())
            wxTheApp->Dispatch();
        wxMilliSleep(10);
    }
    std::string error;
    EXPECT_TRUE(platform::capture_window_png(window, std::string(dir) + "/" + name + ".png", &error)) << error;
}

// And the metafile itself, to look at with another program.
void save_picture(const Metafile* picture, const std::string& name)
{
    // Does nothing when no folder is named or no picture was made, as in the cases that end in the
    // message.
    const char* dir = std::getenv("QM_SCREENSHOT_DIR");
    if (dir == nullptr || picture == nullptr)
        return;
    std::ofstream(std::string(dir) + "/" + name + ".emf", std::ios::binary)
        .write(reinterpret_cast<const char*>(picture->GetBytes().data()), std::streamsize(picture->GetBytes().size()));
}

// Runs the two dialogs from scripts inside their modal loops; message boxes are answered
// from the queue and recorded.
class CustomDialogScript : public uitest::DialogScript {
public:
    // Runs inside the manage dialog's loop; afterwards the dialog is closed with its Close button
    // if still open.
    std::function<void(ManageCustomQuestionsDialog&)> manage;
    // One script per edit dialog, taken in the order the dialogs open.
    std::deque<std::function<void(EditCustomQuestionDialog&)>> edits;
    int editResult = 0;

protected:
    // Scripts are queued with CallAfter so that they run inside the dialog's own modal loop. A
    // modal dialog still open after its script is closed, so every loop ends even when a script
    // returns early on a failed assert.
    int Enter(wxDialog* dialog) override
    {
        if (auto* m = dynamic_cast<ManageCustomQuestionsDialog*>(dialog)) {
            m->CallAfter([this, m] {
                if (manage)
                    manage(*m);
                if (m->IsModal())
                    click(m, ManageCustomQuestionsDialog::ID_CLOSE);
            });
            return wxID_NONE;
        }
        if (auto* e = dynamic_cast<EditCustomQuestionDialog*>(dialog)) {
            // With the queue empty, the edit dialog runs no script and is just cancelled.
            auto script = edits.empty() ? nullptr : edits.front();
            if (!edits.empty())
                edits.pop_front();
            e->CallAfter([script, e] {
                if (script)
                    script(*e);
                if (e->IsModal())
                    e->EndModal(wxID_CANCEL);
            });
            return wxID_NONE;
        }
        // Any other dialog, such as a message box, is left to the base script, which answers it.
        return uitest::DialogScript::Enter(dialog);
    }
};

class CustomQuestionsTest : public uitest::MainWindowTest {
protected:
    void SetUp() override
    {
        // The store folder must be set before the main window's SetUp, so the database it opens
        // uses the temporary folder and never a real user store.
        storeDir = qmtest::make_temp_dir("udb");
        QuestionDatabase::SetCustomStoreDir(storeDir.string());
        uitest::MainWindowTest::SetUp();
    }
    void TearDown() override
    {
        uitest::MainWindowTest::TearDown();
        // Cleared only after the base TearDown, so the window closes while still pointing at the
        // temporary store.
        QuestionDatabase::SetCustomStoreDir(wxString());
    }

    QuestionDatabase& Database() { return *State().GetDatabase(); }
    // A reference to the custom chapter's own list: pushing into it adds questions to the
    // database.
    std::vector<Question*>& Customs() { return Database().GetCustomChapter()->GetQuestions(); }
    std::string StorePath() { return std::string(Database().GetCustomStorePath().utf8_str()); }

    // Custom questions made as the store would hold them, with marks 1, 2, 3, ...
    void AddStored(int count)
    {
        // Marks continue from the list's size, so questions added to an empty store get marks 1,
        // 2, 3. Their pictures are 50 mm, 60 mm, 70 mm, ... wide.
        for (int i = 0; i < count; ++i) {
            CustomQuestion* q = CreateCustomQuestion(&Database());
            q->SetMetafile(Metafile::FromBytes(emf_picture(5000 + 1000 * i, 2000)), 0);
            q->SetMarks(int(Customs().size()) + 1);
            Customs().push_back(q);
        }
        // Saved at once, so Reopen and the dialogs find the questions in the store file.
        ASSERT_TRUE(Database().SaveCustomQuestions());
    }

    // Reopens the database, so that the custom questions come from the store file.
    void Reopen() { ASSERT_TRUE(OpenDatabase(uitest::sample_database())); }

    fs::path storeDir;
    platform::MemoryClipboard clipboard;
    // Declared after the clipboard, so it is made after it and destroyed before it. The memory
    // clipboard stands in for the system one for the whole test.
    platform::ClipboardReplacement useClipboard{clipboard};
};

const char* const kNotConvertible = "Current clipboard can't be converted to Windows Enhanced Metafile.";

} // namespace

TEST_F(CustomQuestionsTest, ClipboardContentsBecomePictures)
{
    // A 90 by 30 mm picture, so a pasted metafile can be told apart by its 90 mm width.
    const std::vector<uint8_t> emf = emf_picture(9000, 3000);
    struct Case {
        const char* name;
        std::function<void(platform::MemoryClipboard&)> fill;
        int part;
        double widthMm;                  // 0: no picture, the message
        bool sameBytes = false;          // the metafile offered, byte for byte
        const char16_t* words = nullptr; // written as text records, with no bitmap
        double heightMm = 0;             // when it matters
    };
    // Text becomes 120 mm wide as a question and 65 mm as a solution. For example, 400 by 200
    // pixels is about 106 mm wide, so it is shrunk to 65 mm and keeps its 2:1 shape at 32.5 mm
    // high.
    const Case cases[] = {
        {"metafile as question",
         [&](auto& c) {
             c.Put("image/emf", emf);
             c.Put("text/plain", "x");
         },
         0, 90, true},
        {"metafile as solution", [&](auto& c) { c.Put("image/x-emf", emf); }, 1, 90, true},
        {"windows metafile", [](auto& c) { c.Put("image/x-wmf", wmf_picture()); }, 0, 76.2, false, nullptr, 25.4},
        {"windows metafile, other name", [](auto& c) { c.Put("application/x-wmf", wmf_picture()); }, 1, 76.2},
        {"text as question", [](auto& c) { c.Put("UTF8_STRING", "Solve 2x + 3 = 7.\nShow your working."); }, 0, 120,
         false, u"Solve 2x + 3 = 7. Show your working."},
        {"text as solution", [](auto& c) { c.Put("text/plain", "x = 2"); }, 1, 65, false, u"x = 2"},
        {"rich text", [](auto& c) { c.Put("text/rtf", "{\\rtf1\\ansi {\\b Bold} question\\par}"); }, 0, 120, false,
         u"Bold question"},
        {"image", [](auto& c) { c.Put("image/png", png_picture(false)); }, 1, 65},
        {"image with alpha", [](auto& c) { c.Put("image/png", png_picture(true)); }, 0, 120},
        // 400 pixels are 106 mm: shrunk to the solution's width, and to half that height.
        {"image wider than the solution", [](auto& c) { c.Put("image/png", png_picture(false, 400, 200)); }, 1, 65,
         false, nullptr, 32.5},
        {"empty clipboard", [](auto&) {}, 0, 0},
        {"damaged metafile only", [](auto& c) { c.Put("image/emf", "not a metafile"); }, 1, 0},
        {"damaged windows metafile only", [](auto& c) { c.Put("image/wmf", "not a metafile"); }, 1, 0},
        {"html only", [](auto& c) { c.Put("text/html", "<p>x</p>"); }, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared for each case, so one case's formats never reach the next.
        clipboard.Clear();
        c.fill(clipboard);
        // Records any message box shown while this case runs.
        uitest::DialogScript boxes;
        CustomQuestion* question = CreateCustomQuestion(&Database());
        {
            // Shown without a modal loop, so the test can click its buttons directly and read the
            // working copy.
            EditCustomQuestionDialog dialog(frame, true, question);
            dialog.Show();
            click(&dialog, c.part == 0 ? EditCustomQuestionDialog::ID_PASTE_QUESTION
                                       : EditCustomQuestionDialog::ID_PASTE_SOLUTION);
            const Metafile* picture = dialog.GetWorkingCopy()->GetMetafile(c.part);
            // Pasting into one part never fills the other.
            EXPECT_EQ(dialog.GetWorkingCopy()->GetMetafile(1 - c.part), nullptr);
            if (c.widthMm == 0) {
                EXPECT_EQ(picture, nullptr);
                ASSERT_EQ(boxes.seen.size(), 1u);
                EXPECT_EQ(boxes.seen[0].message, kNotConvertible);
                EXPECT_EQ(boxes.seen[0].title, "Message");
            } else {
                ASSERT_NE(picture, nullptr);
                EXPECT_TRUE(boxes.seen.empty());
                EXPECT_NEAR(picture->GetWidthHundredthsMm() / 100.0, c.widthMm, 0.01);
                // Every picture is more than 2 mm high, so nothing collapsed to a line.
                EXPECT_GT(picture->GetHeightHundredthsMm(), 200);
                // A picture stands on its line's baseline: below it, at most the line's descent.
                if (c.heightMm > 0) {
                    EXPECT_GE(picture->GetHeightHundredthsMm() / 100.0, c.heightMm - 0.05);
                    EXPECT_LE(picture->GetHeightHundredthsMm() / 100.0, c.heightMm + 1.5);
                }
                if (c.sameBytes)
                    EXPECT_EQ(picture->GetBytes(), emf);
                else
                    EXPECT_TRUE(gfx::parse_emf_header(picture->GetBytes().data(), picture->GetBytes().size()));
                // Text stays text: small, and sharp at any size.
                if (c.words != nullptr) {
                    const Records records = records_of(picture->GetBytes());
                    EXPECT_NE(records.text.find(c.words), std::u16string::npos)
                        << std::string(records.text.begin(), records.text.end());
                    EXPECT_EQ(records.bitmaps, 0);
                    EXPECT_LT(picture->GetBytes().size(), 20000u);
                }
                // Nothing of a picture that fills its width is lost on the right.
                if (c.heightMm > 0) {
                    int width = 0;
                    // Ink must reach past nine tenths of the drawn width, so a right edge cut off
                    // by the shrinking fails here.
                    EXPECT_GT(rightmost_ink(*picture, width), width * 9 / 10) << width;
                }
            }
            // The question itself is untouched until the dialog is accepted.
            EXPECT_EQ(question->GetMetafile(c.part), nullptr);
            if (std::string(c.name) == "text as question") {
                screenshot(&dialog, "custom_edit_text_pasted");
                save_picture(picture, "custom_text_question");
            }
            if (std::string(c.name) == "image wider than the solution") {
                screenshot(&dialog, "custom_edit_wide_picture_pasted");
                save_picture(picture, "custom_wide_solution");
            }
        }
        // Released only after the inner block has destroyed the dialog that referred to it.
        question->Release();
    }
}

TEST_F(CustomQuestionsTest, AddingStoresThePastedPicturesAndMarks)
{
    const std::vector<uint8_t> emf = emf_picture(12000, 4000);
    CustomDialogScript script;
    script.manage = [&](ManageCustomQuestionsDialog& m) {
        // An empty store opens with no current question.
        EXPECT_EQ(m.GetCurrent(), nullptr);
        click(&m, ManageCustomQuestionsDialog::ID_ADD);
        // Back at the first (and only) question, shown with its details.
        ASSERT_NE(m.GetCurrent(), nullptr);
        // Shows the marks typed into the edit dialog, not the default of 1.
        EXPECT_EQ(m.GetMarksValue()->GetLabel(), "3");
        EXPECT_EQ(m.GetChapterValue()->GetLabel(), "Custom Questions");
        EXPECT_TRUE(enabled(&m, ManageCustomQuestionsDialog::ID_EDIT));
        EXPECT_FALSE(enabled(&m, ManageCustomQuestionsDialog::ID_NEXT));
        screenshot(&m, "custom_manage_one_question");
    };
    script.edits.push_back([&](EditCustomQuestionDialog& e) {
        EXPECT_EQ(e.GetTitle(), "Add Custom Question");
        // A new question starts at 1 mark.
        EXPECT_EQ(e.GetMarksBox()->GetValue(), "1");
        EXPECT_EQ(e.FindWindow(EditCustomQuestionDialog::ID_ACCEPT)->GetLabel(), "Add question");
        clipboard.Put("image/emf", emf);
        click(&e, EditCustomQuestionDialog::ID_PASTE_QUESTION);
        clipboard.Clear();
        clipboard.Put("text/plain", "x = 4");
        // Text pasted as the solution becomes 65 mm wide, the 6500 checked after the reopen.
        click(&e, EditCustomQuestionDialog::ID_PASTE_SOLUTION);
        e.GetMarksBox()->ChangeValue("3");
        screenshot(&e, "custom_add_both_pasted");
        click(&e, EditCustomQuestionDialog::ID_ACCEPT);
    });
    Command(ID_CUSTOM_QUESTIONS);
    // An empty queue proves that the edit dialog was really opened.
    EXPECT_TRUE(script.edits.empty());

    // Reading back after a reopen checks the store file itself, not the questions still in memory.
    Reopen();
    ASSERT_EQ(Customs().size(), 1u);
    auto* stored = dynamic_cast<CustomQuestion*>(Customs()[0]);
    ASSERT_NE(stored, nullptr);
    // Called before reading the pictures, as with every question read back from the store.
    stored->Load();
    EXPECT_EQ(stored->GetMarks(), 3);
    ASSERT_NE(stored->GetMetafile(0), nullptr);
    EXPECT_EQ(stored->GetMetafile(0)->GetBytes(), emf);
    ASSERT_NE(stored->GetMetafile(1), nullptr);
    EXPECT_NEAR(stored->GetMetafile(1)->GetWidthHundredthsMm(), 6500, 1);
}

TEST_F(CustomQuestionsTest, AddingWithOnlyAQuestionPictureStoresNoSolution)
{
    CustomDialogScript script;
    script.manage = [&](ManageCustomQuestionsDialog& m) { click(&m, ManageCustomQuestionsDialog::ID_ADD); };
    script.edits.push_back([&](EditCustomQuestionDialog& e) {
        clipboard.Put("image/emf", emf_picture(8000, 2000));
        click(&e, EditCustomQuestionDialog::ID_PASTE_QUESTION);
        click(&e, EditCustomQuestionDialog::ID_ACCEPT);
    });
    Command(ID_CUSTOM_QUESTIONS);
    Reopen();
    ASSERT_EQ(Customs().size(), 1u);
    auto* stored = dynamic_cast<CustomQuestion*>(Customs()[0]);
    stored->Load();
    EXPECT_NE(stored->GetMetafile(0), nullptr);
    EXPECT_EQ(stored->GetMetafile(1), nullptr);
}

// Both the add and the edit are cancelled after changing every field. Neither the store file nor
// the existing question may change.
TEST_F(CustomQuestionsTest, CancelLeavesTheStoreAndTheListAsTheyWere)
{
    AddStored(1);
    std::string before;
    CustomDialogScript script;
    script.manage = [&](ManageCustomQuestionsDialog& m) {
        // Read inside the dialog, since the dialog writes the store when it opens.
        before = file_bytes(StorePath()); // as the dialog stored it on opening
        click(&m, ManageCustomQuestionsDialog::ID_ADD);
        click(&m, ManageCustomQuestionsDialog::ID_EDIT);
    };
    // Two identical scripts: one for the add dialog, one for the edit dialog.
    for (int i = 0; i < 2; ++i)
        script.edits.push_back([&](EditCustomQuestionDialog& e) {
            clipboard.Put("text/plain", "changed");
            click(&e, EditCustomQuestionDialog::ID_PASTE_QUESTION);
            click(&e, EditCustomQuestionDialog::ID_PASTE_SOLUTION);
            e.GetMarksBox()->ChangeValue("9");
            click(&e, wxID_CANCEL);
        });
    Question* only = Customs()[0];
    // Copied before the dialogs run, so a change to the question's picture would show.
    const std::vector<uint8_t> picture = static_cast<CustomQuestion*>(only)->GetMetafile(0)->GetBytes();
    Command(ID_CUSTOM_QUESTIONS);
    ASSERT_FALSE(before.empty());
    EXPECT_EQ(file_bytes(StorePath()), before);
    ASSERT_EQ(Customs().size(), 1u);
    EXPECT_EQ(Customs()[0], only);
    EXPECT_EQ(only->GetMarks(), 1);
    EXPECT_EQ(static_cast<CustomQuestion*>(only)->GetMetafile(0)->GetBytes(), picture);
    EXPECT_EQ(static_cast<CustomQuestion*>(only)->GetMetafile(1), nullptr);
}

TEST_F(CustomQuestionsTest, MarksBoxReadsItsLeadingNumberAndIgnoresText)
{
    struct Case {
        const char* text;
        int marks;
    };
    // Text without a leading number keeps the question's marks, which is why the empty and "abc"
    // cases expect 2. A leading blank or plus sign still gives the number.
    const Case cases[] = {{"7", 7}, {" 12abc", 12}, {"", 2}, {"abc", 2}, {"+4", 4}};
    AddStored(2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Reset for each case, since an accepted edit changes the marks that the next case starts
        // from.
        Customs()[1]->SetMarks(2);
        CustomDialogScript script;
        script.manage = [&](ManageCustomQuestionsDialog& m) {
            // Steps to the second question, whose marks are 2.
            click(&m, ManageCustomQuestionsDialog::ID_NEXT);
            click(&m, ManageCustomQuestionsDialog::ID_EDIT);
        };
        script.edits.push_back([&](EditCustomQuestionDialog& e) {
            EXPECT_EQ(e.GetTitle(), "Edit Custom Question");
            EXPECT_EQ(e.GetMarksBox()->GetValue(), "2");
            e.GetMarksBox()->ChangeValue(c.text);
            click(&e, EditCustomQuestionDialog::ID_ACCEPT);
        });
        Command(ID_CUSTOM_QUESTIONS);
        EXPECT_EQ(Customs()[1]->GetMarks(), c.marks);
    }
}

TEST_F(CustomQuestionsTest, SteppingEditingAndTheButtonsStates)
{
    CustomDialogScript script;
    script.manage = [&](ManageCustomQuestionsDialog& m) {
        // With no questions, every button but Add is disabled, and Import and Export are hidden.
        for (int id : {ManageCustomQuestionsDialog::ID_EDIT, ManageCustomQuestionsDialog::ID_DELETE,
                       ManageCustomQuestionsDialog::ID_NEXT, ManageCustomQuestionsDialog::ID_PREVIOUS})
            EXPECT_FALSE(enabled(&m, id)) << id;
        EXPECT_TRUE(enabled(&m, ManageCustomQuestionsDialog::ID_ADD));
        EXPECT_FALSE(m.FindWindow(ManageCustomQuestionsDialog::ID_IMPORT)->IsShown());
        EXPECT_FALSE(m.FindWindow(ManageCustomQuestionsDialog::ID_EXPORT)->IsShown());
        EXPECT_EQ(m.GetMarksValue()->GetLabel(), "");
        EXPECT_EQ(m.GetQuestionPanel()->GetQuestionDisplay()->GetQuestion(), nullptr);
        screenshot(&m, "custom_manage_empty");
    };
    Command(ID_CUSTOM_QUESTIONS);

    // Three questions with marks 1, 2 and 3; the third is the one edited below.
    AddStored(3);
    Question* third = Customs()[2];
    script.manage = [&](ManageCustomQuestionsDialog& m) {
        EXPECT_EQ(m.GetPosition(), 0u);
        EXPECT_FALSE(enabled(&m, ManageCustomQuestionsDialog::ID_PREVIOUS));
        click(&m, ManageCustomQuestionsDialog::ID_NEXT);
        click(&m, ManageCustomQuestionsDialog::ID_NEXT);
        EXPECT_EQ(m.GetCurrent(), third);
        EXPECT_EQ(m.GetMarksValue()->GetLabel(), "3");
        EXPECT_EQ(m.GetQuestionPanel()->GetSolutionDisplay()->GetQuestion(), third);
        EXPECT_FALSE(enabled(&m, ManageCustomQuestionsDialog::ID_NEXT));
        EXPECT_TRUE(enabled(&m, ManageCustomQuestionsDialog::ID_PREVIOUS));
        click(&m, ManageCustomQuestionsDialog::ID_EDIT);
        // Position 0 after the edit, even though the third question was current before it.
        EXPECT_EQ(m.GetPosition(), 0u); // every change returns to the first question
        click(&m, ManageCustomQuestionsDialog::ID_NEXT);
        EXPECT_EQ(m.GetPosition(), 1u);
        click(&m, ManageCustomQuestionsDialog::ID_PREVIOUS);
        EXPECT_EQ(m.GetPosition(), 0u);
    };
    script.edits.push_back([&](EditCustomQuestionDialog& e) {
        EXPECT_EQ(e.GetMarksBox()->GetValue(), "3");
        // Accepting without a paste keeps the pictures the question had.
        click(&e, EditCustomQuestionDialog::ID_ACCEPT);
    });
    // Taken from the question in memory before the reopen, to compare with what the store holds
    // after the edit.
    const std::vector<uint8_t> picture = static_cast<CustomQuestion*>(third)->GetMetafile(0)->GetBytes();
    Reopen(); // the pictures now come from the store
    // Reassigned because Reopen makes new questions. The manage script captures third by
    // reference, so it compares against this new pointer.
    third = Customs()[2];
    Command(ID_CUSTOM_QUESTIONS);
    Reopen();
    auto* stored = static_cast<CustomQuestion*>(Customs()[2]);
    stored->Load();
    ASSERT_NE(stored->GetMetafile(0), nullptr);
    EXPECT_EQ(stored->GetMetafile(0)->GetBytes(), picture);
}

TEST_F(CustomQuestionsTest, DeleteAsksFirstAndRemovesFromTheTestToo)
{
    AddStored(2);
    Question* first = Customs()[0];
    Question* second = Customs()[1];
    // The question is also in the test and in the browser, so deleting it must reach both.
    State().GetTest().AddQuestion(first);
    // The browser lists and shows the question while the dialog deletes it.
    Browser().SetQuestionList(Customs());

    CustomDialogScript script;
    // Answers for the two confirmation boxes, in order: the first is refused, the second accepted.
    script.answers = {wxID_NO, wxID_YES};
    std::string beforeNo, afterNo;
    script.manage = [&](ManageCustomQuestionsDialog& m) {
        beforeNo = file_bytes(StorePath());
        click(&m, ManageCustomQuestionsDialog::ID_DELETE); // answered No
        afterNo = file_bytes(StorePath());
        // After No, the same question stays current and the store bytes are unchanged.
        EXPECT_EQ(m.GetCurrent(), first);
        click(&m, ManageCustomQuestionsDialog::ID_DELETE); // answered Yes
        // After Yes, the next question becomes current.
        EXPECT_EQ(m.GetCurrent(), second);
    };
    Command(ID_CUSTOM_QUESTIONS);
    EXPECT_EQ(beforeNo, afterNo);
    ASSERT_EQ(script.seen.size(), 2u); // the two questions
    EXPECT_EQ(script.seen[0].title, "Delete Custom Question");
    EXPECT_NE(script.seen[0].message.find("removed from the test"), std::string::npos) << script.seen[0].message;
    // Only the second question remains in the custom chapter.
    EXPECT_EQ(Customs(), std::vector<Question*>{second});
    EXPECT_TRUE(State().GetTest().GetQuestions().empty());
    for (const QuestionRef& listed : Browser().GetNavigationList())
        EXPECT_NE(listed.get(), first);

    Reopen();
    ASSERT_EQ(Customs().size(), 1u);
    // The surviving question keeps its marks of 2 in the store file.
    EXPECT_EQ(Customs()[0]->GetMarks(), 2);
}

TEST_F(CustomQuestionsTest, AStoreThatCannotBeWrittenIsReported)
{
    // A folder where the store's file should be: every save fails.
    fs::create_directories(StorePath());
    CustomDialogScript script;
    // One OK for each error box: one when the dialog opens and one after the question is added.
    script.answers = {wxID_OK, wxID_OK};
    script.manage = [&](ManageCustomQuestionsDialog& m) { click(&m, ManageCustomQuestionsDialog::ID_ADD); };
    script.edits.push_back([&](EditCustomQuestionDialog& e) {
        clipboard.Put("text/plain", "x");
        click(&e, EditCustomQuestionDialog::ID_PASTE_QUESTION);
        click(&e, EditCustomQuestionDialog::ID_ACCEPT);
    });
    Command(ID_CUSTOM_QUESTIONS);
    ASSERT_EQ(script.seen.size(), 2u); // on opening, and after the question was added
    for (const auto& seen : script.seen) {
        EXPECT_EQ(seen.title, "Error");
        EXPECT_NE(seen.message.find("could not be saved"), std::string::npos) << seen.message;
        // Each message names the store's path, so the user can see which file couldn't be written.
        EXPECT_NE(seen.message.find(StorePath()), std::string::npos) << seen.message;
    }
    // The question stays for this session.
    EXPECT_EQ(Customs().size(), 1u);
}
