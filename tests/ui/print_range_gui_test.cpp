// The print path: a Printout handed to the toolkit's printer, GTK's print dialog confirmed
// with "Print to File" writing the job as a PDF. A page range chosen for the job prints exactly
// those pages, and lines keep the widths print-pdf gives them. A header that does not print
// whole is named in one message when the preview opens and when the print command has printed.
#include "page_compare.h"
#include "preview_fixtures.h"

#include "app/db_fixtures.h"
#include "platform/emf_writer.h"

#include "test_environment.h"
#include "platform/print_page_range.h"
#include "platform/print_to_file.h"
#include "quizmint/app/app_state.h"
#include "quizmint/app/database/chapter.h"
#include "quizmint/app/database/question_database.h"
#include "quizmint/app/questions/question.h"
#include "quizmint/app/testdoc/test_document.h"
#include "quizmint/ui/preview/preview_frame.h"
#include "quizmint/ui/preview/preview_launch.h"
#include "quizmint/ui/printing/pdf_export.h"
#include "quizmint/ui/printing/print_command.h"
#include "quizmint/ui/printing/printout.h"
#include "quizmint/ui/printing/what_to_print_dialog.h"

#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <wx/app.h>
#include <wx/cmndata.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/frame.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/print.h>
#include <wx/timer.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace fs = std::filesystem;

namespace {

// A job that asks for pages from ... to of its pages, as a range typed into the dialog does.
class RangePrintout : public Quizmint::Printout {
public:
    RangePrintout(TestDocument& test, int from, int to) : Printout(test, "range"), m_from(from), m_to(to) {}
    void GetPageInfo(int* minPage, int* maxPage, int* pageFrom, int* pageTo) override
    {
        Printout::GetPageInfo(minPage, maxPage, pageFrom, pageTo);
        if (m_from > 0) {
            *pageFrom = m_from;
            *pageTo = m_to;
        }
    }

private:
    int m_from;
    int m_to;
};

// Presses the Print button of GTK's print dialog when it is shown and can be pressed.
void confirm_gtk_print_dialog()
{
    GList* windows = gtk_window_list_toplevels();
    for (GList* item = windows; item != nullptr; item = item->next) {
        auto* window = static_cast<GtkWidget*>(item->data);
        if (std::string(G_OBJECT_TYPE_NAME(window)) != "GtkPrintUnixDialog" || !gtk_widget_get_visible(window))
            continue;
        GtkWidget* print = gtk_dialog_get_widget_for_response(GTK_DIALOG(window), GTK_RESPONSE_OK);
        if (print != nullptr && gtk_widget_is_sensitive(print))
            gtk_dialog_response(GTK_DIALOG(window), GTK_RESPONSE_OK);
    }
    g_list_free(windows);
}

class PrintPath : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (qmtest::run_shell("pdfinfo -v >/dev/null 2>&1") != 0)
            GTEST_SKIP() << "poppler-utils missing";
        // Printing without the dialog waits until every print backend has listed its
        // printers: only the file printer's backend is wanted.
        delete wxLog::SetActiveTarget(new wxLogStderr);
        g_object_set(gtk_settings_get_default(), "gtk-print-backends", "file", nullptr);
        dir = qmtest::make_temp_dir("printpath");
        const fs::path database = pvtest::write_sample_database(dir);
        state = std::make_unique<AppState>((qmtest::binary_dir() / "data").string(), [](const wxString&) {});
        SetAppState(state.get());
        ASSERT_TRUE(state->OpenDatabase(wxString::FromUTF8(database.string())));
        for (auto& [key, chapter] : state->GetDatabase()->GetChapters())
            for (Quizmint::Question* question : chapter->GetQuestions()) {
                state->GetTest().AddQuestion(question, -1, true);
                question->SetSpace(90);
            }
        state->GetTest().UpdatePageGeometry();
        m_frame = new wxFrame(nullptr, wxID_ANY, "main window", wxPoint(0, 0), wxSize(600, 400));
        m_frame->Show();
        for (int i = 0; i < 20; ++i) {
            wxTheApp->Yield(true);
            wxMilliSleep(10);
        }
    }
    void TearDown() override
    {
        if (m_frame != nullptr) {
            m_frame->Destroy();
            wxTheApp->Yield(true);
        }
        if (state != nullptr)
            state->GetTest().ClearQuestions();
        SetAppState(nullptr);
        state.reset();
    }

    // Prints the job through the toolkit's printer into a PDF; false when GTK refused.
    bool print(Quizmint::Printout& printout, const fs::path& pdf)
    {
        wxPrintData data(*state->GetPrintData());
        if (!platform::SetPrintToFile(data, pdf.string()))
            return false;
        wxPrintDialogData dialogData(data);
        wxPrinter printer(&dialogData);
        const platform::PrintedPageRange range(printout);
        // GTK prints without its dialog only once every backend has listed its printers,
        // which may be never: its dialog is confirmed as soon as its Print button can be
        // pressed (a printer is listed and chosen).
        wxTimer confirm;
        confirm.Bind(wxEVT_TIMER, [](wxTimerEvent&) { confirm_gtk_print_dialog(); });
        confirm.Start(300);
        const bool printed = printer.Print(m_frame, &printout, true);
        confirm.Stop();
        return printed;
    }

    static std::string page_text(const fs::path& pdf, int page)
    {
        const fs::path text = pdf.string() + "." + std::to_string(page) + ".txt";
        qmtest::run_program(
            {"pdftotext", "-f", std::to_string(page), "-l", std::to_string(page), pdf.string(), text.string()});
        return qmtest::read_file(text);
    }

    static int page_count(const fs::path& pdf)
    {
        if (!fs::exists(pdf))
            return 0;
        const std::string info = qmtest::run_program({"pdfinfo", pdf.string()}).output;
        const size_t at = info.find("Pages:");
        return at == std::string::npos ? -1 : std::atoi(info.c_str() + at + 6);
    }

    fs::path dir;
    std::unique_ptr<AppState> state;
    wxFrame* m_frame = nullptr;
};

TEST_F(PrintPath, ARangePrintsExactlyThePagesAsked)
{
    TestDocument& test = state->GetTest();
    const fs::path whole = dir / "whole.pdf";
    ASSERT_EQ(Quizmint::WriteTestPdf(test, {}, whole.string()).error, "");
    const int count = page_count(whole);
    ASSERT_EQ(count, 4) << "the sample should make three test pages and one answer page";
    struct Case {
        int from, to;
    };
    for (const Case range : {Case{1, 4}, Case{1, 2}, Case{2, 3}, Case{2, 2}, Case{3, 3}, Case{4, 4}, Case{3, 4}}) {
        const std::string name = std::to_string(range.from) + "-" + std::to_string(range.to);
        const fs::path pdf = dir / ("range" + name + ".pdf");
        RangePrintout printout(test, range.from, range.to);
        EXPECT_TRUE(print(printout, pdf)) << name;
        ASSERT_EQ(page_count(pdf), range.to - range.from + 1) << name;
        for (int page = range.from; page <= range.to; ++page)
            EXPECT_EQ(page_text(pdf, page - range.from + 1), page_text(whole, page)) << name << " page " << page;
        EXPECT_EQ(printout.GetPrintedPageCount(), range.to - range.from + 1) << name;
    }
}

// The window's print of a header its page cuts ends at the cut, as print-pdf's does: a tall
// row's sides stop there (a header as LibreOffice saves it).
TEST_F(PrintPath, ACutHeaderPrintsDownToItsCut)
{
    if (!pagecmp::have_pdftoppm())
        GTEST_SKIP() << "pdftoppm missing";
    TestDocument& test = state->GetTest();
    test.testHeader = wxString::FromUTF8(
        qmtest::read_file(qmtest::source_dir() / "tests/platform/data/rtf/libreoffice_cut_row.rtf"));
    test.RenderHeaders();
    const Quizmint::PageBody body = test.GetPageBody(1);
    ASSERT_TRUE(body.headerCut);
    const fs::path pdf = dir / "cut.pdf";
    Quizmint::Printout printout(test, "cut");
    ASSERT_TRUE(print(printout, pdf));
    constexpr double kPxPerMm = 100;
    const double cut = body.headerTop + body.headerShown;
    // From 2 mm above the cut to 2 mm below it (the body starts 6 mm below).
    const std::optional<double> lowest = pagecmp::lowest_ink(pdf, 1, {test.leftMargin, cut - 2, test.GetTextWidth(), 4},
                                                             kPxPerMm, dir);
    ASSERT_TRUE(lowest) << "nothing of the header above its cut";
    EXPECT_LE(*lowest - cut, 0.02) << "ink below the cut at " << body.headerShown << " mm";
}

// The widget of GTK's print dialog with the given builder name.
GtkWidget* named_widget(GtkWidget* widget, const char* name)
{
    const char* own = GTK_IS_BUILDABLE(widget) ? gtk_buildable_get_name(GTK_BUILDABLE(widget)) : nullptr;
    if (own != nullptr && std::string(own) == name)
        return widget;
    GtkWidget* found = nullptr;
    if (GTK_IS_CONTAINER(widget)) {
        GList* children = gtk_container_get_children(GTK_CONTAINER(widget));
        for (GList* item = children; item != nullptr && found == nullptr; item = item->next)
            found = named_widget(static_cast<GtkWidget*>(item->data), name);
        g_list_free(children);
    }
    return found;
}

// Types a page range into the Pages field of GTK's print dialog, as the teacher does.
bool type_pages(const char* text)
{
    bool typed = false;
    GList* windows = gtk_window_list_toplevels();
    for (GList* item = windows; item != nullptr; item = item->next) {
        auto* window = static_cast<GtkWidget*>(item->data);
        if (std::string(G_OBJECT_TYPE_NAME(window)) != "GtkPrintUnixDialog" || !gtk_widget_get_visible(window))
            continue;
        GtkWidget* pages = named_widget(window, "page_range_radio");
        GtkWidget* entry = named_widget(window, "page_range_entry");
        if (pages == nullptr || entry == nullptr)
            continue;
        gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(pages), TRUE);
        gtk_entry_set_text(GTK_ENTRY(entry), text);
        typed = true;
    }
    g_list_free(windows);
    return typed;
}

TEST_F(PrintPath, PagesGtkWouldReadOtherwisePrintNothing)
{
    TestDocument& test = state->GetTest();
    struct Case {
        const char* typed;
        int pages; // printed; 0: refused
    } const cases[] = {{"0", 0}, {"abc", 0}, {"3-2", 0}, {"2-3", 2}};
    for (const Case& c : cases) {
        const fs::path pdf = dir / (std::string("typed") + std::to_string(&c - cases) + ".pdf");
        Quizmint::Printout printout(test, "typed");
        wxPrintData data(*state->GetPrintData());
        ASSERT_TRUE(platform::SetPrintToFile(data, pdf.string()));
        wxPrintDialogData dialogData(data);
        wxPrinter printer(&dialogData);
        const platform::PrintedPageRange range(printout);
        bool typed = false;
        wxTimer confirm;
        confirm.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
            if (!typed)
                typed = type_pages(c.typed);
            else
                confirm_gtk_print_dialog();
        });
        confirm.Start(300);
        printer.Print(m_frame, &printout, true);
        confirm.Stop();
        ASSERT_TRUE(typed) << c.typed;
        if (c.pages == 0) {
            EXPECT_TRUE(!fs::exists(pdf) || fs::file_size(pdf) == 0) << c.typed << ": something was printed";
            ASSERT_TRUE(range.RefusedRange().has_value()) << c.typed;
            EXPECT_EQ(*range.RefusedRange(), c.typed);
        } else {
            EXPECT_EQ(page_count(pdf), c.pages) << c.typed;
            EXPECT_FALSE(range.RefusedRange().has_value()) << c.typed;
        }
    }
}

// The stroke widths of every page of a PDF, in points, as poppler reads them (rounded to
// a hundredth), in the order drawn.
std::vector<std::string> stroke_widths(const fs::path& pdf)
{
    const fs::path svg = pdf.string() + ".svg";
    qmtest::run_program({"pdftocairo", "-svg", pdf.string(), svg.string()});
    const std::string text = qmtest::read_file(svg);
    std::vector<std::string> widths;
    const std::string key = "stroke-width:";
    for (size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + 1)) {
        char rounded[32];
        std::snprintf(rounded, sizeof rounded, "%.2f", std::strtod(text.c_str() + at + key.size(), nullptr));
        widths.push_back(rounded);
    }
    return widths;
}

TEST_F(PrintPath, KeepsTheLineWidthsOfPrintPdf)
{
    if (qmtest::run_shell("pdftocairo -v >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "pdftocairo missing";
    // A question picture with lines from a third of a point to a point wide (a device of 16
    // pixels to the millimetre; widths 2 to 6 pixels), as graph grids and axes draw them.
    qmtest::EmfWriter picture(15000, 3000, 4000, 250);
    for (int i = 0; i < 5; ++i) {
        picture.create_pen(static_cast<uint32_t>(i + 1), 0, 2 + i, 0x000000);
        picture.select(static_cast<uint32_t>(i + 1));
        picture.move_to(0, 60 + 80 * i);
        picture.line_to(2000, 60 + 80 * i);
    }
    const fs::path database = dir / "lines.qmx";
    dbtest::write_archive(
        database, {dbtest::entry("database.xml", dbtest::catalogue("lines-db", "<chapter num=\"1\">Lines</chapter>"
                                                                               "<questions><question ch=\"1\" "
                                                                               "uid=\"lines\" marks=\"1\" "
                                                                               "qfile=\"q.emf\"/></questions>")),
                   dbtest::entry("q.emf", picture.finish())});
    TestDocument& test = state->GetTest();
    test.ClearQuestions();
    ASSERT_TRUE(state->OpenDatabase(wxString::FromUTF8(database.string())));
    for (auto& [key, chapter] : state->GetDatabase()->GetChapters())
        for (Quizmint::Question* question : chapter->GetQuestions())
            test.AddQuestion(question, -1, true);
    test.UpdatePageGeometry();
    const Quizmint::PrintSelection testPaper{true, false};
    const fs::path viaTool = dir / "tool.pdf";
    ASSERT_EQ(Quizmint::WriteTestPdf(test, testPaper, viaTool.string()).error, "");
    const fs::path viaGtk = dir / "gtk.pdf";
    Quizmint::Printout printout(test, "widths");
    printout.printAnswerSheet = false;
    ASSERT_TRUE(print(printout, viaGtk));
    const std::vector<std::string> expected = stroke_widths(viaTool);
    std::string listed;
    for (const std::string& width : expected)
        listed += width + " ";
    ASSERT_GE(expected.size(), 5u) << listed;
    for (const char* thin : {"0.35", "0.53", "0.71", "0.89"})
        EXPECT_NE(std::find(expected.begin(), expected.end(), thin), expected.end()) << thin << " in " << listed;
    EXPECT_EQ(stroke_widths(viaGtk), expected);
}

// The messages shown while it lives; "What to print?" is answered with the pages asked, and
// GTK's print dialog shows.
class ShownMessages : public wxModalDialogHook {
public:
    explicit ShownMessages(Quizmint::PrintSelection pages = {}) : m_pages(pages) { Register(); }
    ~ShownMessages() override { Unregister(); }
    std::vector<std::string> messages;

protected:
    int Enter(wxDialog* dialog) override
    {
        if (auto* what = dynamic_cast<Quizmint::WhatToPrintDialog*>(dialog)) {
            what->GetTestPaperBox()->SetValue(m_pages.testPaper);
            what->GetAnswerSheetBox()->SetValue(m_pages.answerSheet);
            return wxID_OK;
        }
        if (auto* box = dynamic_cast<wxMessageDialog*>(dialog)) {
            messages.push_back(box->GetMessage().utf8_string());
            return wxID_OK;
        }
        return wxID_NONE;
    }
    void Exit(wxDialog*) override {}

private:
    Quizmint::PrintSelection m_pages;
};

// Headers as print-pdf's table has them: one taller than its page's room (a row of 20000
// twips), one read only in part (groups nested past the reader's bound), one both, one fine.
struct HeaderCase {
    const char* name;
    std::string rtf;
    std::vector<std::string> said; // what the message says of the test paper's header
};

std::vector<HeaderCase> header_cases()
{
    const std::string row = "{\\rtf1\\ansi\\trowd\\trrh20000\\cellx4000 Tall row\\cell\\row\\pard ";
    const std::string deep = "Deep " + std::string(300, '{') + "Nested" + std::string(300, '}');
    const std::string inPart = "The test paper header was read only in part (it goes beyond the reader's bounds).";
    const std::string cut = "The test paper header is cut: it is taller than its page's room, so only its top ";
    return {{"neither", "{\\rtf1\\ansi Plain title\\par}", {}},
            {"cut by height", row + "after the row\\par}", {cut}},
            {"read in part", "{\\rtf1\\ansi " + deep + "\\par}", {inPart}},
            {"both", row + deep + "\\par}", {inPart, cut}}};
}

void check_message(const std::vector<std::string>& messages, const HeaderCase& c, const std::string& when)
{
    if (c.said.empty()) {
        EXPECT_TRUE(messages.empty()) << c.name << " " << when << ": " << messages.front();
        return;
    }
    ASSERT_EQ(messages.size(), 1u) << c.name << " " << when;
    for (const std::string& said : c.said)
        EXPECT_NE(messages.front().find(said), std::string::npos) << c.name << " " << when << ": " << said << "\n"
                                                                  << messages.front();
    EXPECT_EQ(messages.front().find("answer sheet"), std::string::npos) << c.name << " " << when;
}

TEST_F(PrintPath, AHeaderNotPrintedWholeIsNamedOnceWhenThePreviewOpens)
{
    TestDocument& test = state->GetTest();
    for (const HeaderCase& c : header_cases()) {
        test.testHeader = wxString::FromUTF8(c.rtf);
        test.RenderHeaders();
        ShownMessages shown;
        Quizmint::PreviewFrame* preview = Quizmint::ShowPreview(m_frame, false);
        ASSERT_NE(preview, nullptr) << c.name;
        // Turning the preview's pages says nothing more.
        for (int page = 1; page <= int(preview->GetPageChoice()->GetCount()); ++page)
            preview->SetCurrentPage(page);
        wxTheApp->Yield(true);
        check_message(shown.messages, c, "in the preview");
        preview->Close(true);
        wxTheApp->Yield(true);
        m_frame->Show();
    }
}

TEST_F(PrintPath, AHeaderNotPrintedWholeIsNamedOnceWhenThePrintCommandHasPrinted)
{
    TestDocument& test = state->GetTest();
    ASSERT_TRUE(platform::SetPrintToFile(*state->GetPrintData(), (dir / "command.pdf").string()));
    for (const HeaderCase& c : header_cases()) {
        test.testHeader = wxString::FromUTF8(c.rtf);
        test.answerHeader = wxString::FromUTF8(header_cases()[3].rtf); // not printed: not named
        test.RenderHeaders();
        fs::remove(dir / "command.pdf");
        ShownMessages shown({true, false});
        wxTimer confirm;
        confirm.Bind(wxEVT_TIMER, [](wxTimerEvent&) { confirm_gtk_print_dialog(); });
        confirm.Start(300);
        Quizmint::RunPrintCommand(m_frame);
        confirm.Stop();
        ASSERT_GT(page_count(dir / "command.pdf"), 0) << c.name;
        check_message(shown.messages, c, "when printed");
    }
}

} // namespace
