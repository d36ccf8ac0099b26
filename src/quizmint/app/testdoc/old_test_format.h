#pragma once
// Helpers of the older line-based test format.
#include <wx/string.h>

class QuestionDatabase;
namespace Quizmint {
class Question;
}

// The id of the database that replaced an old database file (name with extension,
// without folder); a name the table does not know comes back unchanged.
wxString OldDatabaseNameToId(const wxString& fileName);
// The question at a 0-based position counted over all chapters of the database in chapter
// order; none for a negative index or one past the last question.
Quizmint::Question* GetQuestionByIndex(QuestionDatabase* database, long index);
