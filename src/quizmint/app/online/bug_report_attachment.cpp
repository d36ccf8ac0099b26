/*
 * Builds the test attached to a problem report from the chosen subject, then assembles the report
 * body from it. MakeBugReportAttachment picks which test is saved and MakeBugReportBody adds the
 * date, the database's id and version, and the system description before calling BugReportBody.
 */
#include "quizmint/app/online/bug_report_attachment.h"

#include "quizmint/app/database/question_database.h"
#include "quizmint/app/online/report_body.h"
#include "quizmint/app/questions/question.h"
#include "quizmint/app/testdoc/test_document.h"

#include <wx/utils.h>

bool MakeBugReportAttachment(int subject, const Quizmint::Question* shownQuestion, TestDocument& currentTest,
                             BugReportAttachment& attachment)
{
    // The general, question and database subjects all attach this local test; only the question
    // subject puts anything in it.
    TestDocument empty;
    TestDocument* attached = &empty;
    switch (subject) {
    case kSubjectGeneral: attachment.related = "general"; break;
    case kSubjectQuestion:
        // With no shown question, the label reads "question []" and the attached test stays empty.
        attachment.related = "question [" + (shownQuestion != nullptr ? shownQuestion->GetUid() : wxString()) + "]";
        // A copy goes into the report's test, so that adding it (which sets the answer
        // space by the test's rules) leaves the shown question as it is.
        if (shownQuestion != nullptr)
            empty.AddQuestion(shownQuestion->Clone(), -1, false);
        break;
    case kSubjectTest:
        attachment.related = "test";
        attached = &currentTest;
        break;
    case kSubjectDatabase: attachment.related = "database"; break;
    // kSubjectNone and any unknown position leave the attachment untouched.
    default: return false;
    }
    // The flag is read before saving and restored after it, because saving through the current
    // test may change it.
    const bool modified = attached->IsModified();
    const bool saved = attached->SaveToBytes(attachment.test, true);
    attached->SetModified(modified); // sending a copy is not saving the teacher's test
    return saved;
}

bool MakeBugReportBody(const BugReportSource& source, wxString& body)
{
    TestDocument noTest;
    BugReportAttachment attachment;
    // A missing current test is replaced by an empty one, which matters only for the test subject.
    if (!MakeBugReportAttachment(source.subject, source.shownQuestion,
                                 source.currentTest != nullptr ? *source.currentTest : noTest, attachment))
        return false;
    BugReportFields fields;
    fields.date = wxDateTime::Now();
    fields.databaseId = source.database != nullptr ? source.database->GetId() : wxString();
    fields.databaseVersion = source.database != nullptr ? source.database->GetVersion() : wxString();
    fields.osDescription = wxGetOsDescription();
    fields.description = source.description;
    fields.email = source.email;
    fields.related = attachment.related;
    fields.test = std::move(attachment.test);
    body = BugReportBody(fields);
    return true;
}
