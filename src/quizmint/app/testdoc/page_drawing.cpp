// Drawing one page: the header picture and page number once per page, then each item of
// the page with its question number, content, marks label and code box, and the total
// below the last question.
#include "quizmint/app/testdoc/test_document.h"

#include "quizmint/app/questions/dynamic_question.h"
#include "quizmint/app/questions/question.h"
#include "platform/graphics/font.h"
#include "platform/graphics/graphics.h"
#include "platform/graphics/image.h"

#include <wx/graphics.h>

#include <algorithm>

using Quizmint::Question;

namespace {

// The state shared between DrawPage and DrawPageItem through Paginate's userData. decorated goes
// from 0 to 1 after the first item of the page is drawn, so the header and the page number are
// drawn only once per page.
struct DrawRecord {
    int page = 0;
    int decorated = 0;
    wxGraphicsContext* gc = nullptr;
};

// Each font is a function-local static, built on the first call and reused by every later drawing.
const gfx::Font& number_font()
{
    static const gfx::Font font("Times New Roman", 10.0f, gfx::FontStyleBold);
    return font;
}

const gfx::Font& marks_font()
{
    static const gfx::Font font("Times New Roman", 10.0f);
    return font;
}

const gfx::Font& code_font()
{
    static const gfx::Font font("Courier New", 9.0f, gfx::FontStyleBold);
    return font;
}

const gfx::Font& page_number_font()
{
    static const gfx::Font font("Arial", 9.0f);
    return font;
}

// The width of the whole text, trailing spaces included.
double text_width(gfx::Graphics& g, const wxString& text, const gfx::Font& font)
{
    gfx::StringFormat format = gfx::StringFormat::GenericTypographic();
    // The trailing-space flag makes the space at the end of "1 of 000 " count in the width. The
    // page number's position depends on that.
    format.SetFormatFlags(format.GetFormatFlags() | gfx::StringFormatFlagsMeasureTrailingSpaces);
    gfx::RectF box;
    g.MeasureString(text.ToStdWstring(), font, gfx::PointF(0, 0), format, &box);
    return box.Width;
}

void draw_text(gfx::Graphics& g, const wxString& text, const gfx::Font& font, double x, double y,
               gfx::Color color = gfx::Color(0, 0, 0))
{
    // The point is the text's top-left corner. The format is the same as in text_width, so the
    // measured width and the drawn width agree.
    g.DrawString(text.ToStdWstring(), font, gfx::PointF(float(x), float(y)), gfx::StringFormat::GenericTypographic(),
                 gfx::SolidBrush(color));
}

wxString marks_label(int marks)
{
    // A count of 1 or less takes the singular form: 1 gives "[1 mark]" and 2 gives "[2 marks]".
    return marks <= 1 ? wxString::Format("[%i mark]", marks) : wxString::Format("[%i marks]", marks);
}

} // namespace

// The picture at the header top, scaled to fill the text width; a header the page cannot
// hold is cut where `body` cuts it, between two of its lines.
static void draw_header_picture(gfx::Graphics& g, const gfx::Metafile* picture, const Quizmint::PageBody& body,
                                double textWidth)
{
    if (picture == nullptr)
        return;
    const gfx::SizeF size = picture->GetPhysicalDimension();
    // The negated comparisons also return on a NaN size. A zero width is excluded because it would
    // divide by zero in the scale below.
    if (!(size.Width > 0) || !(size.Height >= 0))
        return;
    // The drawn width, size.Width * s / 100, always equals textWidth, and the height is scaled by
    // the same factor. For example, a width of 17000 and a textWidth of 170 give s = 1, and a
    // height of 5000 is drawn 50 high.
    const double s = textWidth / (size.Width / 100.0);
    if (body.headerCut)
        g.IntersectClip(gfx::RectF(0, float(body.headerTop), float(textWidth), float(body.headerShown * s)));
    g.DrawImage(*picture, 0, body.headerTop, size.Width * s / 100.0, size.Height * s / 100.0);
}

bool TestDocument::DrawPage(wxGraphicsContext* gc, int page)
{
    if (gc == nullptr)
        return false;
    DrawRecord record;
    record.page = page;
    record.gc = gc;
    // After this shift, x = 0 is the left margin for everything drawn on the page.
    gc->Translate(leftMargin, 0);
    // The walk covers the whole document and DrawPageItem skips the items of other pages. Drawing
    // page n therefore still walks every item before it.
    Paginate(DrawPageItem, &record);
    return true;
}

bool TestDocument::DrawPageItem(TestDocument& doc, int page, double y, Question* question, int piece, int column,
                                void* userData)
{
    auto* record = static_cast<DrawRecord*>(userData);
    // Column 0 is the test and columns 1 and 2 are the answer columns. The answer columns draw
    // part 1, the solution.
    const bool answer = column > 0;
    const int part = answer ? 1 : 0;
    double itemHeight = 0;
    bool wholeOrLast = false;
    if (question != nullptr) {
        itemHeight = question->GetPartSize(part, piece).height;
        // Piece -1 is a whole question. The marks, the code box and the total are drawn only under
        // a whole question or the last piece of a split one.
        wholeOrLast = piece < 0 || piece == question->GetBreakCount(part) - 1;
        if (wholeOrLast)
            itemHeight += question->GetSpace() + 3;
    }
    // Items on other pages are passed over, but returning true keeps the walk going.
    if (page != record->page)
        return true;
    wxGraphicsContext* gc = record->gc;
    gfx::Graphics g = gfx::Graphics::FromContext(gc);
    const double textWidth = doc.GetTextWidth();

    if (question == nullptr) {
        // The cover sheet shows its header and nothing else.
        if (page == 1 && doc.coverSheet)
            draw_header_picture(g, doc.m_frontPicture.get(), doc.GetPageBody(1), textWidth);
        return true;
    }

    // A page is reached only through its items, so the header and the number are drawn with the
    // first item and never again.
    if (record->decorated == 0) {
        const gfx::Metafile* header = doc.m_testPicture.get();
        int number = page;
        int total = 0;
        if (answer) {
            header = doc.m_answerPicture.get();
            const int testPages = doc.GetTestPageCount();
            // Answer pages are numbered from 1 after the test pages. With 3 test pages (a cover
            // sheet counts as one), page 5 shows "2 of" the answer page count.
            number = page - testPages;
            total = doc.GetAnswerPageCount();
        } else {
            total = doc.GetTestPageCount();
            if (page == 1 && doc.firstPageDifferent)
                header = doc.m_frontPicture.get();
        }
        const Quizmint::PageBody body = doc.GetPageBody(page, answer);
        // The state is pushed and popped so the header clip cannot reach the page number or the
        // items.
        gc->PushState();
        draw_header_picture(g, header, body, textWidth);
        gc->PopState();
        gc->PushState();
        // The fixed sample width keeps the number's left edge in the same place whatever digits it
        // has.
        const double w = text_width(g, "1 of 000 ", page_number_font());
        draw_text(g, wxString::Format("%i of %i", number, total), page_number_font(), textWidth - w, body.numberTop);
        gc->PopState();
    }
    record->decorated = 1;

    gc->PushState();
    // answerColumnWidth is half the page, and the context is already shifted by leftMargin. On A4
    // with a 20 margin, this shift of 85 puts column 2 at 105 on the paper.
    if (column == 2)
        gc->Translate(doc.answerColumnWidth - doc.leftMargin, 0);
    gc->Translate(0, y);
    // The question number is drawn beside a whole question or its first piece only. IndexOf + 1
    // makes it 1-based.
    if (piece <= 0) {
        const double anchor = question->GetAnchor(part);
        const bool dynamic = dynamic_cast<Quizmint::DynamicQuestion*>(question) != nullptr;
        draw_text(g, wxString::Format("%i", doc.IndexOf(question) + 1), number_font(), 0,
                  anchor - (dynamic ? 3.2 : 0.8));
    }
    // The content is indented 6 to the right of the number, and the shift is undone after drawing.
    gc->Translate(6, 0);
    question->DrawPart(gc, part, piece);
    gc->Translate(-6, 0);
    // This is the content's own height without the answer space, so the label and the code box sit
    // at the foot of the content.
    const double contentHeight = question->GetPartSize(part, piece).height;
    if (!answer && wholeOrLast && doc.showMarks) {
        const wxString label = marks_label(question->GetMarks());
        const double w = text_width(g, label, marks_font());
        draw_text(g, label, marks_font(), textWidth - w - 2, contentHeight - 1.8);
    }
    if (!answer && wholeOrLast && doc.showCodes && !question->GetCode().empty()) {
        // The box is 2 wide per character plus 2, so a four-character code gives a box 10 wide. It
        // is placed 3 in from the right edge, with white text on black.
        const double box = 2.0 * double(question->GetCode().length()) + 2;
        g.FillRectangle(gfx::SolidBrush(gfx::Color(0, 0, 0)), textWidth - box - 3, contentHeight - 6, box, 3);
        g.DrawRectangle(gfx::Pen(gfx::Color(0, 0, 0), 0.1f), textWidth - box - 3, contentHeight - 6, box, 3);
        draw_text(g, question->GetCode(), code_font(), textWidth - box - 2, contentHeight - 6,
                  gfx::Color(255, 255, 255));
    }
    // Popping the state restores the page origin, so the total below is placed by the walk's y.
    gc->PopState();

    // The total follows only the last piece of the last question, on the last test page.
    // itemHeight includes the answer space, so the total lands 3 below it.
    if (!answer && wholeOrLast && doc.showMarks && !doc.m_questions.empty() && question == doc.m_questions.back() &&
        page == doc.GetTestPageCount()) {
        const wxString label = wxString::Format("[Total %i marks]", doc.GetTotalMarks());
        const double w = text_width(g, label, marks_font());
        draw_text(g, label, marks_font(), textWidth - w - 2, y + itemHeight + 3);
    }
    return true;
}
