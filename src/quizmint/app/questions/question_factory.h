#pragma once
// Making questions from catalogue and store elements, and the placeholders of the test
// loader. Each answers a new question with one reference (owned by the caller), or null.
#include "quizmint/app/questions/broken_question.h"
#include "quizmint/app/questions/dynamic_question.h"

#include <wx/string.h>

class QuestionDatabase;
class wxXmlNode;

namespace Quizmint {

// A "question" element of a catalogue (custom false) or of the custom store (custom true).
Question* CreateQuestionFromXml(QuestionDatabase* database, const wxXmlNode* element, bool custom);
// A static dynamic question with an empty definition, for a saved question the database
// lacks; no variation is generated.
DynamicQuestion* CreateEmptyDynamicQuestion(QuestionDatabase* database, const wxString& uid);
BrokenQuestion* CreateBrokenQuestion(QuestionDatabase* database, const wxString& uid);

} // namespace Quizmint
