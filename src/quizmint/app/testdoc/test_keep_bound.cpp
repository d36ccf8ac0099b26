// What a saved test holds, counted before it is saved: the questions that would take it
// past what the loader reads fail by name instead of making a test that cannot be opened.
#include "quizmint/app/questions/dynamic_question.h"
#include "quizmint/app/questions/question.h"
#include "quizmint/app/testdoc/test_document.h"
#include "quizmint/app/testdoc/test_file_limits.h"
#include "util/xml_reader.h"

#include <algorithm>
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

} // namespace

void TestDocument::KeepWithinBounds(const Quizmint::Question* newcomer)
{
    const testfile::FileBounds& bounds = testfile::file_bounds();
    qmutil::XmlCounts total;
    total.depth = kLayoutDepth;
    total.nodes = 32;
    total.bytes = kSettingsBytes;
    for (const wxString* header : {&frontHeader, &testHeader, &answerHeader}) {
        // Saved in base64, one byte a character: four characters for every three.
        const std::size_t text = (header->length() + 2) / 3 * 4;
        total.textBytes += text;
        total.bytes += text;
        total.longestToken = std::max(total.longestToken, text);
    }
    std::vector<Quizmint::Question*> order;
    for (Quizmint::Question* question : m_questions)
        if (question != newcomer)
            order.push_back(question);
    for (Quizmint::Question* question : m_questions)
        if (question == newcomer)
            order.push_back(question);
    for (Quizmint::Question* question : order) {
        total.nodes += kQuestionNodes;
        total.bytes += kQuestionBytes;
        auto* dynamic = dynamic_cast<Quizmint::DynamicQuestion*>(question);
        if (dynamic == nullptr)
            continue;
        qmutil::XmlCounts with = total;
        qmutil::add_counts(with, dynamic->CountSavedVariation(), kLayoutDepth);
        const wxString why = refusal(with, bounds);
        if (why.empty())
            total = with;
        else
            dynamic->FailToKeep(why);
    }
}
