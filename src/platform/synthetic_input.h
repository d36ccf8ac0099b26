#pragma once
// Mouse and keyboard input as if it came from the devices, for the GUI harness. The events
// go to the X server and come back through whichever event loop runs when they arrive
// (a modal dialog's own included): nothing here runs the event loop, so no handler, and no
// dialog's modal loop, ever runs inside the caller.
#include <memory>
#include <string>

class wxWindow;

namespace platform {

class SyntheticInput {
public:
    // Connects to the display the program shows its windows on.
    SyntheticInput();
    ~SyntheticInput();
    SyntheticInput(const SyntheticInput&) = delete;
    SyntheticInput& operator=(const SyntheticInput&) = delete;

    // False when the display cannot take synthetic input (no X server, no XTest).
    bool available() const;

    // The pointer to a point of the screen, in the program's own (logical) pixels.
    bool MoveTo(int x, int y);
    // A press and release of a mouse button (1 left, 2 middle, 3 right) where the pointer is.
    bool Click(int button = 1);
    bool Button(int button, bool down);
    // A key press and release: a wx key code (WXK_*, or a character) with wxMOD_* modifiers.
    bool Key(int keyCode, int modifiers);
    // Types ASCII text, with Shift for the characters that need it.
    bool Text(const std::string& text);
    // Gives the keyboard focus to the top-level window that holds `window`; nothing while
    // that window is not shown.
    void FocusTopLevel(wxWindow* window);

private:
    struct Connection;
    bool KeySym(unsigned long keysym, int modifiers);

    std::unique_ptr<Connection> m_x;
};

} // namespace platform
