// The print command through GTK's own print dialog: "What to print?" and the print dialog
// are answered with Return (pressed through the X server), the dialog's printer is GTK's
// "Print to File" with a PDF file as its output. The file must hold the pages print-pdf
// writes, every one of them at full size, with the question number at the same place.
#include "page_compare.h"
#include "preview_fixtures.h"

#include "test_environment.h"
#include "platform/print_to_file.h"
#include "quizmint/app/app_state.h"
#include "quizmint/app/database/chapter.h"
#include "quizmint/app/database/question_database.h"
#include "quizmint/app/questions/question.h"
#include "quizmint/app/testdoc/test_document.h"
#include "quizmint/ui/printing/pdf_export.h"
#include "quizmint/ui/printing/print_command.h"
#include "quizmint/ui/printing/what_to_print_dialog.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/cmndata.h>
#include <wx/frame.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include <cstdlib>
#include <sstream>

namespace fs = std::filesystem;

namespace {

std::string squeezed(const std::string& text)
{
    std::string out;
    for (char c : text)
        if (c != ' ' || out.empty() || out.back() != ' ')
            out += c;
    return out;
}

// Left edge (points) of the first word "1" on page 1.
double first_number_x(const fs::path& pdf)
{
    const fs::path html = pdf.string() + ".html";
    qmtest::run_program({"pdftotext", "-bbox", "-f", "1", "-l", "1", pdf.string(), html.string()});
    const std::string page = qmtest::read_file(html);
    const size_t at = page.find(">1</word>");
    if (at == std::string::npos)
        return -1;
    const size_t start = page.rfind("<word", at);
    std::istringstream attributes(page.substr(start, at - start));
    std::string token;
    while (attributes >> token)
        if (token.rfind("xMin=\"", 0) == 0)
            return std::strtod(token.c_str() + 6, nullptr);
    return -1;
}

TEST(PrintThroughGtk, PrintToFileGivesThePagesOfPrintPdf)
{
    if (qmtest::run_shell("pdfinfo -v >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "poppler-utils missing";
    const fs::path saved = fs::current_path();
    const fs::path dir = qmtest::make_temp_dir("gtkprint");
    const fs::path database = pvtest::write_sample_database(dir);
    auto* state = new AppState((qmtest::binary_dir() / "data").string(), [](const wxString&) {});
    SetAppState(state);
    ASSERT_TRUE(state->OpenDatabase(wxString::FromUTF8(database.string())));
    TestDocument& test = state->GetTest();
    for (auto& [key, chapter] : state->GetDatabase()->GetChapters())
        for (Quizmint::Question* question : chapter->GetQuestions()) {
            test.AddQuestion(question, -1, true);
            question->SetSpace(60);
        }
    // A teacher's header pasted from a word processor: its right stop on the margin keeps
    // "Date" beside "Name".
    test.testHeader = "{\\rtf1\\ansi{\\fonttbl{\\f0\\fnil\\fcharset0 Times New Roman;}}\\pard\\tqr\\tldot\\tx9638"
                      "\\f0\\fs20 Name\\tab Date\\par}";
    test.RenderHeaders();
    const fs::path viaGtk = dir / "gtk.pdf";
    ASSERT_TRUE(platform::SetPrintToFile(*state->GetPrintData(), viaGtk.string()));

    auto* frame = new wxFrame(nullptr, wxID_ANY, "main window", wxPoint(0, 0), wxSize(600, 400));
    frame->Show();
    for (int i = 0; i < 20; ++i) {
        wxTheApp->Yield(true);
        wxMilliSleep(10);
    }
    // Return for "What to print?", then for the print dialog once its printers are listed;
    // Escape at last, so a dialog that never prints cannot hang the test.
    wxUIActionSimulator simulator;
    int presses = 0;
    wxTimer keys;
    keys.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        if (fs::exists(viaGtk) && fs::file_size(viaGtk) > 0) {
            keys.Stop();
            return;
        }
        ++presses;
        // Our own dialog: its OK button is clicked.
        for (wxWindow* window : wxTopLevelWindows)
            if (auto* what = dynamic_cast<Quizmint::WhatToPrintDialog*>(window); what != nullptr && what->IsShown())
                if (wxWindow* ok = what->FindWindow(wxID_OK)) {
                    const wxRect rect = ok->GetScreenRect();
                    simulator.MouseMove(rect.x + rect.width / 2, rect.y + rect.height / 2);
                    simulator.MouseClick();
                    return;
                }
        simulator.Char(presses < 25 ? WXK_RETURN : WXK_ESCAPE);
    });
    keys.Start(700);
    Quizmint::RunPrintCommand(frame);
    keys.Stop();

    const fs::path viaTool = dir / "tool.pdf";
    test.UpdatePageGeometry();
    const Quizmint::PdfExportResult written = Quizmint::WriteTestPdf(test, {}, viaTool.string());
    ASSERT_TRUE(fs::exists(viaGtk)) << "nothing printed after " << presses << " key presses";
    EXPECT_EQ(written.pages, 3);
    const std::string gtkInfo = squeezed(qmtest::run_program({"pdfinfo", viaGtk.string()}).output);
    const std::string toolInfo = squeezed(qmtest::run_program({"pdfinfo", viaTool.string()}).output);
    EXPECT_NE(gtkInfo.find("Pages: 3"), std::string::npos) << gtkInfo;
    // The paper the dialog printed on is the paper the pages were laid out for.
    const size_t size = gtkInfo.find("Page size:");
    ASSERT_NE(size, std::string::npos);
    EXPECT_EQ(gtkInfo.substr(size, gtkInfo.find('\n', size) - size),
              toolInfo.substr(toolInfo.find("Page size:"),
                              toolInfo.find('\n', toolInfo.find("Page size:")) - toolInfo.find("Page size:")));
    const double gtkX = first_number_x(viaGtk);
    const double toolX = first_number_x(viaTool);
    EXPECT_NEAR(gtkX, 20.0 * 72.0 / 25.4, 0.5 * 72.0 / 25.4);
    EXPECT_NEAR(gtkX, toolX, 0.5 * 72.0 / 25.4);
    const fs::path text = dir / "gtk.txt";
    qmtest::run_program({"pdftotext", "-layout", viaGtk.string(), text.string()});
    const std::string printed = qmtest::read_file(text);
    for (const char* expected : {"1 of 2", "[2 marks]", "[Total 9 marks]", "The gradient is 2."})
        EXPECT_NE(printed.find(expected), std::string::npos) << expected << "\n" << printed;
    const size_t name = printed.find("Name");
    ASSERT_NE(name, std::string::npos) << printed;
    EXPECT_LT(printed.find("Date", name), printed.find('\n', name)) << printed;
    // The header on both test pages, not only on the last one.
    for (int page = 1; page <= 2; ++page)
        EXPECT_NE(pagecmp::pdf_page_text(viaGtk, page).find("Name"), std::string::npos) << "page " << page;
    // Every page, not only the first: later pages of a job must not shrink or move.
    if (pagecmp::have_pdftoppm()) {
        const auto gtkPages = pagecmp::pdf_pages(viaGtk, 50, dir);
        const auto toolPages = pagecmp::pdf_pages(viaTool, 50, dir);
        ASSERT_EQ(gtkPages.size(), 3u);
        ASSERT_EQ(toolPages.size(), 3u);
        for (size_t page = 0; page < 3; ++page) {
            const pagecmp::InkMap expected = pagecmp::ink_map(toolPages[page], 8);
            EXPECT_GT(expected.total(), 1.0) << "page " << page + 1;
            EXPECT_EQ(pagecmp::differences(expected, pagecmp::ink_map(gtkPages[page], 8), 0.05), "")
                << "page " << page + 1;
        }
    }

    frame->Destroy();
    wxTheApp->Yield(true);
    test.ClearQuestions();
    SetAppState(nullptr);
    delete state;
    fs::current_path(saved);
}

} // namespace
