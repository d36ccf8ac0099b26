#pragma once
// The input panel of a dynamic question while the browser shows it: the question-level
// inputs and, for a question with parts, "Number of parts" and a notebook with one page
// per part. Command events of its controls stop here and never reach the windows around.
#include <memory>
#include <vector>
#include <wx/panel.h>

class wxComboBox;
class wxNotebook;

namespace qm {

class DynamicQuestion;
class InputStateBinder;

class InputPanel : public wxPanel {
public:
    explicit InputPanel(wxWindow* parent);
    ~InputPanel() override;
    bool ProcessEvent(wxEvent& event) override;

    // Fills the panel with question's inputs and binds its states to them; generate is
    // the button express drop-downs of the question level press.
    void build(DynamicQuestion& question, wxWindow* generate);
    // Detaches the question's states from the controls before the panel goes.
    void release();

    wxWindow* questionWindow = nullptr;
    wxNotebook* partsNotebook = nullptr;

private:
    void addPartPage(int index);
    std::vector<wxWindow*> partPages() const;
    void onPartCountChosen(wxCommandEvent& event);
    void onApplyToAllParts(wxCommandEvent& event);

    DynamicQuestion* question = nullptr;
    std::unique_ptr<InputStateBinder> binder;
};

} // namespace qm
