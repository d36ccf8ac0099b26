#pragma once
// The value of each input of one variation, independent of any control. States form
// trees that mirror the input elements; each root is a question level's or a part's.
// They move values between the controls bound to them (updateControl, readControl, through
// an InputStateControl), the Lua scope
// (declareVariable, writeToLua, readFromLua) and a saved test (saveXml, loadXml).
#include <memory>
#include <vector>
#include <wx/string.h>

class XmlWriter;
class wxXmlNode;

namespace qm {

class Environment;
class InputComponentInterface;
class InputComponent;
class TextInputComponent;
class ExpressionInputComponent;
class HiddenInputComponent;
class DropDownInputComponent;
class CurrencyInputComponent;
class InputStateControl;

class InputState {
public:
    explicit InputState(const InputComponentInterface* component) : component(component) {}
    virtual ~InputState() = default;
    virtual std::unique_ptr<InputState> clone() const = 0;
    virtual InputState* findState(const InputComponentInterface* element);
    virtual void readFromLua(Environment& scope) = 0;
    // Throws RestrictionError.
    virtual void writeToLua(Environment& scope) = 0;
    // Shows the value in the bound control; without one nothing happens.
    virtual void updateControl();
    // Takes the bound control's value. Throws RestrictionError.
    virtual void readControl();
    virtual void saveXml(XmlWriter& writer) const = 0;
    // Throws LoadError.
    virtual void loadXml(const wxXmlNode& node) = 0;
    virtual void detachControl() { control = nullptr; }
    virtual bool isEditable() const = 0;
    virtual void declareVariable(Environment& scope) = 0;

    void attachControl(InputStateControl* bound) { control = bound; }

protected:
    InputState(const InputState&) = default;
    // Throws LoadError "Invalid element name." unless node is named name.
    static void checkName(const wxXmlNode& node, const char* name);
    // Checks the name and that "var" is var.
    static void checkVariable(const wxXmlNode& node, const char* name, const wxString& var);
    // Marks the bound control (if any) as holding a refused value, or takes the mark away.
    void showRefusal(bool refused) const;

    InputStateControl* control = nullptr;
    const InputComponentInterface* component;
};

class NullState : public InputState {
public:
    using InputState::InputState;
    std::unique_ptr<InputState> clone() const override { return std::make_unique<NullState>(*this); }
    void readFromLua(Environment&) override {}
    void writeToLua(Environment&) override {}
    void updateControl() override {}
    void readControl() override {}
    void saveXml(XmlWriter& writer) const override;
    void loadXml(const wxXmlNode& node) override;
    bool isEditable() const override { return false; }
    void declareVariable(Environment&) override {}
};

class HiddenInputState : public InputState {
public:
    explicit HiddenInputState(const HiddenInputComponent* input);
    std::unique_ptr<InputState> clone() const override { return std::make_unique<HiddenInputState>(*this); }
    void readFromLua(Environment&) override {}
    void writeToLua(Environment& scope) override;
    void updateControl() override {}
    void readControl() override {}
    void saveXml(XmlWriter& writer) const override;
    void loadXml(const wxXmlNode& node) override;
    bool isEditable() const override { return false; }
    void declareVariable(Environment& scope) override;

private:
    const HiddenInputComponent* input;
};

class TextInputState : public InputState {
public:
    explicit TextInputState(const TextInputComponent* input);
    std::unique_ptr<InputState> clone() const override { return std::make_unique<TextInputState>(*this); }
    void readFromLua(Environment& scope) override;
    void writeToLua(Environment& scope) override;
    void saveXml(XmlWriter& writer) const override;
    void loadXml(const wxXmlNode& node) override;
    bool isEditable() const override { return true; }
    void declareVariable(Environment& scope) override;

    const wxString& getText() const { return text; }
    void setText(const wxString& value) { text = value; }
    const TextInputComponent& getInput() const { return *input; }
    // The Lua long-bracket body of a text input's value: ASCII, every character other
    // than a space, letter or digit as \U+XXXX, control characters dropped.
    static wxString escapeText(const wxString& text);
    static wxString unescapeText(const wxString& text);

private:
    const TextInputComponent* input;
    wxString text;
};

class ExpressionInputState : public InputState {
public:
    explicit ExpressionInputState(const ExpressionInputComponent* input);
    std::unique_ptr<InputState> clone() const override { return std::make_unique<ExpressionInputState>(*this); }
    void readFromLua(Environment& scope) override;
    void writeToLua(Environment& scope) override;
    void saveXml(XmlWriter& writer) const override;
    void loadXml(const wxXmlNode& node) override;
    bool isEditable() const override { return true; }
    void declareVariable(Environment& scope) override;

    const wxString& getText() const { return text; }
    void setText(const wxString& value) { text = value; }
    const ExpressionInputComponent& getInput() const { return *input; }

private:
    const ExpressionInputComponent* input;
    wxString text;
};

class DropDownInputState : public InputState {
public:
    explicit DropDownInputState(const DropDownInputComponent* input);
    std::unique_ptr<InputState> clone() const override { return std::make_unique<DropDownInputState>(*this); }
    void readFromLua(Environment& scope) override;
    void writeToLua(Environment& scope) override;
    void saveXml(XmlWriter& writer) const override;
    void loadXml(const wxXmlNode& node) override;
    bool isEditable() const override { return true; }
    void declareVariable(Environment& scope) override;

    int getSelection() const { return selection; }
    void setSelection(int value) { selection = value; }
    const DropDownInputComponent& getInput() const { return *input; }

protected:
    const DropDownInputComponent* input;
    int selection = 0;
};

class ExprDropDownInputState : public DropDownInputState {
public:
    using DropDownInputState::DropDownInputState;
    std::unique_ptr<InputState> clone() const override { return std::make_unique<ExprDropDownInputState>(*this); }
    // Also notes what TeX met in the items the variation offers (an error of the code):
    // every state of a generation is declared, also one in a group left unchecked.
    void declareVariable(Environment& scope) override;
};

struct CurrencyRecord {
    wxString symbol = "$";
    bool before = true;
    bool space = false;
    bool sign = true;
    wxString currencyName;
    wxString centName;
};

class CurrencyInputState : public InputState {
public:
    explicit CurrencyInputState(const CurrencyInputComponent* input);
    std::unique_ptr<InputState> clone() const override { return std::make_unique<CurrencyInputState>(*this); }
    void readFromLua(Environment&) override {}
    void writeToLua(Environment& scope) override;
    void saveXml(XmlWriter& writer) const override;
    void loadXml(const wxXmlNode& node) override;
    bool isEditable() const override { return true; }
    void declareVariable(Environment& scope) override;

    // Preset 0 dollars, 1 euros, 2 pounds; another index is logged and changes nothing.
    static void applyPreset(CurrencyRecord& record, int index);
    // The Lua statement that sets var to the currency.
    static wxString statement(const wxString& var, const CurrencyRecord& record);
    int getSelection() const { return selection; }
    // Selects preset index and takes its currency.
    void choosePreset(int index)
    {
        selection = index;
        applyPreset(record, index);
    }
    const CurrencyInputComponent& getInput() const { return *input; }

private:
    const CurrencyInputComponent* input;
    CurrencyRecord record;
    int selection = 0;
};

class GroupInputState : public InputState {
public:
    GroupInputState(const InputComponentInterface* component, std::vector<std::unique_ptr<InputState>> children);
    InputState* findState(const InputComponentInterface* element) override;
    void readFromLua(Environment& scope) override;
    void writeToLua(Environment& scope) override;
    void updateControl() override;
    void readControl() override;
    void saveXml(XmlWriter& writer) const override;
    void loadXml(const wxXmlNode& node) override;
    void detachControl() override;
    bool isEditable() const override;
    void declareVariable(Environment& scope) override;

    const std::vector<std::unique_ptr<InputState>>& getChildren() const { return children; }

protected:
    GroupInputState(const GroupInputState& other);
    void saveChildren(XmlWriter& writer) const;
    // Pairs the element children of node with the children in order. Throws LoadError.
    void loadChildren(const wxXmlNode& node);

    std::vector<std::unique_ptr<InputState>> children;
};

class StaticGroupInputState : public GroupInputState {
public:
    using GroupInputState::GroupInputState;
    std::unique_ptr<InputState> clone() const override
    {
        return std::unique_ptr<InputState>(new StaticGroupInputState(*this));
    }
    void saveXml(XmlWriter& writer) const override;
    void loadXml(const wxXmlNode& node) override;

private:
    StaticGroupInputState(const StaticGroupInputState&) = default;
};

class RadioGroupInputState : public GroupInputState {
public:
    using GroupInputState::GroupInputState;
    std::unique_ptr<InputState> clone() const override
    {
        return std::unique_ptr<InputState>(new RadioGroupInputState(*this));
    }
    void writeToLua(Environment& scope) override;
    void updateControl() override;
    void readControl() override;
    void saveXml(XmlWriter& writer) const override;
    void loadXml(const wxXmlNode& node) override;
    bool isEditable() const override { return selection != 0; }

    int getSelection() const { return selection; }
    void setSelection(int value) { selection = value; }

private:
    RadioGroupInputState(const RadioGroupInputState&) = default;
    int selection = 0;
};

class CheckGroupInputState : public GroupInputState {
public:
    using GroupInputState::GroupInputState;
    std::unique_ptr<InputState> clone() const override
    {
        return std::unique_ptr<InputState>(new CheckGroupInputState(*this));
    }
    void writeToLua(Environment& scope) override;
    void updateControl() override;
    void readControl() override;
    void saveXml(XmlWriter& writer) const override;
    void loadXml(const wxXmlNode& node) override;
    bool isEditable() const override { return checked; }

    bool isChecked() const { return checked; }
    void setChecked(bool value) { checked = value; }

private:
    CheckGroupInputState(const CheckGroupInputState&) = default;
    bool checked = false;
};

class InputStates : public GroupInputState {
public:
    InputStates(int part, std::vector<std::unique_ptr<InputState>> children)
        : GroupInputState(nullptr, std::move(children)), part(part)
    {
    }
    std::unique_ptr<InputState> clone() const override { return std::unique_ptr<InputState>(new InputStates(*this)); }
    std::unique_ptr<InputStates> cloneStates() const { return std::unique_ptr<InputStates>(new InputStates(*this)); }
    void saveXml(XmlWriter& writer) const override;
    void loadXml(const wxXmlNode& node) override;
    int getPart() const { return part; }
    void setPart(int value) { part = value; }

private:
    InputStates(const InputStates&) = default;
    int part;
};

// The leading base-10 integer of text (after blanks and a sign), 0 when there is none;
// ok tells whether the whole text was that number.
long leadingInteger(const wxString& text, bool* whole = nullptr);

} // namespace qm
