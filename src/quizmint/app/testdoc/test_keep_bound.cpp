// What a saved test holds, counted before it is saved: the questions that would take it
// past what the loader reads fail by name instead of making a test that cannot be opened.
#include "quizmint/app/questions/dynamic_question.h"
#include "quizmint/app/questions/question.h"
#include "quizmint/app/testdoc/test_document.h"
#include "quizmint/app/testdoc/test_file_limits.h"
#include "util/xml_reader.h"

#include <algorithm>
#include <set>
#include <vector>

namespace {

// What the test keeps besides the questions' texts and pictures: its settings, each
// question's element and input states, at most.
constexpr std::size_t kSettingsBytes = 16 * 1024;
constexpr std::size_t kQuestionBytes = 4 * 1024;
constexpr std::size_t kQuestionNodes = 64;
// The depth at which a question's layouts stand in the test (test, questions, question,
// qdata).
constexpr int kLayoutDepth = 4;

// Why a test that holds `counts` would not open again; empty when it would.
wxString refusal(const qmutil::XmlCounts& counts, const testfile::FileBounds& bounds)
{
    const wxString lead = "The test cannot keep this question's pictures: the test would ";
    if (counts.bytes > bounds.fileBytes)
        return lead + "hold " + qmutil::size_against_most_text(counts.bytes, bounds.fileBytes) + ".";
    if (counts.nodes > bounds.xml.maxNodes)
        return lead +
               wxString::Format("have %zu elements and texts, the most is %zu.", counts.nodes, bounds.xml.maxNodes);
    const wxString reason = qmutil::limit_refusal(counts, bounds.xml);
    return reason.empty() ? wxString() : "The test cannot keep this question's pictures: " + reason;
}

// The smaller of two counts of the same part, each count by itself.
qmutil::XmlCounts at_most(const qmutil::XmlCounts& a, const qmutil::XmlCounts& b)
{
    qmutil::XmlCounts least;
    least.nodes = std::min(a.nodes, b.nodes);
    least.depth = std::min(a.depth, b.depth);
    least.attributes = std::min(a.attributes, b.attributes);
    least.longestToken = std::min(a.longestToken, b.longestToken);
    least.textBytes = std::min(a.textBytes, b.textBytes);
    least.bytes = std::min(a.bytes, b.bytes);
    return least;
}

} // namespace

void TestDocument::KeepWithinBounds(const Quizmint::Question* newcomer)
{
    const testfile::FileBounds& bounds = testfile::file_bounds();
    // What the test keeps is counted in two parts: what is still as the file it was opened
    // from had it (its settings, unchanged headers, the questions that keep their saved
    // elements), which keeps no more than that file, and the rest, each at its most.
    qmutil::XmlCounts asOpened;
    asOpened.depth = kLayoutDepth;
    asOpened.nodes = 32;
    asOpened.bytes = kSettingsBytes;
    qmutil::XmlCounts changed;
    const wxString* headers[] = {&frontHeader, &testHeader, &answerHeader};
    for (int i = 0; i < 3; ++i) {
        // Saved in base64, one byte a character: four characters for every three.
        const std::size_t text = (headers[i]->length() + 2) / 3 * 4;
        qmutil::XmlCounts& part = m_fileCounts && *headers[i] == m_fileHeaders[i] ? asOpened : changed;
        part.textBytes += text;
        part.bytes += text;
        part.longestToken = std::max(part.longestToken, text);
    }
    auto total = [&] {
        qmutil::XmlCounts sum = m_fileCounts ? at_most(asOpened, *m_fileCounts) : asOpened;
        qmutil::add_counts(sum, changed);
        return sum;
    };
    std::vector<Quizmint::Question*> order;
    for (Quizmint::Question* question : m_questions)
        if (question != newcomer)
            order.push_back(question);
    for (Quizmint::Question* question : m_questions)
        if (question == newcomer)
            order.push_back(question);
    // A question the file held once is in it once: a copy of it is written again.
    std::set<const void*> opened;
    for (Quizmint::Question* question : order) {
        auto* dynamic = dynamic_cast<Quizmint::DynamicQuestion*>(question);
        const void* saved = dynamic != nullptr ? dynamic->KeptSavedText() : nullptr;
        const bool asInFile = m_fileCounts && saved != nullptr && opened.insert(saved).second;
        qmutil::XmlCounts& part = asInFile ? asOpened : changed;
        part.nodes += kQuestionNodes;
        part.bytes += kQuestionBytes;
        if (dynamic == nullptr)
            continue;
        const qmutil::XmlCounts before = part;
        qmutil::add_counts(part, dynamic->CountSavedVariation(), kLayoutDepth);
        const wxString why = refusal(total(), bounds);
        if (!why.empty()) {
            part = before;
            dynamic->FailToKeep(why);
        }
    }
}
