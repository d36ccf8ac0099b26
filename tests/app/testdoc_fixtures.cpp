/*
 * Test helpers for the test-document tests: cipher wrappers, a fake question whose part sizes and
 * break positions come from a FakeSpec instead of loaded content, a setup of whole-millimetre page
 * geometry, and a tracer for Paginate walks. The FakeQuestion constructor must run SetCode before
 * it assigns breaks, because reading attributes resets them. trace hands Paginate a callback and a
 * TraceRecord through its void pointer. The callback turns each question pointer into its index in
 * the caller's list, and describe prints the collected items.
 */
#include "testdoc_fixtures.h"

#include "quizmint/app/database/des_cipher.h"

#include <algorithm>
#include <sstream>
#include <wx/brush.h>
#include <wx/graphics.h>
#include <wx/pen.h>
#include <wx/xml/xml.h>

namespace tdtest {

// The string is taken by value, so the caller's bytes are untouched, and the copy is deciphered in
// place over its full length.
std::string decipher(std::string bytes)
{
    des_decrypt_buffer(reinterpret_cast<std::uint8_t*>(bytes.data()), bytes.size());
    return bytes;
}

std::string encipher(std::string bytes)
{
    des_encrypt_buffer(reinterpret_cast<std::uint8_t*>(bytes.data()), bytes.size());
    return bytes;
}

// Marks are set last so that spec.marks wins over whatever SetCode read. The solution breaks are
// cleared only after MarkValid, so a spec with noSolutionPieces ends with an empty Breaks(1).
FakeQuestion::FakeQuestion(const std::string& uid, const FakeSpec& spec)
    : Question(nullptr, wxString::FromUTF8(uid)), m_spec(spec)
{
    SetCode(spec.code); // reads catalogue attributes, which resets the breaks
    Breaks(0) = spec.breaks;
    Breaks(1) = spec.solutionBreaks;
    MarkValid();
    if (spec.noSolutionPieces)
        Breaks(1).clear();
    SetMarks(spec.marks);
}

// The element carries the uid, the current marks and, only when code is non-empty, the code. Marks
// are saved before ReadAttributes and restored after it, so reading the element cannot change
// them.
void FakeQuestion::SetCode(const std::string& code)
{
    wxXmlNode element(wxXML_ELEMENT_NODE, "question");
    element.AddAttribute("uid", GetUid());
    element.AddAttribute("marks", wxString::Format("%d", GetMarks()));
    if (!code.empty())
        element.AddAttribute("code", wxString::FromUTF8(code));
    const int marks = GetMarks();
    ReadAttributes(&element);
    SetMarks(marks);
}

void FakeQuestion::Draw(wxGraphicsContext* gc, int part)
{
    // Counts the calls for each part so tests can check which parts were drawn. Only parts 0 and 1
    // have a slot.
    ++draws[part];
    const Quizmint::PartSize size = GetSize(part);
    gc->SetBrush(wxBrush(wxColour(200, 200, 200)));
    gc->SetPen(*wxTRANSPARENT_PEN);
    gc->DrawRectangle(0, 0, size.width, size.height);
}

Quizmint::PartSize FakeQuestion::GetSize(int part)
{
    // Part 0 is the question part, 150 wide; any other part number gets the solution size, 70
    // wide.
    return part == 0 ? Quizmint::PartSize{150, m_spec.height} : Quizmint::PartSize{70, m_spec.solution};
}

void use_round_geometry(TestDocument& doc)
{
    doc.topMargin = 24;
    doc.bottomMargin = 25;
    doc.testHeaderHeight = 10;
    doc.answerHeaderHeight = 10;
    doc.frontHeaderHeight = 30;
    // Made-up heights have no lines: a header taller than the page is cut where the body
    // must begin.
    doc.testHeaderCuts.clear();
    doc.answerHeaderCuts.clear();
    doc.frontHeaderCuts.clear();
    // This must run after the heights and cut lists change, so the body tops derived from them
    // follow the new values.
    doc.UpdatePageGeometry();
}

namespace {
struct TraceRecord {
    const std::vector<Quizmint::Question*>* questions;
    std::vector<Placed> items;
};
// The index is -1 for no question, -2 for a question missing from the list, and otherwise its
// position. The return is true only while fewer than 10000 items are recorded.
bool record_item(TestDocument&, int page, double y, Quizmint::Question* q, int piece, int column, void* data)
{
    auto* record = static_cast<TraceRecord*>(data);
    int index = -1;
    if (q != nullptr) {
        auto it = std::find(record->questions->begin(), record->questions->end(), q);
        index = it == record->questions->end() ? -2 : int(it - record->questions->begin());
    }
    record->items.push_back(Placed{page, y, index, piece, column});
    return record->items.size() < 10000;
}
} // namespace

std::vector<Placed> trace(TestDocument& doc, const std::vector<Quizmint::Question*>& questions)
{
    // Only the list's address is kept, so questions must outlive the Paginate call.
    TraceRecord record{&questions, {}};
    doc.Paginate(record_item, &record);
    return record.items;
}

std::string describe(const std::vector<Placed>& items)
{
    std::ostringstream out;
    for (const Placed& p : items)
        out << "(" << p.page << ", " << p.y << ", q" << p.question << ", " << p.piece << ", " << p.column << ") ";
    return out.str();
}

} // namespace tdtest
