// The header editor shows print's lines of header paragraphs no rule was written for: the
// paragraphs the platform tests draw from fixed seeds to compare print's lines with
// LibreOffice's (words and units, runs of marks, every kind of hyphen, formats changing
// inside words, tabs, Hebrew and Arabic, four faces, three alignments), in a plain
// paragraph and in a table's cell. The editor's lines are read from where it shows the
// caret before each letter.
#include "generated_paragraphs.h"
#include "line_differences.h"

#include "platform/richtext/rich_text_layout.h"
#include "platform/richtext/rtf_reader.h"
#include "quizmint/ui/rtf_ctrl.h"
#include "quizmint/ui/rtf_text_ctrl.h"
#include "rtf_editor_probe.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/frame.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// The seeds drawn, and how many paragraphs of each.
constexpr uint64_t kEditorSeeds[] = {1, 2};
constexpr int kEditorParagraphs = 40;

class RtfEditorGeneratedLinesTest : public testing::Test {
protected:
    void SetUp() override
    {
        frame = new wxFrame(nullptr, wxID_ANY, "generated lines", wxPoint(0, 0), wxSize(900, 1000));
        ctrl = new Quizmint::RTFCtrl(frame, true);
        ctrl->SetSize(0, 0, 880, 980); // (tall: few paragraphs take a scroll bar)
        frame->Show();
    }
    void TearDown() override { frame->Destroy(); }

    Quizmint::RTFTextCtrl& text() const { return *static_cast<Quizmint::RTFTextCtrl*>(ctrl->GetTextCtrl()); }

    // The editor's lines, each the letters on it as the lines compare them (optional
    // hyphens left out): a letter goes on the line the caret before it is shown on; a
    // line starts where the caret stands lower by more than half the text's size (a raised
    // or lowered letter's caret stands a little higher or lower on its line).
    qmtest::LineLetters shown_lines(const qmtest::GeneratedParagraph& paragraph)
    {
        const double half_size_px = paragraph.half_points / 2.0 * 96 / 72 / 2;
        const rtftest::ShownCharacters shown = rtftest::shown_characters(text());
        qmtest::LineLetters lines;
        int line_y = 0;
        for (size_t i = 0; i < shown.positions.size(); ++i) {
            const std::u32string letters = qmtest::comparable_letters(
                std::u32string(1, char32_t(shown.value[i].GetValue())), false);
            if (letters.empty())
                continue;
            // (a plain paragraph's line is read from the editor's layout, wherever it scrolls
            // to; a cell's from where its caret stands, the cells all in view)
            const wxRichTextLine* line = paragraph.in_cell ? nullptr
                                                           : text().GetBuffer().GetLineAtPosition(shown.positions[i]);
            const int y = line ? line->GetAbsolutePosition().y : rtftest::caret_at(text(), shown.positions[i]).y;
            if (lines.empty() || std::abs(y - line_y) > half_size_px) {
                lines.emplace_back();
                line_y = y;
            }
            lines.back() += letters;
        }
        return lines;
    }

    // The editor's lines once it has taken the scroll bar a tall paragraph gives it: laid
    // out anew in the room left (as it does, a moment later, when a scroll bar comes or
    // goes) and painted.
    qmtest::LineLetters settled_lines(const qmtest::GeneratedParagraph& paragraph)
    {
        text().Refresh();
        text().Update();
        wxYield();
        text().GetBuffer().Invalidate(wxRICHTEXT_ALL);
        text().LayoutContent();
        text().Refresh();
        text().Update();
        wxYield();
        return shown_lines(paragraph);
    }

    wxFrame* frame = nullptr;
    Quizmint::RTFCtrl* ctrl = nullptr;
};

} // namespace

TEST_F(RtfEditorGeneratedLinesTest, TheEditorShowsPrintsLinesOfGeneratedParagraphs)
{
    for (const uint64_t seed : kEditorSeeds)
        for (const qmtest::GeneratedParagraph& p : qmtest::generate_paragraphs(seed, kEditorParagraphs)) {
            // (the editor's text is as wide as its window less its margins, 15 twips a pixel)
            const int text_twips = rtftest::text_width(text()) * 15;
            ctrl->SetRTF(wxString::FromUTF8(qmtest::paragraph_document(p, text_twips)));
            text().CompleteLayout();
            // (a paragraph taller than the window gives it a scroll bar, and the editor lays
            // its text out again in the room left when it paints)
            const qmtest::LineLetters shown = settled_lines(p);
            const double width_mm = rtftest::text_width(text()) * 25.4 / 96;
            const qmtest::LineLetters printed = qmtest::shown_text_on_lines(
                p, qmtest::printed_line_letters(richtext::read_rtf(ctrl->GetRTF()), width_mm));
            const std::optional<qmtest::LineDifference> d = qmtest::first_line_difference(p, printed, shown);
            if (!d)
                continue;
            std::string lines = "  print:\n";
            for (const std::u32string& line : printed)
                lines += "    " + qmtest::to_utf8(line) + "\n";
            lines += "  editor:\n";
            for (const std::u32string& line : shown)
                lines += "    " + qmtest::to_utf8(line) + "\n";
            ADD_FAILURE() << "the editor's lines differ from print's\n"
                          << p.description() << "\n  "
                          << (d->breaks == "ours"          ? "print ends a line where the editor does not: "
                              : d->breaks == "libreoffice" ? "the editor ends a line where print does not: "
                                                           : "other letters on a line at ")
                          << "\"" << d->at << "\"\n  RTF: " << qmtest::paragraph_document(p, text_twips) << "\n"
                          << lines;
        }
}
