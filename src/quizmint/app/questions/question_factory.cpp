/*
 * Picks the concrete question class from a database element's type and builds the placeholder
 * questions a test loader needs for saved questions that the database lacks. Every question is
 * returned with its single reference. A question that comes out invalid is released at once, so
 * callers get either a valid question or null.
 */
#include "quizmint/app/questions/question_factory.h"

#include "quizmint/app/database/database_vocabulary.h"
#include "quizmint/app/database/question_database.h"
#include "quizmint/app/questions/broken_question.h"
#include "quizmint/app/questions/custom_question.h"
#include "quizmint/app/questions/dynamic_question.h"
#include "quizmint/app/questions/wmf_question.h"

#include <wx/log.h>
#include <wx/xml/xml.h>

namespace Quizmint {

Question* CreateQuestionFromXml(QuestionDatabase* database, const wxXmlNode* element, bool custom)
{
    // Anything that is not a question element is refused quietly, with nothing logged.
    if (element == nullptr || element->GetType() != wxXML_ELEMENT_NODE || element->GetName() != dbvocab::kQuestion)
        return nullptr;
    // A missing type counts as wmf. A catalogue type other than dynamic or wmf makes no question
    // and ends in the warning below.
    const wxString type = element->GetAttribute(dbvocab::kType, dbvocab::kWmf);
    Question* question = nullptr;
    if (custom) {
        if (type != dbvocab::kWmf)
            wxLogError("Non-wmf custom questions are not supported.");
        else
            question = new CustomQuestion(database, element);
    } else if (type == dbvocab::kDynamic) {
        question = new DynamicQuestion(database, element);
    } else if (type == dbvocab::kWmf) {
        question = new WmfQuestion(database, element);
    }
    if (question != nullptr && question->IsValid())
        return question;
    wxLogWarning("Question failed to load.");
    // Its only reference is dropped, which deletes it.
    if (question != nullptr)
        question->Release();
    return nullptr;
}

DynamicQuestion* CreateEmptyDynamicQuestion(QuestionDatabase* database, const wxString& uid)
{
    auto* question = new DynamicQuestion(database, uid);
    wxXmlDocument document;
    document.SetRoot(new wxXmlNode(wxXML_ELEMENT_NODE, dbvocab::kQuestion));
    // The engine gets a bare question root, and no file reader when there is no database. Making
    // it static keeps it from being generated.
    auto engine = question_engine_services().createQuestion(database != nullptr ? database->GetReader() : nullptr,
                                                            document.GetRoot());
    if (engine)
        engine->setStatic(true);
    question->SetEngineQuestion(std::move(engine));
    question->MarkValid();
    question->MarkMissing();
    return question;
}

BrokenQuestion* CreateBrokenQuestion(QuestionDatabase* database, const wxString& uid)
{
    auto* question = new BrokenQuestion(database, uid);
    question->MarkValid();
    question->MarkMissing();
    return question;
}

} // namespace Quizmint
