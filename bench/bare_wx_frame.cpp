// The smallest wxWidgets program that shows a window: the yardstick side_by_side.sh sets
// beside the program's start-up, since loading the GUI libraries and opening the display
// cost every wxWidgets program the same on a given machine.
#include <wx/app.h>
#include <wx/frame.h>

class BareFrameApp : public wxApp {
public:
    bool OnInit() override
    {
        auto* frame = new wxFrame(nullptr, wxID_ANY, "Bare wxWidgets frame");
        frame->Show();
        return true;
    }
};

wxIMPLEMENT_APP(BareFrameApp);
