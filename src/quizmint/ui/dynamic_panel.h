#pragma once
// The "Question Version" panel beside the browser's details, shown while the current
// question is a dynamic one: which variation is shown, Generate (a new variation in
// place), Duplicate (a further variation after this one), Remove (this variation), and
// the question's input panel in a scrolling area.
#include "quizmint/ui/question_ref.h"

#include <wx/panel.h>

class wxButton;
class wxScrolledWindow;
class wxStaticBoxSizer;
class wxStaticText;

namespace Quizmint {

class QuestionPanel;

class DynamicPanel : public wxPanel {
public:
    DynamicPanel(QuestionPanel& browser, wxWindow* parent);
    ~DynamicPanel() override;

    // Follows the browser's current question (called whenever its details refresh). Not
    // named Update: that is the toolkit's own repaint call on every window.
    void UpdateVariation();
    // Gives the input panel back to its question; the next Update builds a new one.
    void DetachInputPanel();
    // Makes the input panel anew when its question's definition was read again since the
    // panel was made (a generation read a definition that a step had cut short).
    void RenewInputPanelIfReadAgain();

    wxStaticText* GetVariationLabel() const { return m_variationLabel; }
    wxButton* GetGenerateButton() const { return m_generateButton; }
    wxButton* GetDuplicateButton() const { return m_duplicateButton; }
    wxButton* GetRemoveButton() const { return m_removeButton; }
    wxWindow* GetInputPanel() const { return m_inputPanel; }

private:
    void ReleaseInputPanel();
    void OnGenerate(wxCommandEvent& event);
    void OnDuplicate(wxCommandEvent& event);
    void OnRemove(wxCommandEvent& event);

    QuestionPanel& m_browser;
    wxStaticText* m_variationLabel = nullptr;
    wxButton* m_generateButton = nullptr;
    wxButton* m_duplicateButton = nullptr;
    wxButton* m_removeButton = nullptr;
    QuestionRef m_panelQuestion;
    wxWindow* m_inputPanel = nullptr;         // owned by the panel question's engine object
    unsigned long m_inputPanelDefinition = 0; // the definition stamp it was made at
    wxScrolledWindow* m_scrollArea = nullptr;
    wxSizer* m_scrollSizer = nullptr;
    wxStaticBoxSizer* m_box = nullptr;

    static int s_minWidth;

    wxDECLARE_EVENT_TABLE();
};

} // namespace Quizmint
