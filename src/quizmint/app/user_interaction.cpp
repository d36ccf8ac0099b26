/*
 * Keeps one process-wide UserInteraction, a console one made on first use, which
 * set_user_interaction swaps for another. The console one logs each report with its caption,
 * answers every question "no", shows no progress, chooses no file and runs busy work at once with
 * a keep-painting function that does nothing.
 */
#include "quizmint/app/user_interaction.h"

#include <wx/log.h>

namespace Quizmint {

namespace {

class ConsoleInteraction : public UserInteraction {
public:
    void Report(const wxString& message, const wxString& caption, MessageIcon) override
    {
        wxLogError("%s: %s", caption, message);
    }
    bool Ask(const wxString&, const wxString&, MessageIcon) override { return false; }
    std::unique_ptr<ProgressReport> ShowProgress(const ProgressRequest&) override { return nullptr; }
    wxString ChooseFile(const FileChoice&) override { return {}; }
    void WaitBusy(const std::function<void(const std::function<void()>& keepPainting)>& work) override
    {
        work([] {});
    }
};

// A function-local static, so a console interaction exists on the first call whatever order the
// program's static objects are built in.
std::unique_ptr<UserInteraction>& installed()
{
    static std::unique_ptr<UserInteraction> interaction = std::make_unique<ConsoleInteraction>();
    return interaction;
}

} // namespace

UserInteraction& user_interaction()
{
    return *installed();
}

std::unique_ptr<UserInteraction> set_user_interaction(std::unique_ptr<UserInteraction> interaction)
{
    if (!interaction)
        interaction = std::make_unique<ConsoleInteraction>();
    // The swap leaves the old interaction in `interaction`, so the caller gets it back and owns
    // it.
    std::swap(installed(), interaction);
    return interaction;
}

} // namespace Quizmint
