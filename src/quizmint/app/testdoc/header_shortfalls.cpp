/*
 * Finds which headers of a printout do not print whole and words that for the user.
 * HeadersNotPrintedWhole takes each header that heads a page in the parts asked for and checks
 * whether it was read only in part and whether the page under it cuts it. It records the page's
 * cut and shown depth along with the header's laid-out height. DescribeHeaderShortfall turns one
 * record into lower-case sentences, and HeaderShortfallMessage capitalises them and joins them
 * into one message, which is empty when nothing falls short.
 */
#include "quizmint/app/testdoc/header_shortfalls.h"

#include "platform/richtext/rich_text_layout.h"
#include "util/c_locale_number.h"

namespace Quizmint {

namespace {

// The page whose header room decides how much of the header prints: the front header's
// first page (the cover sheet, or the first test page when it has its own header), any
// later test page, an answer page.
PageBody body_under(const TestDocument& test, TestDocument::Header header)
{
    switch (header) {
    // The front header is measured against page 1 and the test header against page 2 of the test
    // paper; the answer header is measured against page 1 with the second argument set.
    case TestDocument::Header::Front: return test.GetPageBody(1);
    case TestDocument::Header::Test: return test.GetPageBody(2);
    case TestDocument::Header::Answer: break;
    }
    return test.GetPageBody(1, true);
}

double laid_out_height(const TestDocument& test, TestDocument::Header header)
{
    switch (header) {
    case TestDocument::Header::Front: return test.frontHeaderHeight;
    case TestDocument::Header::Test: return test.testHeaderHeight;
    case TestDocument::Header::Answer: break;
    }
    return test.answerHeaderHeight;
}

wxString header_name(const TestDocument& test, TestDocument::Header header)
{
    switch (header) {
    // The front header's name follows the cover-sheet setting, matching what HeadsAPage counts as
    // its page.
    case TestDocument::Header::Front: return test.coverSheet ? "cover sheet" : "first page";
    case TestDocument::Header::Test: return "test paper";
    case TestDocument::Header::Answer: break;
    }
    return "answer sheet";
}

wxString millimetres(double value)
{
    return qmutil::format_fixed_wx(value, 1) + " mm";
}

} // namespace

std::vector<HeaderShortfall> HeadersNotPrintedWhole(TestDocument& test, bool testPaper, bool answerSheet)
{
    std::vector<HeaderShortfall> shortfalls;
    for (const TestDocument::Header header :
         {TestDocument::Header::Front, TestDocument::Header::Test, TestDocument::Header::Answer}) {
        const bool onAnswerSheet = header == TestDocument::Header::Answer;
        // A header is skipped when its part of the printout is not asked for or when it heads no
        // page, so an unused header never reports a shortfall.
        if (!(onAnswerSheet ? answerSheet : testPaper) || !test.HeadsAPage(header, onAnswerSheet))
            continue;
        const PageBody body = body_under(test, header);
        HeaderShortfall shortfall;
        shortfall.header = header;
        shortfall.name = header_name(test, header);
        shortfall.readInPart = test.IsHeaderReadInPart(header);
        shortfall.cut = body.headerCut;
        shortfall.height = laid_out_height(test, header);
        shortfall.tallerThanPicture = test.IsHeaderTallerThanItsPicture(header);
        shortfall.shown = body.headerShown;
        // Only headers that were read in part or cut are kept; the other fields are filled in
        // every case so the description can use them.
        if (shortfall.readInPart || shortfall.cut)
            shortfalls.push_back(shortfall);
    }
    return shortfalls;
}

std::vector<wxString> DescribeHeaderShortfall(const HeaderShortfall& shortfall)
{
    const wxString name = "the " + shortfall.name + " header";
    std::vector<wxString> sentences;
    if (shortfall.readInPart)
        sentences.push_back(name + " was read only in part (it goes beyond the reader's bounds)");
    // A header taller than its picture is laid out only as far as the picture goes.
    const wxString height = shortfall.tallerThanPicture
                                ? "more than " + qmutil::format_fixed_wx(richtext::kMaxRenderHeightMm, 0) + " mm"
                                : millimetres(shortfall.height);
    // A cut header names how much prints and its full height, for example "only its top 180.0 mm
    // of 240.0 mm print".
    if (shortfall.cut)
        sentences.push_back(name + " is cut: it is taller than its page's room, so only its top " +
                            millimetres(shortfall.shown) + " of " + height + " print");
    return sentences;
}

wxString HeaderShortfallMessage(const std::vector<HeaderShortfall>& shortfalls)
{
    wxString message;
    for (const HeaderShortfall& shortfall : shortfalls) {
        for (wxString sentence : DescribeHeaderShortfall(shortfall)) {
            // Each sentence starts with "the", so its first character exists; it is raised to
            // upper case here, and each sentence ends with a full stop and a newline.
            sentence[0] = wxToupper(sentence[0]);
            message += sentence + ".\n";
        }
    }
    // With no sentences, the empty string tells the caller there is nothing to show.
    if (message.empty())
        return message;
    return "Not every header of this printout prints whole:\n\n" + message +
           "\nThe printout shows each header as far as it goes; edit the header to print it all.";
}

} // namespace Quizmint
