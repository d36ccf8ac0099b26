/*
 * Builds an UpdaterDialog with four entries, the program entry second, and checks its tick rule:
 * the program is updated alone. Its initial ticks cover every entry up to the program. A
 * wxModalDialogHook answers each message box the rule raises and records its text, which lets the
 * test count one message per forced untick. Last, the dialog is shown, given time to paint and
 * captured to a PNG.
 */
#include "quizmint/ui/online/updater_dialog.h"

#include "platform/window_capture.h"
#include "test_environment.h"
#include "util/xml_reader.h"

#include <gtest/gtest.h>
#include <wx/checklst.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/app.h>
#include <wx/xml/xml.h>

namespace {

// Answers message boxes with OK and records their texts.
class UpdaterMessageRecorder : public wxModalDialogHook {
public:
    UpdaterMessageRecorder() { Register(); }
    // Registering in the constructor and unregistering in the destructor confines the hook to the
    // recorder's lifetime.
    ~UpdaterMessageRecorder() override { Unregister(); }
    std::vector<wxString> messages;

protected:
    int Enter(wxDialog* dialog) override
    {
        if (auto* box = dynamic_cast<wxMessageDialog*>(dialog)) {
            messages.push_back(box->GetMessage());
            return wxID_OK;
        }
        // wxID_NONE lets any dialog that is not a message box show normally.
        return wxID_NONE;
    }
    void Exit(wxDialog*) override {}
};

UpdateEntry entry(const std::string& type, const std::string& desc)
{
    const qmutil::XmlTree tree = qmutil::read_xml("<e desc=\"" + desc + "\"/>");
    UpdateEntry e(tree.GetRoot(), "https://server/x?File=");
    e.SetType(type);
    return e;
}

std::vector<bool> ticks(const wxCheckListBox* list)
{
    std::vector<bool> out;
    for (unsigned int i = 0; i < list->GetCount(); ++i)
        out.push_back(list->IsChecked(i));
    return out;
}

TEST(UpdaterDialog, TicksUpToTheProgramAndKeepsItAlone)
{
    const std::vector<UpdateEntry> updates = {
        entry("database", "Algebra v1.3.0"), entry("executable", "Quizmint 2.0.13"),
        entry("database", "Geometry v2.0.0"), entry("database", "Calculus v1.0.1")};
    Quizmint::UpdaterDialog dialog(nullptr, updates, OnlineSettings());
    wxCheckListBox* list = dialog.GetList();
    EXPECT_EQ(ticks(list), (std::vector<bool>{true, true, false, false}));

    UpdaterMessageRecorder recorder;
    // Ticking an item after the program entry: unticked again, with the message.
    list->Check(3, true);
    dialog.ApplyToggleRule();
    EXPECT_EQ(ticks(list), (std::vector<bool>{true, true, false, false}));
    ASSERT_EQ(recorder.messages.size(), 1u);
    EXPECT_EQ(recorder.messages[0], "You must update Quizmint by itself.");

    // Ticking the program while later items are ticked: one message per item unticked;
    // items before it stay.
    recorder.messages.clear();
    list->Check(1, false);
    list->Check(2, true);
    list->Check(3, true);
    dialog.ApplyToggleRule();
    // Ticking later items while the program is unticked is allowed and raises no message.
    EXPECT_EQ(ticks(list), (std::vector<bool>{true, false, true, true}));
    list->Check(1, true);
    dialog.ApplyToggleRule();
    // Re-ticking the program unticks items 2 and 3 and raises one message for each.
    EXPECT_EQ(ticks(list), (std::vector<bool>{true, true, false, false}));
    EXPECT_EQ(recorder.messages.size(), 2u);

    dialog.Show();
    // Yielding lets the dialog lay out and paint before it is captured.
    for (int i = 0; i < 20; ++i)
        wxTheApp->Yield(true);
    const std::string shot = (qmtest::binary_dir() / "tests/updater_dialog.png").string();
    std::string error;
    EXPECT_TRUE(platform::capture_window_png(&dialog, shot, &error)) << error;
    dialog.Hide();
}

} // namespace
