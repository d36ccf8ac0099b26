#pragma once
// The input elements of a question's "defsgui": a tree of components built once from
// the XML when the definition is read. Each element makes input states for every
// variation and finds its control again (by its control identifier) in a panel.
#include "quizmint/quizmintcore/input_state_control.h"
#include "quizmint/quizmintcore/restrictions.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>
#include <wx/string.h>

class TexResult;
class wxXmlNode;

namespace qm {

class Environment;
class InputState;
class InputStates;
class TableRef;

class InputComponentInterface {
public:
    virtual ~InputComponentInterface() = default;
    // A new state with initial values, or null when the element holds no value.
    virtual std::unique_ptr<InputState> createState() const = 0;
    // Attaches this element's state under root to the control lookup finds for its
    // control identifier (none: the state is left without a control).
    virtual void bindState(InputStates& root, const ControlLookup& lookup) const;
    int getControlId() const { return controlId; }

protected:
    int controlId = 0; // 0: no control of its own
};

// Base of the value inputs: the attributes every "input" carries and its restrictions.
class InputComponent : public InputComponentInterface {
public:
    explicit InputComponent(const wxXmlNode& element);
    const wxString& getPre() const { return pre; }
    const wxString& getPost() const { return post; }
    const wxString& getVar() const { return var; }
    const wxString& getName() const { return name; }
    const std::vector<InputRestriction>& getRestrictions() const { return restrictions; }
    // Throws RestrictionError.
    void checkRestrictions(Environment& scope) const;

protected:
    wxString pre, post, var, name;
    std::vector<InputRestriction> restrictions;
};

// A value input that shows the restriction popup while its control has the focus.
class RestrictionPopupComponent : public InputComponent {
public:
    using InputComponent::InputComponent;
    // What the restriction popup asks for: "Please enter " article noun, then the
    // restrictions' texts.
    const wxString& getPopupArticle() const { return article; }
    const wxString& getPopupNoun() const { return noun; }

protected:
    void setPopupData(const wxString& article, const wxString& noun);

private:
    wxString article, noun;
};

class TextInputComponent : public RestrictionPopupComponent {
public:
    TextInputComponent(const wxXmlNode& element, int& nextControlId);
    std::unique_ptr<InputState> createState() const override;
    bool isText() const { return text; }

private:
    bool text = false;
};

class ExpressionInputComponent : public RestrictionPopupComponent {
public:
    ExpressionInputComponent(const wxXmlNode& element, int& nextControlId);
    std::unique_ptr<InputState> createState() const override;
};

class HiddenInputComponent : public InputComponent {
public:
    explicit HiddenInputComponent(const wxXmlNode& element);
    std::unique_ptr<InputState> createState() const override;
    void bindState(InputStates&, const ControlLookup&) const override {}
    const wxString& getVal() const { return val; }

private:
    wxString val;
};

class DropDownInputComponent : public InputComponent {
public:
    DropDownInputComponent(const wxXmlNode& element, Environment& environment, int& nextControlId, bool express);
    ~DropDownInputComponent() override;
    std::unique_ptr<InputState> createState() const override;
    const TableRef* getList() const { return list.get(); }
    const TableRef* getDisplayList() const { return displayList.get(); }
    bool isExpress() const { return express; }

private:
    std::unique_ptr<TableRef> list;
    std::unique_ptr<TableRef> displayList;
    bool express = false;
};

// A drop-down whose items are typeset: the first state it makes typesets them, and every
// combo box made from it draws those results.
class DropDownExprComponent : public DropDownInputComponent {
public:
    DropDownExprComponent(const wxXmlNode& element, Environment& environment, int& nextControlId);
    ~DropDownExprComponent() override;
    std::unique_ptr<InputState> createState() const override;
    // The items typeset once (null for an item that failed), sizes in pixels.
    void typesetItems() const;
    const std::vector<std::unique_ptr<TexResult>>& getItemResults() const { return itemResults; }
    const std::vector<double>& getItemHeights() const { return itemHeights; }
    const std::vector<double>& getItemWidths() const { return itemWidths; }
    // Typesets the items (see typesetItems) and notes the first error of their TeX (one it
    // recovered from, or its stop, which leaves the item as its plain text) as an error of
    // the question's code, for every variation that offers them.
    void noteItemError() const;

private:
    void typesetItem(const wxString& item, std::size_t index) const;

    mutable bool typeset = false;
    // The step whose short clock cut the items' typesetting (0: none did).
    mutable std::uint64_t cutInStep = 0;
    mutable std::vector<std::unique_ptr<TexResult>> itemResults;
    mutable std::vector<double> itemHeights;
    mutable std::vector<double> itemWidths;
    // The first error TeX met in the items; empty when none did.
    mutable wxString itemError;
};

class CurrencyInputComponent : public InputComponent {
public:
    CurrencyInputComponent(const wxXmlNode& element, int& nextControlId);
    std::unique_ptr<InputState> createState() const override;
};

class StaticTextComponent : public InputComponentInterface {
public:
    explicit StaticTextComponent(const wxXmlNode& element);
    std::unique_ptr<InputState> createState() const override;
    void bindState(InputStates&, const ControlLookup&) const override {}
    const wxString& getText() const { return text; }

private:
    wxString text;
};

class InputGroup : public InputComponentInterface {
public:
    InputGroup(const wxXmlNode& element, Environment& environment, int& nextControlId);
    void bindState(InputStates& root, const ControlLookup& lookup) const override;
    const std::vector<std::unique_ptr<InputComponentInterface>>& getChildren() const { return children; }
    bool isHorizontal() const { return horizontal; }

protected:
    std::vector<std::unique_ptr<InputComponentInterface>> children;
    bool horizontal = false;
};

class StaticInputGroup : public InputGroup {
public:
    using InputGroup::InputGroup;
    std::unique_ptr<InputState> createState() const override;
};

class CheckInputGroup : public InputGroup {
public:
    CheckInputGroup(const wxXmlNode& element, Environment& environment, int& nextControlId);
    std::unique_ptr<InputState> createState() const override;
};

class RadioInputGroup : public InputGroup {
public:
    RadioInputGroup(const wxXmlNode& element, Environment& environment, int& nextControlId);
    std::unique_ptr<InputState> createState() const override;
};

// Throws LoadError.
std::unique_ptr<InputComponentInterface> createInputComponent(const wxXmlNode& element, Environment& environment,
                                                              int& nextControlId, bool insideGroup);

class InputDefinition {
public:
    InputDefinition() = default;
    InputDefinition(const InputDefinition&) = delete;
    InputDefinition& operator=(const InputDefinition&) = delete;
    virtual ~InputDefinition() = default;

    // Appends the elements of a "defsgui" element. Throws LoadError.
    void load(const wxXmlNode& defsgui, Environment& environment);
    // A root of states for part (-1: the question level).
    std::unique_ptr<InputStates> createStates(int part) const;
    void bindStates(InputStates& root, const ControlLookup& lookup) const;
    bool isEmpty() const { return components.empty(); }
    const std::vector<std::unique_ptr<InputComponentInterface>>& getComponents() const { return components; }

private:
    std::vector<std::unique_ptr<InputComponentInterface>> components;
};

} // namespace qm
