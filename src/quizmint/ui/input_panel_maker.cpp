/*
 * Builds input panels for engine questions. Make creates a qm::InputPanel under the given parent,
 * lets it build its inputs for the question and the Generate button, and returns a handle that
 * does the cleanup. The handle watches the window through a weak reference, so if the parent has
 * already destroyed it, the handle's destructor does nothing.
 */
#include "quizmint/ui/input_panel_maker.h"

#include "quizmint/panels/input_panel.h"

#include <wx/button.h>
#include <wx/weakref.h>

namespace Quizmint {

namespace {

class InputPanelWindow : public InputPanelHandle {
public:
    InputPanelWindow(qm::DynamicQuestion& question, wxWindow* parent, wxButton* generate)
    {
        auto* window = new qm::InputPanel(parent);
        panel = window;
        window->build(question, generate);
    }
    InputPanelWindow(const InputPanelWindow&) = delete;
    InputPanelWindow& operator=(const InputPanelWindow&) = delete;
    ~InputPanelWindow() override
    {
        if (!panel)
            return;
        // The reference is cleared before release and Destroy, so GetWindow returns null while the
        // panel is being torn down.
        qm::InputPanel* window = panel.get();
        panel = nullptr;
        window->release();
        window->Destroy();
    }
    wxWindow* GetWindow() const override { return panel.get(); }

private:
    wxWeakRef<qm::InputPanel> panel; // owned by its parent window
};

class InputPanels : public InputPanelMaker {
public:
    std::unique_ptr<InputPanelHandle> Make(qm::DynamicQuestion& question, wxWindow* parent,
                                           wxButton* generate) const override
    {
        return std::make_unique<InputPanelWindow>(question, parent, generate);
    }
};

} // namespace

const InputPanelMaker& input_panels()
{
    // One stateless maker, shared by every caller.
    static const InputPanels maker;
    return maker;
}

} // namespace Quizmint
