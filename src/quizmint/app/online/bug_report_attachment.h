#pragma once
// What a problem report concerns and the test that goes with it: the current test, a
// test holding a copy of the shown question, or an empty test.
#include <vector>
#include <wx/string.h>

class QuestionDatabase;
class TestDocument;
namespace Quizmint {
class Question;
}

// Positions of the "Problem related to:" choice.
enum BugReportSubject {
    kSubjectNone = 0,
    kSubjectGeneral = 1,
    kSubjectQuestion = 2,
    kSubjectTest = 3,
    kSubjectDatabase = 4
};

struct BugReportAttachment {
    wxString related;                // "general", "question [uid]", "test", "database"
    std::vector<unsigned char> test; // the attached test, saved enciphered
};

// False for "(Pick one)" or any other position, or when the test could not be saved.
// The shown question (may be none) and the current test are left unchanged.
bool MakeBugReportAttachment(int subject, const Quizmint::Question* shownQuestion, TestDocument& currentTest,
                             BugReportAttachment& attachment);

// Everything a problem report is made from, as the dialog or the command line knows it.
struct BugReportSource {
    int subject = kSubjectNone;
    const Quizmint::Question* shownQuestion = nullptr; // may be none
    TestDocument* currentTest = nullptr;               // none: an empty test stands in
    const QuestionDatabase* database = nullptr;        // none: empty id and version
    wxString description;
    wxString email;
};

// The report's body, dated now, with the system's description and the attached test;
// false as MakeBugReportAttachment is.
bool MakeBugReportBody(const BugReportSource& source, wxString& body);
