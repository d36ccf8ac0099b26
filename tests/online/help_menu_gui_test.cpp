// The Help menu opens Customer Feedback and Report A Problem; with the sample database
// open the problem report offers the question, the test and the database.
#include "quizmint/ui/command_ids.h"
#include "quizmint/ui/online/bug_report_dialog.h"
#include "quizmint/ui/online/feedback_dialog.h"
#include "ui/ui_fixtures.h"

#include <wx/choice.h>

namespace {

// Records the report dialogs as they open and cancels them.
class ReportDialogSpy : public wxModalDialogHook {
public:
    ReportDialogSpy() { Register(); }
    ~ReportDialogSpy() override { Unregister(); }
    std::vector<std::string> titles;
    std::vector<std::string> subjects;

protected:
    int Enter(wxDialog* dialog) override
    {
        titles.push_back(dialog->GetTitle().utf8_string());
        if (auto* report = dynamic_cast<Quizmint::BugReportDialog*>(dialog))
            for (unsigned int i = 0; i < report->GetRelatedChoice()->GetCount(); ++i)
                subjects.push_back(report->GetRelatedChoice()->GetString(i).utf8_string());
        return wxID_CANCEL;
    }
    void Exit(wxDialog*) override {}
};

class HelpMenuReports : public uitest::MainWindowTest {};

TEST_F(HelpMenuReports, MenuItemsOpenTheDialogs)
{
    ASSERT_TRUE(State().GetDatabase()->CountQuestions() > 0);
    ReportDialogSpy spy;
    Command(Quizmint::ID_CUSTOMER_FEEDBACK);
    Command(Quizmint::ID_REPORT_PROBLEM);
    Flush();
    EXPECT_EQ(spy.titles, (std::vector<std::string>{"Customer Feedback", "Report A Problem"}));
    ASSERT_EQ(spy.subjects.size(), 5u);
    EXPECT_EQ(spy.subjects[2], "Current Question");
    EXPECT_EQ(spy.subjects[3], "Current Test");
    EXPECT_EQ(spy.subjects[4], "Current Database [" + State().GetDatabase()->GetTitle().utf8_string() + "]");
}

} // namespace
