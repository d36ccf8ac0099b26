/*
 * Implements the question base: attributes read from a database element, reference counting, marks
 * and space, the geometry that splits each part into pieces at its break positions, and the doubly
 * linked chain of variations. Geometry goes through the concrete question's Load, ComputeBreaks,
 * GetSize and Draw, and answers nothing until the question is valid. A whole part's size comes
 * from the per-part cache when that holds a positive width, otherwise from the subclass. The
 * chain's raw links are changed only by LinkAfter and Unlink.
 */
#include "quizmint/app/questions/question.h"

#include "quizmint/app/database/database_vocabulary.h"
#include "quizmint/app/database/leading_number.h"
#include "quizmint/app/user_interaction.h"
#include "util/c_locale_number.h"
#include "util/xml_writer.h"

#include <wx/app.h>
#include <wx/graphics.h>
#include <wx/tokenzr.h>
#include <wx/utils.h>
#include <wx/xml/xml.h>

namespace Quizmint {

Question::Question(QuestionDatabase* database, const wxString& uid) : m_database(database), m_uid(uid) {}

Question::Question(QuestionDatabase* database, const wxXmlNode* element) : m_database(database)
{
    ReadAttributes(element);
}

Question::Question(const Question& other)
    : m_database(other.m_database),
      m_valid(other.m_valid),
      m_marks(other.m_defaultMarks),
      m_defaultMarks(other.m_defaultMarks),
      m_qAnchor(other.m_qAnchor),
      m_sAnchor(other.m_sAnchor),
      m_qBreaks(other.m_qBreaks),
      m_sBreaks(other.m_sBreaks),
      m_qSize(other.m_qSize),
      m_sSize(other.m_sSize),
      m_suggestedSpace(other.m_suggestedSpace),
      m_code(other.m_code),
      m_uid(other.m_uid),
      m_missing(other.m_missing)
{
}

Question::~Question() = default;

void Question::Release()
{
    // The last reference deletes the object, so nothing may touch it after its final Release.
    if (--m_refCount <= 0)
        delete this;
}

void Question::ReadAttributes(const wxXmlNode* element)
{
    // With no element the question stays invalid and every geometry call answers empty sizes.
    if (element == nullptr)
        return;
    m_uid = element->GetAttribute(dbvocab::kUid, wxString());
    m_defaultMarks = LeadingInt(element->GetAttribute(dbvocab::kMarks, "1"));
    m_marks = m_defaultMarks;
    m_code = element->GetAttribute(dbvocab::kCode, wxString());
    m_qAnchor = LeadingDouble(element->GetAttribute(dbvocab::kQAnchor, "0"));
    m_sAnchor = LeadingDouble(element->GetAttribute(dbvocab::kSAnchor, "0"));
    // Both break lists restart at position 0, so piece 0 always begins at the top; for the
    // solution, "12.5,,30" gives {0, 12.5, 30}, and the empty token is skipped.
    m_qBreaks.assign(1, 0.0);
    m_sBreaks.assign(1, 0.0);
    wxStringTokenizer tokens(element->GetAttribute(dbvocab::kSBreaks, wxString()), ",", wxTOKEN_RET_EMPTY_ALL);
    while (tokens.HasMoreTokens()) {
        double value = 0;
        const wxString token = tokens.GetNextToken();
        if (!token.empty() && qmutil::parse_double(token, value))
            m_sBreaks.push_back(value);
    }
    m_valid = true;
}

void Question::MarkValid()
{
    m_valid = true;
    if (m_qBreaks.empty())
        m_qBreaks.assign(1, 0.0);
    if (m_sBreaks.empty())
        m_sBreaks.assign(1, 0.0);
}

void Question::SetSpace(double space)
{
    if (space >= 0)
        m_space = space;
}

double Question::GetSuggestedSpace()
{
    // Zero means not yet computed, and the value is kept even after ForgetCachedSizes; a solution
    // 20 mm high gives 1.5 * 20 + 1 = 31 mm.
    if (m_suggestedSpace == 0)
        m_suggestedSpace = 1.5 * GetPartSize(1, -1).height + 1.0;
    return m_suggestedSpace;
}

void Question::SetDefaultMarksKeepingUserMarks(int marks)
{
    // Marks the user changed survive: with marks 5 and default 2, a new default of 3 leaves 5,
    // while marks 2 and default 2 become 3.
    if (m_marks == m_defaultMarks)
        m_marks = marks;
    m_defaultMarks = marks;
}

void Question::ForgetCachedSizes()
{
    // A width of -1 fails the positive-width test in GetPartSize, which makes the next call
    // measure again.
    m_qSize = PartSize{-1, -1};
    m_sSize = PartSize{-1, -1};
}

int Question::GetBreakCount(int part)
{
    ComputeBreaks();
    return static_cast<int>(GetBreaks(part).size());
}

double Question::GetAnchor(int part)
{
    ComputeBreaks();
    return part == 0 ? m_qAnchor : m_sAnchor;
}

PartSize Question::GetPartSize(int part, int piece)
{
    if (!m_valid)
        return PartSize{};
    if (piece < 0) {
        const PartSize& cached = CachedSize(part);
        if (cached.width > 0)
            return cached;
        Load();
        ComputeBreaks();
        return GetSize(part);
    }
    const PartSize whole = GetPartSize(part, -1);
    const int count = GetBreakCount(part);
    // A piece past the last break answers the whole part. With breaks {0, 40, 90} and height 120,
    // piece 1 is 40 to 90, giving 50, and piece 2 runs to the bottom, giving 30.
    if (piece >= count)
        return whole;
    const std::vector<double>& breaks = GetBreaks(part);
    const double start = breaks[piece];
    const double end = piece + 1 < count ? breaks[piece + 1] : whole.height;
    return PartSize{whole.width, end - start};
}

void Question::DrawPart(wxGraphicsContext* gc, int part, int piece)
{
    if (!m_valid || gc == nullptr)
        return;
    Load();
    ComputeBreaks();
    const int count = GetBreakCount(part);
    if (piece >= 0 && piece < count) {
        const PartSize size = GetPartSize(part, piece);
        const double start = GetBreaks(part)[piece];
        gc->PushState();
        // Shifting up by the piece's start puts its top at the origin; the clip, given in the
        // shifted coordinates, keeps only the band from start to start plus height.
        gc->Translate(0, -start);
        // The piece's own band: nothing of the pieces before or after it.
        gc->Clip(0, start, size.width, size.height);
        Draw(gc, part);
        gc->ResetClip();
        gc->PopState();
        return;
    }
    // Any piece out of range, including -1, draws the whole part.
    Draw(gc, part);
}

double Question::GetLayoutHeight(int part)
{
    // Every part gets 3 mm extra, and the question part also gets the answer space the user set.
    double height = GetPartSize(part, -1).height + 3.0;
    if (part == 0)
        height += m_space;
    return height;
}

int Question::GetVariationIndex() const
{
    // Counts from 1 by walking back to the chain's head, so each call is linear in the chain's
    // length.
    int index = 1;
    for (const Question* q = m_prev; q != nullptr; q = q->m_prev)
        ++index;
    return index;
}

int Question::GetVariationCount() const
{
    int count = GetVariationIndex();
    for (const Question* q = m_next; q != nullptr; q = q->m_next)
        ++count;
    return count;
}

Question* Question::LastVariation()
{
    Question* q = this;
    while (q->m_next != nullptr)
        q = q->m_next;
    return q;
}

void Question::LinkAfter(Question* other)
{
    if (other == nullptr || other == this)
        return;
    // A question already in a chain leaves it first. For A<->B, C.LinkAfter(A) gives A<->C<->B.
    if (m_prev != nullptr || m_next != nullptr)
        Unlink();
    m_prev = other;
    m_next = other->m_next;
    other->m_next = this;
    if (m_next != nullptr)
        m_next->m_prev = this;
}

Question* Question::Unlink()
{
    Question* prev = m_prev;
    Question* next = m_next;
    if (prev != nullptr)
        prev->m_next = next;
    if (next != nullptr)
        next->m_prev = prev;
    m_prev = nullptr;
    m_next = nullptr;
    // Answers a neighbour that is still in the chain, preferring the next one, or null when the
    // question was alone.
    return next != nullptr ? next : prev;
}

void Question::SaveToTest(XmlWriter& writer)
{
    writer.OpenElement(dbvocab::kQuestion);
    writer.AddAttribute(dbvocab::kUid, m_uid);
    writer.AddIntAttribute(dbvocab::kMarks, m_marks);
    writer.AddDoubleAttribute("space", m_space);
    // The element is opened here and left for the subclass's SaveContents to write its contents
    // into.
    SaveContents(writer);
}

void WithQuestionBusyCursor(const std::function<void()>& work)
{
    // The function WaitBusy passes in is ignored; the work only runs inside the busy state.
    user_interaction().WaitBusy([&](const std::function<void()>&) { work(); });
}

} // namespace Quizmint
