#pragma once
// The program's main window for code that does not know the application object: the
// usage statistics carry the labels of its menus. The application object that makes the
// window (in the ui library) answers it.
class wxFrame;

class MainWindowProvider {
public:
    // Null until the window exists.
    virtual wxFrame* GetMainWindow() const = 0;

protected:
    ~MainWindowProvider() = default;
};

// The running application's main window; null when the application object provides none
// (tools, tests) or has not made it yet.
wxFrame* GetMainWindow();
