// The input panel of one dynamic question of a database beside its variation: types
// into controls by identifier, can press Generate, and prints what came out.
#include "gui_window_registry.h"

#include "quizmint/app/database/chapter.h"
#include "quizmint/app/database/question_database.h"
#include "quizmint/app/database/zip_file_reader.h"
#include "quizmint/app/questions/dynamic_question.h"
#include "quizmint/quizmintcore/dynamic_question.h"
#include "quizmint/quizmintcore/errors.h"
#include "quizmint/panels/dynamic_question_debug.h"
#include "quizmint/panels/debug_windows.h"
#include "quizmint/panels/expr_box.h"
#include "quizmint/panels/expr_combo_box.h"
#include "quizmint/panels/restriction_window.h"
#include "quizmint/app/app_state.h"
#include "quizmint/ui/plenk_app.h"
#include "platform/graphics/graphics.h"
#include "quizmint/quizmintcore/generation_report.h"
#include "quizmint/quizmintcore/layout_instance.h"
#include "quizmint/quizmintcore/lua_engine.h"
#include "quizmint/panels/input_panel.h"
#include "quizmint/quizmintcore/question_definition.h"
#include "quizmint/quizmintcore/question_xml.h"
#include "tex/files/tex_exceptions.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/dcbuffer.h>
#include <wx/frame.h>
#include <wx/graphics.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/treectrl.h>
#include <wx/combo.h>

namespace {

// Looks through every chapter and returns at the first question whose uid matches. If that
// question is not a DynamicQuestion the result is null, and no later question is tried.
Quizmint::DynamicQuestion* findDynamic(QuestionDatabase& db, const wxString& uid)
{
    for (auto& [number, chapter] : db.GetChapters()) {
        (void)number;
        for (Quizmint::Question* question : chapter->GetQuestions())
            if (question->GetUid() == uid)
                return dynamic_cast<Quizmint::DynamicQuestion*>(question);
    }
    return nullptr;
}

// Draws the current variation at 96 pixels per inch, or smaller to fit the width.
class VariationView : public wxPanel {
public:
    // Only a reference to the question is kept, so the question must outlive the view.
    // PanelFrame's destructor ensures this by destroying its children before it resets the
    // question.
    VariationView(wxWindow* parent, const qm::DynamicQuestion& question) : wxPanel(parent), question(question)
    {
        // wxAutoBufferedPaintDC needs the paint background style; it also stops the background
        // being erased before each paint.
        SetBackgroundStyle(wxBG_STYLE_PAINT);
        SetMinSize(wxSize(480, 300));
        Bind(wxEVT_PAINT, [this](wxPaintEvent&) {
            wxAutoBufferedPaintDC dc(this);
            dc.SetBackground(*wxWHITE_BRUSH);
            dc.Clear();
            std::unique_ptr<wxGraphicsContext> gc(wxGraphicsContext::Create(dc));
            if (!gc)
                return;
            // The variation draws in millimetres (its typeset text in pixels at the
            // surface's resolution, as on the program's pages).
            gfx::Graphics graphics = gfx::Graphics::FromContext(gc.get(), 96, 96);
            const gfx::Unit unit = graphics.GetPageUnit();
            graphics.SetPageUnit(gfx::Unit::Millimeter);
            double width = 0, height = 0;
            this->question.getSize(false, width, height);
            double zoom = 1;
            // Room is the client width less 16 pixels, in millimetres at 96 per inch. A 496-pixel
            // view gives 480 * 25.4 / 96 = 127 mm, so a 254 mm variation is drawn at zoom 0.5. A
            // narrower variation keeps zoom 1 and is never enlarged.
            const double room = (GetClientSize().GetWidth() - 16) * 25.4 / 96;
            if (width > room && room > 0)
                zoom = room / width;
            // The offset is applied before the zoom, so it is not scaled down with the variation.
            gc->Translate(2, 2);
            gc->Scale(zoom, zoom);
            this->question.draw(gc.get(), false);
            // The Cairo context goes on to paint the other windows.
            graphics.SetPageUnit(unit);
        });
    }

private:
    const qm::DynamicQuestion& question;
};

class PanelFrame : public wxFrame {
public:
    PanelFrame() : wxFrame(nullptr, wxID_ANY, "Question panel", wxDefaultPosition, wxSize(1000, 640)) {}
    // The database closes last, because the question was built over its reader.
    ~PanelFrame() override
    {
        // The panel detaches the question's states while the question still exists.
        DestroyChildren();
        question.reset();
        db.Close();
    }

    QuestionDatabase db;
    qmutil::XmlTree definition;
    // Built in create_panel after the database opens; the view and the input panel refer to it.
    std::unique_ptr<qm::DynamicQuestionDebug> question;
    // A child window owned by the frame. This pointer is only for lookups and stays null until
    // create_panel builds the panel.
    qm::InputPanel* panel = nullptr;
};

// "ID=TEXT" into the control with that identifier: a field takes the text, a check box
// or radio button "1" or "0", a drop-down the index of its item.
bool typeInto(qm::InputPanel* panel, const std::string& entry)
{
    const std::size_t equals = entry.find('=');
    if (equals == std::string::npos)
        return false;
    // The part before '=' is read as a decimal identifier: "7=1.5" types "1.5" into control 7.
    const long id = std::strtol(entry.substr(0, equals).c_str(), nullptr, 10);
    const wxString text = wxString::FromUTF8(entry.substr(equals + 1));
    wxWindow* window = panel->questionWindow != nullptr ? panel->questionWindow->FindWindow(id) : nullptr;
    if (window == nullptr)
        return false;
    // Text fields and expression boxes are set directly, with no event. The other controls are
    // sent a command event, so that their handlers react as they would to a person's change.
    if (auto* field = dynamic_cast<wxTextCtrl*>(window)) {
        field->ChangeValue(text);
        return true;
    }
    if (auto* box = dynamic_cast<qm::ExprBox*>(window)) {
        box->setValue(text);
        return true;
    }
    wxCommandEvent event;
    event.SetId(window->GetId());
    event.SetEventObject(window);
    if (auto* box = dynamic_cast<wxCheckBox*>(window)) {
        box->SetValue(text == "1");
        event.SetEventType(wxEVT_CHECKBOX);
        event.SetInt(text == "1");
    } else if (auto* button = dynamic_cast<wxRadioButton*>(window)) {
        // A radio button is always selected, whatever the text.
        button->SetValue(true);
        event.SetEventType(wxEVT_RADIOBUTTON);
        event.SetInt(1);
    } else if (auto* combo = dynamic_cast<wxItemContainer*>(window)) {
        const long item = std::strtol(text.utf8_str().data(), nullptr, 10);
        combo->SetSelection(static_cast<int>(item));
        event.SetEventType(wxEVT_COMBOBOX);
        event.SetInt(static_cast<int>(item));
    } else {
        return false;
    }
    // The event is handled synchronously, so the panel's state is up to date before the next
    // --type entry or the Generate press.
    window->GetEventHandler()->ProcessEvent(event);
    return true;
}

// The typeset source of the variation shown; a variation that failed has none: its
// failure is printed instead (its code is not run again).
void printVariation(const qm::DynamicQuestion& question)
{
    // With no question scope there is no variation yet, and nothing is printed.
    if (question.getQuestionScope() == nullptr)
        return;
    if (const wxString failure = question.failure(); !failure.empty()) {
        std::printf("variation %lu failed: %s\n", question.getVariationStamp(), failure.utf8_str().data());
        std::fflush(stdout);
        return;
    }
    wxString source;
    try {
        const qm::LuaBudgetScope budget;
        question.getDefinition()->buildLayout(*question.getQuestionScope(), question.getPartScopes(), &source, false);
    } catch (const texwx::TexFormatError&) {
        // The source is made before it is typeset; generating reported the failure.
    } catch (const qm::PictureError&) {
        // Generating reported it too.
    }
    // After a caught error, the source printed is whatever buildLayout produced before the throw,
    // possibly nothing.
    std::printf("variation %lu:\n%s\n", question.getVariationStamp(), source.utf8_str().data());
    std::fflush(stdout);
}

void dumpItem(const wxTreeCtrl& tree, const wxTreeItemId& item, int depth)
{
    // Two spaces of indent per level, from the root at depth 0.
    std::printf("%*s%s\n", 2 * depth, "", tree.GetItemText(item).utf8_str().data());
    wxTreeItemIdValue cookie;
    for (wxTreeItemId child = tree.GetFirstChild(item, cookie); child.IsOk(); child = tree.GetNextChild(item, cookie))
        dumpItem(tree, child, depth + 1);
}

void dumpTree(const wxTreeCtrl& tree)
{
    if (tree.GetRootItem().IsOk())
        dumpItem(tree, tree.GetRootItem(), 0);
    std::fflush(stdout);
}

// Once the frame is on screen: --focus ID gives a control the focus (its restriction
// popup opens), --edit ID opens an expression box, --dropdown ID opens a drop-down.
void openOnShow(PanelFrame* frame, const qmgui::GuiContext& context)
{
    // 0 stands for "not asked", so a control with identifier 0 cannot be named by these options.
    const long focus = std::strtol(context.option("focus", "0").c_str(), nullptr, 10);
    const long edit = std::strtol(context.option("edit", "0").c_str(), nullptr, 10);
    const long dropDown = std::strtol(context.option("dropdown", "0").c_str(), nullptr, 10);
    if (focus == 0 && edit == 0 && dropDown == 0)
        return;
    // The timer deletes itself later through CallAfter, because deleting it inside its own handler
    // would destroy it while its event is still being handled.
    auto* timer = new wxTimer;
    timer->Bind(wxEVT_TIMER, [frame, focus, edit, dropDown, timer](wxTimerEvent&) {
        wxWindow* controls = frame->panel->questionWindow;
        if (controls != nullptr && focus != 0)
            if (wxWindow* window = controls->FindWindow(focus))
                window->SetFocus();
        if (controls != nullptr && edit != 0)
            if (auto* box = dynamic_cast<qm::ExprBox*>(controls->FindWindow(edit)))
                box->beginEdit();
        if (controls != nullptr && dropDown != 0)
            if (auto* combo = dynamic_cast<wxComboCtrl*>(controls->FindWindow(dropDown)))
                combo->Popup();
        timer->CallAfter([timer] { delete timer; });
    });
    // The delay gives the frame time to be shown before focus is moved or a popup is opened.
    timer->StartOnce(200);
}

wxWindow* create_panel(const qmgui::GuiContext& context)
{
    // "panel DB.qmx QUESTION_ID" or "panel --db DB.qmx --question QUESTION_ID".
    std::vector<std::string> positional;
    // Words without an option name arrive as "arg" entries, in command-line order.
    for (const auto& [name, value] : context.options)
        if (name == "arg")
            positional.push_back(value);
    std::string dbPath = context.option("db");
    std::string uid = context.option("question");
    std::size_t next = 0;
    // Named options come first, and the positional words fill only what is missing, in order. With
    // --db given, the first positional word becomes the question id.
    if (dbPath.empty() && next < positional.size())
        dbPath = positional[next++];
    if (uid.empty() && next < positional.size())
        uid = positional[next++];
    if (dbPath.empty() || uid.empty()) {
        std::fprintf(stderr, "qmgui: panel needs DB.qmx QUESTION_ID\n");
        return nullptr;
    }
    auto* frame = new PanelFrame;
    // The frame is not shown yet, so on failure it is destroyed and the caller gets null.
    if (!frame->db.Open(std::make_unique<Quizmint::ZipFileReader>(wxString::FromUTF8(dbPath), false), false)) {
        std::fprintf(stderr, "qmgui: cannot open the database %s\n", dbPath.c_str());
        frame->Destroy();
        return nullptr;
    }
    Quizmint::DynamicQuestion* entry = findDynamic(frame->db, wxString::FromUTF8(uid));
    // An unknown uid, or a question that is not dynamic, leaves no stream. The definition then
    // stays unset and the check below reports it.
    std::unique_ptr<wxInputStream> stream = entry != nullptr ? frame->db.GetReader()->Open(entry->GetQuestionFile())
                                                             : nullptr;
    if (stream)
        frame->definition = qm::parseQuestionXml(*stream);
    // Also covers a file that opened but did not parse.
    if (!frame->definition.IsOk()) {
        std::fprintf(stderr, "qmgui: %s is no readable dynamic question of the database\n", uid.c_str());
        frame->Destroy();
        return nullptr;
    }
    // Refusals are printed as well as shown.
    qm::setGenerationErrorReporter([](const wxString& message) {
        std::printf("Generation Error: %s\n", message.utf8_str().data());
        std::fflush(stdout);
    });
    // The question is generated once before the panel is built, so the panel and the view start
    // with a variation.
    frame->question = std::make_unique<qm::DynamicQuestionDebug>(frame->db.GetReader(), frame->definition.GetRoot());
    frame->question->generate();

    auto* sizer = new wxBoxSizer(wxHORIZONTAL);
    auto* side = new wxBoxSizer(wxVERTICAL);
    // Created before the panel, because InputPanel::build takes the button.
    auto* generate = new wxButton(frame, wxID_ANY, "Generate");
    auto* view = new VariationView(frame, *frame->question);
    // Each press regenerates, prints the new variation's source and repaints the view.
    generate->Bind(wxEVT_BUTTON, [frame, view](wxCommandEvent&) {
        frame->question->generate();
        printVariation(*frame->question);
        view->Refresh();
    });
    frame->panel = new qm::InputPanel(frame);
    frame->panel->build(*frame->question, generate);
    side->Add(generate, 0, wxALL, 4);
    side->Add(frame->panel, 1, wxEXPAND);
    // The panel on the right, as in the program: the restriction popup opens to its left.
    sizer->Add(view, 1, wxEXPAND);
    sizer->Add(side, 0, wxEXPAND);
    frame->SetSizer(sizer);
    frame->Layout();

    if (AppState* state = GetAppState())
        qm::RestrictionWindow::setIcons(state->GetImage("help-browser"), state->GetImage("cross"));

    // The Generate press is only recorded here and comes after every --type entry, wherever
    // --generate stands on the command line.
    bool press = false;
    for (const auto& [name, value] : context.options) {
        if (name == "type" && !typeInto(frame->panel, value))
            std::fprintf(stderr, "qmgui: no control to type %s into\n", value.c_str());
        if (name == "generate")
            press = value == "yes";
    }
    // Either the press prints through the button's handler, or the first variation is printed
    // directly, so startup prints exactly once.
    if (press) {
        wxCommandEvent click(wxEVT_BUTTON, generate->GetId());
        click.SetEventObject(generate);
        generate->GetEventHandler()->ProcessEvent(click);
    } else {
        printVariation(*frame->question);
    }
    openOnShow(frame, context);

    // The authors' windows are photographed instead of the panel; closing one ends all.
    wxFrame* shown = nullptr;
    // --variables is checked first, so it wins when both options are given.
    if (context.option("variables") == "yes")
        shown = frame->question->showVariables();
    else if (context.option("states") == "yes")
        shown = frame->question->showInputStates();
    if (shown != nullptr) {
        // The tree is printed once, when the window is created, with later changes not printed.
        dumpTree(*dynamic_cast<wxTreeCtrl*>(shown->FindWindow("treeCtrl")));
        frame->Show();
        // Destroying the authors' window destroys the panel frame. The event-object check ignores
        // destroy events from the window's children.
        shown->Bind(wxEVT_DESTROY, [frame, shown](wxWindowDestroyEvent& event) {
            event.Skip();
            if (event.GetEventObject() == shown)
                frame->Destroy();
        });
        // The authors' window is returned in place of the frame, so it is the one the steps act
        // on.
        return shown;
    }
    return frame;
}

QMGUI_WINDOW("panel",
             "panel DB.qmx QUESTION_ID [--type ID=TEXT]... [--generate] [--focus ID] [--edit ID] [--dropdown ID] "
             "[--variables yes|--states yes] [--screenshot OUT.png] - a dynamic question's input panel beside its "
             "variation (also --db DB.qmx --question QUESTION_ID); --variables and --states show and print the "
             "authors' windows",
             create_panel);

} // namespace
