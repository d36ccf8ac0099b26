// The header RTFs the test wizard builds: exact strings for both styles, titles left out
// when empty, RTF's special characters and non-ASCII text escaped, the instructions taken in.
#include "quizmint/ui/dialogs/wizard_headers.h"

#include <gtest/gtest.h>

using namespace Quizmint;

namespace {

// Every header begins with this document start, and each expected string is built from it.
const std::string P =
    "{\\rtf1\\ansi\\deff0\\deflang2057{\\fonttbl{\\f0\\fnil\\fcharset0 Times New Roman;}}\\pard\\qc\\b\\f0";

std::string s(const wxString& text)
{
    return std::string(text.utf8_str());
}

} // namespace

TEST(WizardHeaders, TestStyleHasTitlesOnTheFirstPageAndAnEmptyHeaderAfter)
{
    // Test style (false): the front and answer pages carry the three titles at sizes 28, 32 and 36
    // in order. The test page gets only the prefix and a closing brace, and the instructions
    // appear nowhere.
    const WizardHeaders h = BuildWizardHeaders({"Hill School", "9A Maths", "Algebra"}, false, "{\\rtf1 x}");
    const std::string titles = P + "\\fs28 Hill School\\par\r\n\\fs32 9A Maths\\par\r\n\\fs36 Algebra\\par\r\n";
    EXPECT_EQ(s(h.front), titles + "}");
    EXPECT_EQ(s(h.answer), titles + "}");
    EXPECT_EQ(s(h.test), P + "}");
}

TEST(WizardHeaders, ExamStyleCoverSheetHoldsTitlesTenLinesAndTheInstructions)
{
    // Exam style with empty first and third titles: they are left out, and Maths keeps the second
    // slot's size, 32.
    const WizardHeaders h = BuildWizardHeaders({"", "Maths", ""}, true,
                                               "{\\rtf1\\ansi{\\fonttbl}\\pard Do it\\par\r\n}\r\n");
    const std::string titles = P + "\\fs32 Maths\\par\r\n";
    std::string lines;
    for (int i = 0; i < 10; ++i)
        lines += "\\par\r\n";
    // The instructions lose their opening {\rtf1 and their closing brace. The \r\n after that
    // brace stays, and the cover's own brace ends the document.
    EXPECT_EQ(s(h.front), titles + lines + "\\ansi{\\fonttbl}\\pard Do it\\par\r\n\r\n}");
    EXPECT_EQ(s(h.test), titles + "}");
    EXPECT_EQ(s(h.answer), titles + "}");

    // No titles at all: the test pages get P and "}", the cover only lines and instructions.
    const WizardHeaders empty = BuildWizardHeaders({}, true, DefaultInstructionsRtf());
    EXPECT_EQ(s(empty.test), P + "}");
    // With no titles at all, the cover goes straight from the prefix into the ten empty lines.
    EXPECT_EQ(s(empty.front).rfind(P + "\\par\r\n", 0), 0u);
    EXPECT_NE(s(empty.front).find("INSTRUCTIONS\\par"), std::string::npos);
    EXPECT_EQ(s(empty.front).find("{\\rtf1", 1), std::string::npos) << "the inner document header is removed";
}

TEST(WizardHeaders, TitlesAreEscapedForRtf)
{
    const struct {
        const char* typed;
        const char* written;
    } cases[] = {
        {"9A Maths", "9A Maths"},
        {"C:\\temp {x}", "C:\\\\temp \\{x\\}"},
        {"Mathématiques", "Math\\u233?matiques"},
        {"\xe2\x80\x94 \xe2\x82\xac", "\\u8212? \\u8364?"},
        {"\xef\xbf\xbd", "\\u-3?"},
        {"\xf0\x9d\x9c\x8b", "\\u-10187?\\u-8437?"},
        {"two\nlines", "two\\line lines"},
    };
    // Each title is checked twice: escaped on its own, and inside a header in the first slot at
    // size 28.
    for (const auto& c : cases) {
        EXPECT_EQ(s(EscapeRtfText(wxString::FromUTF8(c.typed))), c.written) << c.typed;
        const WizardHeaders h = BuildWizardHeaders({wxString::FromUTF8(c.typed), "", ""}, false, wxString());
        EXPECT_EQ(s(h.answer), P + "\\fs28 " + c.written + "\\par\r\n}") << c.typed;
    }
}
