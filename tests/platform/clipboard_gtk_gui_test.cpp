// The system clipboard read through GTK: data this program put there with wxWidgets, and
// data served by another program (xclip), come back byte for byte under their formats.
#include "emf_writer.h"

#include "platform/clipboard/clipboard_formats.h"
#include "platform/clipboard/gtk_clipboard.h"
#include "test_environment.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>
#include <wx/app.h>
#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/utils.h>

using namespace platform;

namespace {

std::vector<uint8_t> sample_emf()
{
    qmtest::EmfWriter w(4000, 2000);
    w.rectangle(0, 0, 30, 30);
    return w.finish();
}

bool offers(GtkClipboardSource& clipboard, const std::string& format)
{
    const std::vector<std::string> formats = clipboard.GetFormats();
    return std::find(formats.begin(), formats.end(), format) != formats.end();
}

// A program serving a file as the clipboard's content until it is stopped.
class XclipServer {
public:
    XclipServer(const std::string& mime, const std::filesystem::path& file)
        : process_({"xclip", "-quiet", "-selection", "clipboard", "-t", mime, "-i", file.string()})
    {
    }
    ~XclipServer() { process_.stop(); }
    bool started() const { return process_.started(); }

private:
    qmtest::ChildProcess process_;
};

bool xclip_available()
{
    return qmtest::run_shell("command -v xclip >/dev/null 2>&1") == 0;
}

} // namespace

TEST(GtkClipboard, ReadsWhatThisProgramPutThere)
{
    const std::vector<uint8_t> emf = sample_emf();
    ASSERT_TRUE(wxTheClipboard->Open());
    auto* both = new wxDataObjectComposite();
    auto* metafile = new wxCustomDataObject(wxDataFormat("image/emf"));
    metafile->SetData(emf.size(), emf.data());
    both->Add(metafile, true);
    both->Add(new wxTextDataObject("x = 4"));
    ASSERT_TRUE(wxTheClipboard->SetData(both));
    wxTheClipboard->Close();

    GtkClipboardSource clipboard;
    EXPECT_TRUE(offers(clipboard, "image/emf"));
    EXPECT_EQ(read_clipboard_metafile(clipboard), emf);
    EXPECT_EQ(read_clipboard_text(clipboard), wxString("x = 4"));
    // Nothing is read beyond the bound asked for.
    EXPECT_FALSE(clipboard.Read("image/emf", emf.size() - 1));
    EXPECT_FALSE(clipboard.Read("image/x-none", 1000));

    wxTheClipboard->Clear();
}

TEST(GtkClipboard, ReadsWhatAnotherProgramServes)
{
    if (!xclip_available())
        GTEST_SKIP() << "xclip is not installed";
    const std::vector<uint8_t> emf = sample_emf();
    const std::filesystem::path file = qmtest::make_temp_dir("xclip") / "picture.emf";
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(emf.data()), std::streamsize(emf.size()));

    XclipServer server("image/x-emf", file);
    ASSERT_TRUE(server.started());
    GtkClipboardSource clipboard;
    // This process may still hold the clipboard from an earlier test: GTK learns that
    // xclip took it over only while it handles events.
    for (int i = 0; i < 200 && !offers(clipboard, "image/x-emf"); ++i) {
        wxTheApp->Yield(true);
        wxMilliSleep(25);
    }
    ASSERT_TRUE(offers(clipboard, "image/x-emf"));
    EXPECT_EQ(read_clipboard_metafile(clipboard), emf);
    EXPECT_FALSE(read_clipboard_text(clipboard));
}
