/*
 * A dynamic question draws, sizes and marks itself through an engine object built from its
 * definition file in the database archive. Load builds and generates the engine, then derives page
 * breaks and marks from it. When a saved test is read, RestoreSaved detaches the saved elements,
 * feeds them to the engine and keeps a packed copy stamped with the engine's variation stamp.
 * While that stamp still matches, SaveContents writes the copy back unchanged; otherwise it writes
 * what the engine saves. Unload, SetEngineQuestion and FailToKeep drop the copy.
 */
#include "quizmint/app/questions/dynamic_question.h"

#include "quizmint/app/database/database_vocabulary.h"
#include "quizmint/app/database/question_database.h"
#include "quizmint/app/database/zip_file_reader.h"
#include "quizmint/quizmintcore/question_xml.h"
#include "quizmint/quizmintcore/saved_report.h"
#include "util/xml_writer.h"

#include <algorithm>
#include <utility>
#include <vector>
#include <wx/log.h>
#include <wx/xml/xml.h>

namespace Quizmint {

DynamicQuestion::DynamicQuestion(QuestionDatabase* database, const wxString& uid) : Question(database, uid) {}

// Without an element the definition file name stays empty, and LoadEngine will find no stream.
DynamicQuestion::DynamicQuestion(QuestionDatabase* database, const wxXmlNode* element) : Question(database, element)
{
    if (element != nullptr)
        m_qFile = element->GetAttribute(dbvocab::kQFile, wxString());
}

// The engine is cloned rather than shared, so the copy can generate independently. The kept saved
// elements are copied along.
DynamicQuestion::DynamicQuestion(const DynamicQuestion& other)
    : Question(other),
      m_qFile(other.m_qFile),
      m_engine(other.m_engine ? other.m_engine->Clone() : nullptr),
      m_saved(other.m_saved)
{
}

// Both go together; a later Load builds and generates a fresh engine.
void DynamicQuestion::Unload()
{
    m_engine.reset();
    m_saved.reset();
}

void DynamicQuestion::SetEngineQuestion(std::unique_ptr<EngineQuestion> engine)
{
    m_engine = std::move(engine);
    // Saved elements described the previous engine's variation, so they no longer apply.
    m_saved.reset();
}

namespace {

// Looks only at direct children, and only for one named "layout". A null section holds none.
bool holds_layout(const wxXmlNode* section)
{
    if (section == nullptr)
        return false;
    for (const wxXmlNode* child = section->GetChildren(); child != nullptr; child = child->GetNext())
        if (child->GetType() == wxXML_ELEMENT_NODE && child->GetName() == "layout")
            return true;
    return false;
}

// The "uistate", "qdata" and "sdata" children of a saved question element, in document
// order, unlinked from it in one pass: the test's tree gives them up rather than being
// copied, however large their pictures.
std::vector<std::pair<wxString, qmutil::SharedXmlTree>> take_saved_elements(wxXmlNode& element)
{
    // kept is the last child left in place. Each taken child is unlinked by pointing kept (or the
    // element itself, at the head) past it. Example: children A, qdata, B leave A followed by B.
    std::vector<std::pair<wxString, qmutil::SharedXmlTree>> taken;
    wxXmlNode* kept = nullptr;
    for (wxXmlNode* child = element.GetChildren(); child != nullptr;) {
        wxXmlNode* next = child->GetNext();
        const wxString name = child->GetName();
        if (child->GetType() == wxXML_ELEMENT_NODE &&
            (name == "uistate" || name == "qdata" || name == "sdata" || qm::isSavedReportElement(name))) {
            if (kept == nullptr)
                element.SetChildren(next);
            else
                kept->SetNext(next);
            // Fully detached, so the shared tree alone owns the node and it no longer refers back
            // to the test's tree.
            child->SetNext(nullptr);
            child->SetParent(nullptr);
            taken.emplace_back(name, qmutil::share_xml_tree(child));
        } else {
            kept = child;
        }
        child = next;
    }
    return taken;
}

} // namespace

void DynamicQuestion::RestoreSaved(wxXmlNode& element)
{
    const auto taken = take_saved_elements(element);
    SavedElements saved;
    // The elements as read, while the engine reads them; they are kept packed.
    const wxXmlNode* qdata = nullptr;
    const wxXmlNode* sdata = nullptr;
    const wxXmlNode* failure = nullptr;
    const wxXmlNode* codeError = nullptr;
    // A repeated name overwrites the earlier slot. Any saved report element that is not the
    // failure element lands in codeError.
    for (const auto& [name, tree] : taken) {
        qmutil::PackedXml& slot = name == "uistate"                 ? saved.uistate
                                  : name == "qdata"                 ? saved.qdata
                                  : name == "sdata"                 ? saved.sdata
                                  : name == qm::savedFailureElement ? saved.failure
                                                                    : saved.codeError;
        slot = qmutil::PackedXml(*tree);
        if (name != "uistate") {
            const wxXmlNode*& read = name == "qdata"                   ? qdata
                                     : name == "sdata"                 ? sdata
                                     : name == qm::savedFailureElement ? failure
                                                                       : codeError;
            // Points into the trees held by taken, which live until this function returns.
            read = tree.get();
        }
    }
    // The counts cover the question, solution and report elements, not the input states.
    for (const wxXmlNode* read : {qdata, sdata, failure, codeError}) {
        if (read != nullptr)
            qmutil::add_counts(saved.counts, qmutil::count_xml_tree(*read));
    }
    // Whatever the engine makes of them, the elements are kept first.
    auto keep = [&] {
        // Stamped after the engine has read the elements, so SavedElementsCurrent holds until the
        // variation changes again. Without an engine the stamp is 0.
        saved.stamp = m_engine ? m_engine->variationStamp() : 0;
        m_saved = saved;
    };
    // Typeset layouts must be present for both parts to count as a whole variation.
    bool whole = holds_layout(qdata) && holds_layout(sdata);
    try {
        if (m_engine) {
            for (const auto& [name, tree] : taken) {
                if (name == "uistate")
                    m_engine->loadInputStates(*tree);
                else if (name == "qdata" || name == "sdata")
                    m_engine->loadLayouts(tree, name == "sdata");
            }
            // restoreReport is on the left of ||, so the reports are restored even when the
            // layouts were already whole.
            whole = m_engine->restoreReport(failure, codeError) || whole;
            ForgetCachedSizes();
            ComputeBreaks();
            UpdateMarks();
        }
    } catch (...) {
        keep();
        throw;
    }
    // Without a typeset question and solution, or a report of why one is missing, the
    // elements hold no variation: what is shown is the one generated on loading, and that
    // is what a save must keep.
    if (m_engine && !whole) {
        // The engine's own generated variation stands, and SaveContents will write that instead.
        m_saved.reset();
        return;
    }
    keep();
}

// Without an engine, kept elements always count as current. With one, any regeneration that
// changes the stamp makes them stale.
bool DynamicQuestion::SavedElementsCurrent() const
{
    return m_saved.has_value() && (!m_engine || m_engine->variationStamp() == m_saved->stamp);
}

void DynamicQuestion::Load()
{
    // A no-op once an engine exists, so repeated Loads keep the current variation.
    if (!m_engine)
        WithQuestionBusyCursor([this] { LoadEngine(); });
}

void DynamicQuestion::LoadEngine()
{
    ZipFileReader* reader = GetDatabase() != nullptr ? GetDatabase()->GetReader() : nullptr;
    if (reader == nullptr)
        return;
    // If there is no reader or no such file, m_engine stays null, and GetFailure reports the
    // definition as unreadable.
    std::unique_ptr<wxInputStream> stream = reader->Open(m_qFile);
    if (!stream)
        return;
    // A definition that does not parse gives an engine object without definition.
    const qmutil::XmlTree document = qm::parseQuestionXml(*stream);
    // The stream is released once the document is parsed, before the engine is built from the same
    // reader.
    stream.reset();
    m_engine = question_engine_services().createQuestion(reader, document.GetRoot());
    if (!m_engine)
        return;
    m_engine->generate();
    ComputeBreaks();
    UpdateMarks();
}

// Drops solution breaks that would leave a piece shorter than kMinSolutionPiece; the break after
// each dropped one is kept unconditionally. With kMinSolutionPiece at 10, the breaks 0, 4, 12, 30
// become 0, 12, 30. Lists with fewer than two breaks are left as they are.
void ThinSolutionBreaks(std::vector<double>& breaks)
{
    if (breaks.size() < 2)
        return;
    std::vector<double> kept{breaks.front()};
    double last = breaks.front();
    bool keepNext = false;
    for (std::size_t i = 1; i < breaks.size(); ++i) {
        if (keepNext) {
            kept.push_back(breaks[i]);
            last = breaks[i];
            keepNext = false;
        } else if (breaks[i] < last + DynamicQuestion::kMinSolutionPiece) {
            keepNext = true;
        } else {
            kept.push_back(breaks[i]);
            last = breaks[i];
        }
    }
    breaks = std::move(kept);
}

void DynamicQuestion::ComputeBreaks()
{
    if (!m_engine)
        return;
    // Each list is rebuilt from the engine with a leading 0, so every part starts at its top. Only
    // the solution's list is thinned.
    for (int part = 1; part >= 0; --part) {
        std::vector<double>& breaks = Breaks(part);
        breaks.clear();
        m_engine->getBreaks(part == 1, breaks);
        breaks.insert(breaks.begin(), 0.0);
    }
    ThinSolutionBreaks(Breaks(1));
    Anchor(0) = m_engine->getAnchor(false);
    Anchor(1) = m_engine->getAnchor(true);
}

void DynamicQuestion::UpdateMarks()
{
    if (!m_engine)
        return;
    int marks = m_engine->getMarks();
    // A static question never ends up with zero default marks.
    if (m_engine->isStatic() && marks == 0)
        marks = 1;
    SetDefaultMarksKeepingUserMarks(marks);
}

wxString DynamicQuestion::GetFailure() const
{
    if (!m_engine)
        return "The question's definition could not be read from the database.";
    const wxString failure = m_engine->failure();
    // What a stand-in fails with is beside the point: the question itself is missing.
    if (!failure.empty() && IsMissing())
        return "The question is not in the database.";
    return failure;
}

wxString DynamicQuestion::GetFailedGeneration() const
{
    return m_engine ? m_engine->failedGeneration() : wxString();
}

wxString DynamicQuestion::GetCodeError() const
{
    return m_engine ? m_engine->codeError() : wxString();
}

void DynamicQuestion::Draw(wxGraphicsContext* gc, int part)
{
    if (m_engine)
        m_engine->draw(gc, part != 0);
}

// Without an engine the size is PartSize's default.
PartSize DynamicQuestion::GetSize(int part)
{
    PartSize size;
    if (m_engine)
        m_engine->getSize(part != 0, size.width, size.height);
    return size;
}

qmutil::XmlCounts DynamicQuestion::CountSavedVariation() const
{
    qmutil::XmlCounts counts;
    // While the kept elements are current, their counts from reading are answered. Otherwise the
    // engine counts, and an empty count is returned without an engine.
    if (SavedElementsCurrent())
        return m_saved->counts;
    return m_engine ? m_engine->countSavedLayouts() : counts;
}

const void* DynamicQuestion::KeptSavedText() const
{
    // The packed question element's identity while it is current, otherwise null.
    return SavedElementsCurrent() ? m_saved->qdata.Identity() : nullptr;
}

void DynamicQuestion::FailToKeep(const wxString& reason)
{
    if (m_engine)
        m_engine->failToKeep(reason);
    // The kept elements are dropped, so the next save writes the engine's state. Breaks are then
    // recomputed from the engine.
    m_saved.reset();
    ComputeBreaks();
}

void DynamicQuestion::SaveContents(XmlWriter& writer)
{
    writer.AddAttribute(dbvocab::kType, dbvocab::kDynamic);
    // The type attribute is written in every case. With neither kept elements nor an engine it is
    // all that is written.
    if (SavedElementsCurrent()) {
        // The variation is still the one the test was loaded with: write back what it
        // saved, byte for byte, whatever the engine could read of it.
        writer.BeginChildren();
        const char* names[] = {"uistate", "qdata", "sdata"};
        const qmutil::PackedXml* elements[] = {&m_saved->uistate, &m_saved->qdata, &m_saved->sdata};
        for (int i = 0; i < 3; ++i) {
            // uistate, qdata and sdata are always present, as empty elements if nothing was kept.
            // The reports are written only when present.
            if (!elements[i]->empty()) {
                writer.Append(elements[i]->Unpack());
            } else {
                writer.OpenElement(names[i]);
                writer.BeginChildren();
                writer.EndChildren();
            }
        }
        for (const qmutil::PackedXml* report : {&m_saved->failure, &m_saved->codeError})
            if (!report->empty())
                writer.Append(report->Unpack());
        writer.EndChildren();
        return;
    }
    if (!m_engine)
        return;
    // The engine's state, in the same element order as the kept form: input states, question
    // layout, solution layout, then its report.
    writer.BeginChildren();
    writer.OpenElement("uistate");
    writer.BeginChildren();
    m_engine->saveInputStates(writer);
    writer.EndChildren();
    writer.OpenElement("qdata");
    writer.BeginChildren();
    m_engine->saveLayout(writer, false);
    writer.EndChildren();
    writer.OpenElement("sdata");
    writer.BeginChildren();
    m_engine->saveLayout(writer, true);
    writer.EndChildren();
    m_engine->saveReport(writer);
    writer.EndChildren();
}

} // namespace Quizmint
