#pragma once
// The main window's preview commands: refuse an empty test, open the preview over the main
// window's place and hide the main window until the preview closes.
#include <functional>

class wxFrame;

namespace Quizmint {

class PreviewFrame;

// Null when the test is empty (the user has been told).
PreviewFrame* ShowPreview(wxFrame* mainWindow, bool answers, std::function<void()> afterClose = {});
// The preview of the main window that is on screen, or null.
PreviewFrame* FindShownPreview(wxFrame* mainWindow);
// Closes every preview of the main window at once, without calling back into it; for the
// main window's destruction.
void CloseOpenPreviews(wxFrame* mainWindow);

} // namespace Quizmint
