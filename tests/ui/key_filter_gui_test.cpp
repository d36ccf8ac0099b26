// The key filter (Delete and Insert as question commands, F1 as context help) and the
// help commands.
#include "../app/db_fixtures.h"
#include "quizmint/ui/browser_help_controller.h"
#include "quizmint/ui/command_ids.h"
#include "quizmint/ui/key_filter.h"
#include "test_environment.h"
#include "ui_fixtures.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include <wx/button.h>
#include <wx/eventfilter.h>
#include <wx/combobox.h>
#include <wx/panel.h>
#include <wx/richtext/richtextctrl.h>
#include <wx/spinctrl.h>
#include <wx/textctrl.h>

using namespace Quizmint;

namespace {

// Builds a key-down event whose Control, Shift and Alt states come from wxMOD_ bits. The event
// object is the focused control the filters judge, which is why the same key gives different
// results on a text field and on a button.
wxKeyEvent key_down(wxWindow* target, int code, int modifiers)
{
    wxKeyEvent event(wxEVT_KEY_DOWN);
    event.m_keyCode = code;
    event.SetControlDown((modifiers & wxMOD_CONTROL) != 0);
    event.SetShiftDown((modifiers & wxMOD_SHIFT) != 0);
    event.SetAltDown((modifiers & wxMOD_ALT) != 0);
    event.SetEventObject(target);
    return event;
}

class KeyFilterTest : public uitest::MainWindowTest {
protected:
    void SetUp() override
    {
        uitest::MainWindowTest::SetUp();
        // Every help page goes to this recorder instead of a browser; returning openerWorks lets a
        // test make opening fail and check the message that follows.
        frame->GetHelpController()->SetOpener([this](const wxString& url) {
            opened.push_back(std::string(url.utf8_str()));
            return openerWorks;
        });
        // The commands the filter posts, seen as they arrive at the main window.
        recorder.test = this;
        // The filter is process-wide, so TearDown removes it before the fixture and recorder are
        // destroyed; otherwise later events would reach a dead object.
        wxEvtHandler::AddFilter(&recorder);
    }
    void TearDown() override
    {
        wxEvtHandler::RemoveFilter(&recorder);
        uitest::MainWindowTest::TearDown();
    }
    struct Recorder : wxEventFilter {
        KeyFilterTest* test = nullptr;
        int FilterEvent(wxEvent& event) override
        {
            // Records only menu commands that carry no event object and have ids from
            // ID_REMOVE_QUESTION to ID_INSERT_AT. Returning Event_Skip leaves every event to be
            // processed normally.
            if (event.GetEventType() == wxEVT_MENU && event.GetEventObject() == nullptr &&
                event.GetId() >= ID_REMOVE_QUESTION && event.GetId() <= ID_INSERT_AT)
                test->posted.push_back(event.GetId());
            return Event_Skip;
        }
    } recorder;
    // Runs the filter, lets queued commands arrive; answers the filter's result.
    int Filter(wxWindow* target, int code, int modifiers = wxMOD_NONE)
    {
        // Following wxEventFilter, a result of -1 lets the key reach the control, and 1 means the
        // filter handled it. Flush delivers the commands the filter queued so that `posted` holds
        // them before the result is returned.
        posted.clear();
        wxKeyEvent event = key_down(target, code, modifiers);
        const int result = MainKeyFilter(event);
        Flush();
        return result;
    }

    std::vector<int> posted;
    std::vector<std::string> opened;
    bool openerWorks = true;
};

} // namespace

// A result of 0 means no command. Delete removes with or without Shift or Control. Insert maps to
// three commands for none, Shift and Control, and to none for Alt or Control+Shift.
TEST(KeyFilterCommand, KeysAndModifiers)
{
    struct Case {
        int key, modifiers, command;
    };
    const Case cases[] = {
        {WXK_DELETE, wxMOD_NONE, ID_REMOVE_QUESTION},
        {WXK_DELETE, wxMOD_SHIFT, ID_REMOVE_QUESTION},
        {WXK_DELETE, wxMOD_CONTROL, ID_REMOVE_QUESTION},
        {WXK_INSERT, wxMOD_NONE, ID_INSERT_QUESTION},
        {WXK_INSERT, wxMOD_SHIFT, ID_INSERT_AT_BEGINNING},
        {WXK_INSERT, wxMOD_CONTROL, ID_INSERT_AT},
        {WXK_INSERT, wxMOD_ALT, 0},
        {WXK_INSERT, wxMOD_CONTROL | wxMOD_SHIFT, 0},
        {WXK_BACK, wxMOD_NONE, 0},
        {'a', wxMOD_NONE, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KeyFilterCommand(c.key, c.modifiers), c.command) << c.key << " " << c.modifiers;
}

TEST_F(KeyFilterTest, TextEntriesKeepTheirKeysOtherControlsMakeCommands)
{
    wxWindow* parent = frame->GetContentPanel();
    auto* button = new wxButton(parent, wxID_ANY, "b");
    auto* text = new wxTextCtrl(parent, wxID_ANY);
    auto* spin = new wxSpinCtrl(parent, wxID_ANY);
    auto* editable = new wxComboBox(parent, wxID_ANY);
    auto* readOnly = new wxComboBox(parent, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, 0, nullptr,
                                    wxCB_READONLY);
    auto* rich = new wxRichTextCtrl(parent, wxID_ANY);
    struct Case {
        wxWindow* target;
        int key, modifiers;
        int result;
        std::vector<int> posted;
    };
    // Text, spin, editable combo and rich text controls keep Delete and Insert (-1, nothing
    // posted). A read-only combo is treated like a button and turns the key into a command.
    const Case cases[] = {
        {text, WXK_DELETE, wxMOD_NONE, -1, {}},
        {spin, WXK_DELETE, wxMOD_NONE, -1, {}},
        {editable, WXK_INSERT, wxMOD_NONE, -1, {}},
        {rich, WXK_DELETE, wxMOD_NONE, -1, {}},
        {readOnly, WXK_DELETE, wxMOD_NONE, 1, {ID_REMOVE_QUESTION}},
        {button, WXK_DELETE, wxMOD_SHIFT, 1, {ID_REMOVE_QUESTION}},
        {button, WXK_INSERT, wxMOD_NONE, 1, {ID_INSERT_QUESTION}},
        {button, WXK_INSERT, wxMOD_SHIFT, 1, {ID_INSERT_AT_BEGINNING}},
        {button, WXK_INSERT, wxMOD_CONTROL, 1, {ID_INSERT_AT}},
        {button, WXK_INSERT, wxMOD_ALT, -1, {}},
        {button, 'x', wxMOD_NONE, -1, {}},
    };
    uitest::DialogScript dialogs; // Insert At asks for a number: cancelled
    for (const Case& c : cases) {
        EXPECT_EQ(Filter(c.target, c.key, c.modifiers), c.result) << c.target->GetClassInfo()->GetClassName();
        EXPECT_EQ(posted, c.posted) << c.target->GetClassInfo()->GetClassName();
    }
    // A key event that is not a key press passes.
    wxKeyEvent up(wxEVT_KEY_UP);
    up.m_keyCode = WXK_DELETE;
    up.SetEventObject(button);
    EXPECT_EQ(MainKeyFilter(up), -1);
}

TEST_F(KeyFilterTest, OtherWindowsKeepDeleteAndInsert)
{
    // Delete on a button in a frame other than the main window passes through and posts nothing.
    auto* other = new wxFrame(nullptr, wxID_ANY, "other");
    auto* button = new wxButton(other, wxID_ANY, "b");
    EXPECT_EQ(Filter(button, WXK_DELETE), -1);
    EXPECT_TRUE(posted.empty());
    other->Destroy();
}

TEST_F(KeyFilterTest, F1OutsideTheMainWindowShowsTheNearestTopic)
{
    auto* other = new wxFrame(nullptr, wxID_ANY, "wizard");
    auto* page = new wxPanel(other);
    page->SetHelpText("wizard.htm");
    auto* inner = new wxButton(page, wxID_ANY, "inner");
    auto* plain = new wxButton(other, wxID_ANY, "plain");
    EXPECT_EQ(HelpKeyFilter(*std::make_unique<wxKeyEvent>(key_down(inner, WXK_F1, wxMOD_NONE))), 1);
    EXPECT_EQ(MainKeyFilter(*std::make_unique<wxKeyEvent>(key_down(plain, WXK_F1, wxMOD_NONE))), 1);
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_NE(opened[0].find("/HelpFiles/wizard.htm"), std::string::npos) << opened[0];
    EXPECT_NE(opened[1].find("/HelpFiles/Help.html"), std::string::npos) << opened[1];
    EXPECT_EQ(opened[0].rfind("file://", 0), 0u);
    // In the main window F1 is the Show Help File accelerator, not the filter's.
    EXPECT_EQ(HelpKeyFilter(*std::make_unique<wxKeyEvent>(key_down(frame->GetContentPanel(), WXK_F1, 0))), -1);
    other->Destroy();
}

TEST_F(KeyFilterTest, HelpCommandsOpenHelpPageAndManual)
{
    dbtest::LogCapture log;
    // Show Help goes through the recording opener. View Manual finds no manual, logs its message,
    // and opens nothing. With the opener failing, Show Help logs the browser message instead.
    Command(ID_SHOW_HELP);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_NE(opened[0].find("/HelpFiles/Help.html"), std::string::npos);
    Command(ID_VIEW_MANUAL); // no manual in the build's data folder
    EXPECT_TRUE(log.contains("Can't find '/HelpFiles/Manual.pdf'.")) << log.text();
    EXPECT_EQ(opened.size(), 1u);
    openerWorks = false;
    Command(ID_SHOW_HELP);
    EXPECT_TRUE(log.contains("Could not open help file. Please make sure you have a browser installed.")) << log.text();
}

TEST(BrowserHelpController, TopicNamesStayInsideTheHelpFolder)
{
    BrowserHelpController controller;
    // The install folder contains a blank, which appears as %20 in the URL. A topic that climbs
    // out with ".." and an empty topic both fall back to Help.html in the help folder.
    controller.Initialize("/opt/quiz mint");
    std::vector<std::string> opened;
    controller.SetOpener([&](const wxString& url) {
        opened.push_back(std::string(url.utf8_str()));
        return true;
    });
    controller.DisplaySection("preview.htm");
    controller.DisplaySection("../../etc/passwd");
    controller.DisplaySection(wxString());
    ASSERT_EQ(opened.size(), 3u);
    EXPECT_EQ(opened[0], "file:///opt/quiz%20mint/HelpFiles/preview.htm");
    EXPECT_EQ(opened[1], "file:///opt/quiz%20mint/HelpFiles/Help.html");
    EXPECT_EQ(opened[2], "file:///opt/quiz%20mint/HelpFiles/Help.html");
}

namespace {

// PATH set to one folder while it lives.
class ScopedPath {
public:
    explicit ScopedPath(const std::filesystem::path& folder)
    {
        // If PATH was unset, saved_ stays empty and the destructor leaves PATH set to an empty
        // string.
        if (const char* old = std::getenv("PATH"))
            saved_ = old;
        setenv("PATH", folder.c_str(), 1);
    }
    ~ScopedPath() { setenv("PATH", saved_.c_str(), 1); }

private:
    std::string saved_;
};

// The help commands with the real browser opener, "xdg-open" being a stub on PATH that
// writes down the address it was given.
class HelpBrowserTest : public uitest::MainWindowTest {
protected:
    void SetUp() override
    {
        uitest::MainWindowTest::SetUp();
        stubs = qmtest::make_temp_dir("xdg-open");
        std::filesystem::create_directories(stubs / "with");
        std::filesystem::create_directories(stubs / "without");
        record = stubs / "opened.txt";
        const std::filesystem::path stub = stubs / "with" / "xdg-open";
        // The stub appends each argument it gets, one per line, to opened.txt; owner_all makes it
        // executable. The "without" folder stays empty, so with PATH pointing there no xdg-open
        // can be found.
        qmtest::write_file(stub, "#!/bin/sh\nprintf '%s\\n' \"$@\" >> '" + record.string() + "'\n");
        std::filesystem::permissions(stub, std::filesystem::perms::owner_all);
    }
    // The addresses the stub was given so far, waiting a little for it to run.
    std::vector<std::string> Opened(size_t expected, int waits = 500)
    {
        // Rereads the whole record each round and stops once it holds at least `expected` lines.
        // After `waits` rounds, pumping events between reads, it returns whatever was read,
        // possibly fewer lines.
        std::vector<std::string> lines;
        for (int i = 0; i < waits; ++i) {
            lines.clear();
            if (std::filesystem::exists(record)) {
                std::istringstream in(qmtest::read_file(record));
                for (std::string line; std::getline(in, line);)
                    lines.push_back(line);
            }
            if (lines.size() >= expected)
                break;
            Flush(10);
        }
        return lines;
    }
    std::filesystem::path stubs, record;
};

} // namespace

TEST_F(HelpBrowserTest, HelpPagesOpenInTheBrowserThatXdgOpenStarts)
{
    dbtest::LogCapture log;
    {
        ScopedPath path(stubs / "with");
        Command(ID_SHOW_HELP);
        // Calls the controller directly, as F1 on the wizard would, so two pages are expected from
        // the stub.
        frame->GetHelpController()->DisplaySection("wizard.htm"); // F1 on the wizard
    }
    const std::vector<std::string> opened = Opened(2);
    ASSERT_EQ(opened.size(), 2u);
    const std::string prefix = "file://";
    // Nothing waits for the two xdg-open runs, so they may write down their pages in
    // either order.
    for (const std::string page : {"/HelpFiles/Help.html", "/HelpFiles/wizard.htm"}) {
        const auto url = std::find_if(opened.begin(), opened.end(),
                                      [&](const std::string& u) { return u.find(page) != std::string::npos; });
        ASSERT_NE(url, opened.end()) << page << " not among " << opened[0] << ", " << opened[1];
        ASSERT_EQ(url->rfind(prefix, 0), 0u) << *url;
        // The page is there (the build's data folder has no blanks to escape).
        EXPECT_TRUE(std::filesystem::exists(url->substr(prefix.size()))) << *url;
    }
    EXPECT_FALSE(log.contains("Could not open help file")) << log.text();

    // Without any xdg-open the teacher is told.
    {
        ScopedPath path(stubs / "without");
        Command(ID_SHOW_HELP);
    }
    EXPECT_TRUE(log.contains("Could not open help file. Please make sure you have a browser installed.")) << log.text();
    // A short wait that must still find only the first two lines, showing the run without xdg-open
    // wrote nothing.
    EXPECT_EQ(Opened(3, 30).size(), 2u);
}
