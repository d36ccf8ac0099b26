// The interactive graph window over a graph file, optionally with its properties window,
// driven by --actions (comma-separated, 200 ms apart, mouse and keys as from the devices):
//   f2 f3 f4 escape copy         keys on the graph
//   click:X;Y                    a click at the graph's pixel (X, Y)
//   band:X0;Y0;X1;Y1             press at (X0, Y0) and move to (X1, Y1), button held
//   drag:X0;Y0;X1;Y1             the same, released at (X1, Y1)
//   hover:X;Y                    the pointer to (X, Y)
//   trace:ID / slowtrace:ID      animates plot item ID (series in file order from 0)
#include "gui_window_registry.h"

#include "graph/coord_sys_window.h"
#include "graph/graph_file.h"
#include "platform/synthetic_input.h"

#include <cstdio>
#include <deque>
#include <functional>
#include <fstream>
#include <memory>
#include <sstream>
#include <wx/frame.h>
#include <wx/timer.h>
#include <wx/tokenzr.h>
#include <wx/weakref.h>

namespace {

class GraphFrame : public wxFrame {
public:
    GraphFrame(const std::vector<wxString>& actions)
        : wxFrame(nullptr, wxID_ANY, "Graph", wxDefaultPosition, wxSize(640, 480)), actions_(actions)
    {
        graph = new coordSysWindow(this, wxID_ANY);
        timer_.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { next(); });
        timer_.StartOnce(200);
    }

    coordSysWindow* graph;
    // True until the last action has been sent.
    bool busy() const { return index_ < actions_.size() || !parts_.empty(); }

private:
    wxPoint screen(const wxArrayString& parts, size_t first) const
    {
        long x = 0, y = 0;
        if (parts.size() > first + 1) {
            parts[first].ToLong(&x);
            parts[first + 1].ToLong(&y);
        }
        return graph->ClientToScreen(wxPoint(int(x), int(y)));
    }

    // One action every 200 ms. An action of several input events (a click, a drag) sends
    // them 30 ms apart, one per turn of the event loop, so the graph sees the pointer arrive
    // before the button goes down, as with a real mouse. Nothing here runs the event loop.
    void next()
    {
        if (!parts_.empty()) {
            const std::function<void()> part = std::move(parts_.front());
            parts_.pop_front();
            part();
            timer_.StartOnce(parts_.empty() ? 200 : 30);
            return;
        }
        if (index_ >= actions_.size())
            return;
        const wxString action = actions_[index_++];
        const wxArrayString parts = wxStringTokenize(action, ":;");
        const wxString name = parts.empty() ? wxString() : parts[0];
        graph->SetFocus();
        input_.FocusTopLevel(graph);
        if (name == "f2" || name == "f3" || name == "f4" || name == "escape") {
            const int key = name == "f2" ? WXK_F2 : name == "f3" ? WXK_F3 : name == "f4" ? WXK_F4 : WXK_ESCAPE;
            input_.Key(key, wxMOD_NONE);
        } else if (name == "copy") {
            input_.Key('c', wxMOD_CONTROL);
        } else if (name == "click") {
            const wxPoint at = screen(parts, 1);
            input_.MoveTo(at.x, at.y);
            parts_.push_back([this] { input_.Click(); });
        } else if (name == "hover") {
            const wxPoint at = screen(parts, 1);
            input_.MoveTo(at.x, at.y);
        } else if (name == "band" || name == "drag") {
            const wxPoint a = screen(parts, 1), b = screen(parts, 3);
            input_.MoveTo(a.x, a.y);
            parts_.push_back([this] { input_.Button(1, true); });
            for (int i = 1; i <= 4; ++i) {
                const wxPoint at = a + (b - a) * i / 4;
                parts_.push_back([this, at] { input_.MoveTo(at.x, at.y); });
            }
            if (name == "drag")
                parts_.push_back([this] { input_.Button(1, false); });
        } else if (name == "trace" || name == "slowtrace") {
            long id = 0;
            if (parts.size() > 1)
                parts[1].ToLong(&id);
            graph->animatePlotItem(int(id), name == "slowtrace" ? 1 : 0);
        } else {
            std::fprintf(stderr, "qmgui graph: unknown action '%s'\n", action.utf8_string().c_str());
        }
        timer_.StartOnce(parts_.empty() ? 200 : 30);
    }

    std::vector<wxString> actions_;
    size_t index_ = 0;
    std::deque<std::function<void()>> parts_;
    platform::SyntheticInput input_;
    wxTimer timer_;
};

wxWindow* create_graph(const qmgui::GuiContext& context)
{
    const std::string path = !context.option("settings").empty() ? context.option("settings") : context.option("file");
    if (path.empty()) {
        std::fprintf(stderr, "qmgui: graph needs --settings GRAPH.xml\n");
        return nullptr;
    }
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    if (!in) {
        std::fprintf(stderr, "qmgui: cannot read '%s'\n", path.c_str());
        return nullptr;
    }
    std::vector<wxString> actions;
    // --keys takes the same list; there "click:X,Y" may write its point with a comma.
    const std::string list = !context.option("actions").empty() ? context.option("actions") : context.option("keys");
    for (const wxString& a : wxStringTokenize(wxString::FromUTF8(list), ",")) {
        const wxString action = a.Strip(wxString::both).Lower();
        long number = 0;
        if (action.ToLong(&number) && !actions.empty() && actions.back().Contains(":"))
            actions.back() += ";" + action;
        else
            actions.push_back(action);
    }
    auto* frame = new GraphFrame(actions);
    // qmgui's steps (the screenshot) wait for the actions: a click and the keys after it
    // come later than the first step would otherwise.
    qmgui::set_window_busy([frame = wxWeakRef<GraphFrame>(frame)] { return frame && frame->busy(); });
    const wxString problem = loadGraphFile(*frame->graph, text.str());
    if (!problem.empty()) {
        std::fprintf(stderr, "qmgui: '%s' %s\n", path.c_str(), problem.utf8_string().c_str());
        frame->Destroy();
        return nullptr;
    }
    frame->graph->drawSize = wxSize(-1, -1); // the window's client size
    frame->graph->layout();
    if (context.option("properties") == "yes")
        frame->CallAfter([frame] { frame->graph->showProperties(); });
    return frame;
}

QMGUI_WINDOW(
    "graph",
    "graph GRAPH.xml | --settings GRAPH.xml [--keys|--actions f2,click:X;Y,band:X0;Y0;X1;Y1,hover:X;Y,trace:ID,...] "
    "[--properties yes] - the interactive graph window",
    create_graph);

} // namespace
