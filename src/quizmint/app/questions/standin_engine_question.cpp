// Stand-in for the question engine's question object: it keeps the definition's root
// attributes it understands (sizes, marks, breaks, static flag) so that dynamic questions
// flow through the catalogue, the test and pagination, and draws a placeholder line.
#include "quizmint/app/questions/question_engine.h"

#include "util/c_locale_number.h"
#include "util/xml_writer.h"

#include <wx/font.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/graphics.h>
#include <wx/tokenzr.h>
#include <wx/xml/xml.h>

namespace Quizmint {

namespace {

// Holds one part's geometry as read from the definition's root attributes.
struct StandInPart {
    double width = 0;
    double height = 0;
    double anchor = 0;
    std::vector<double> breaks;
};

double attribute_number(const wxXmlNode* root, const char* name, double fallback)
{
    double value = fallback;
    if (root != nullptr && root->HasAttribute(name)) {
        double parsed = 0;
        // Missing, unparsable, negative, or values of 1e6 and above all give the fallback;
        // qwidth="-5" yields 150.
        if (qmutil::parse_double(root->GetAttribute(name), parsed) && parsed >= 0 && parsed < 1e6)
            value = parsed;
    }
    return value;
}

std::vector<double> attribute_list(const wxXmlNode* root, const char* name)
{
    std::vector<double> out;
    if (root == nullptr)
        return out;
    wxStringTokenizer tokens(root->GetAttribute(name), ",");
    while (tokens.HasMoreTokens()) {
        double value = 0;
        // Entries that do not parse or are out of range are dropped and the rest keep their order,
        // so "5,x,20" gives {5, 20}.
        if (qmutil::parse_double(tokens.GetNextToken(), value) && value >= 0 && value < 1e6)
            out.push_back(value);
    }
    return out;
}

class StandInQuestion : public EngineQuestion {
public:
    explicit StandInQuestion(const wxXmlNode* root)
    {
        m_parts[0].width = attribute_number(root, "qwidth", 150);
        m_parts[0].height = attribute_number(root, "qheight", 10);
        m_parts[1].width = attribute_number(root, "swidth", 70);
        m_parts[1].height = attribute_number(root, "sheight", 10);
        m_parts[0].breaks = attribute_list(root, "qbreaks");
        m_parts[1].breaks = attribute_list(root, "sbreaks");
        // Marks default to 0, and a fractional value is cut toward zero, so 2.7 becomes 2.
        m_marks = static_cast<int>(attribute_number(root, "marks", 0));
        // Without a root the question is static. Otherwise only the exact text "true" makes it
        // static.
        m_static = root == nullptr || root->GetAttribute("static") == "true";
    }

    StandInQuestion(const StandInQuestion& other)
        : EngineQuestion(), m_marks(other.m_marks), m_static(other.m_static), m_generated(other.m_generated)
    {
        m_parts[0] = other.m_parts[0];
        m_parts[1] = other.m_parts[1];
    }
    StandInQuestion& operator=(const StandInQuestion&) = delete;

    std::unique_ptr<EngineQuestion> Clone() const override { return std::make_unique<StandInQuestion>(*this); }
    // After a generate the placeholder text replaces the loading error text. Both parts draw the
    // same line.
    void generate() override { m_generated = true; }
    void draw(wxGraphicsContext* gc, bool solution) override
    {
        if (gc == nullptr)
            return;
        (void)solution;
        // Millimetre units: a 9-point font is 9 * 25.4 / 72 mm high.
        wxFont font(wxFontInfo(9).Family(wxFONTFAMILY_SWISS));
        gc->SetFont(font, *wxBLACK);
        gc->DrawText(m_generated ? "Dynamic question (question engine not available)" : "Error loading question!", 0,
                     0);
    }
    void getSize(bool solution, double& width, double& height) override
    {
        width = m_parts[solution ? 1 : 0].width;
        height = m_parts[solution ? 1 : 0].height;
    }
    void getBreaks(bool solution, std::vector<double>& breaks) override
    {
        const auto& own = m_parts[solution ? 1 : 0].breaks;
        // Appends to what the caller already holds rather than replacing it.
        breaks.insert(breaks.end(), own.begin(), own.end());
    }
    // The anchor stays 0, because the constructor reads none.
    double getAnchor(bool solution) override { return m_parts[solution ? 1 : 0].anchor; }
    int getMarks() override { return m_marks; }
    bool isStatic() override { return m_static; }
    void setStatic(bool value) override { m_static = value; }
    void saveInputStates(XmlWriter&) override {}
    void saveLayout(XmlWriter&, bool) override {}
    wxWindow* createPanel(wxWindow* parent, wxButton*) override
    {
        // Any earlier panel is destroyed first, so at most one is held at a time.
        destroyPanel();
        m_panel = new wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, "inputPanel");
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(new wxStaticText(m_panel, wxID_ANY,
                                    m_static ? "This question cannot be changed." : "This question has no inputs."),
                   0, wxALL, 4);
        m_panel->SetSizer(sizer);
        return m_panel;
    }
    void destroyPanel() override
    {
        // Clearing the pointer makes a second call do nothing.
        if (m_panel != nullptr)
            m_panel->Destroy();
        m_panel = nullptr;
    }

private:
    StandInPart m_parts[2];
    int m_marks = 0;
    bool m_static = false;
    bool m_generated = false;
    wxWindow* m_panel = nullptr; // deleted by destroyPanel, else with its parent window
};

} // namespace

QuestionEngineServices standin_engine_services()
{
    QuestionEngineServices services;
    services.createQuestion = [](qm::FileReader*, wxXmlNode* root) -> std::unique_ptr<EngineQuestion> {
        return std::make_unique<StandInQuestion>(root);
    };
    services.loadRestrictions = [](wxXmlNode*) {};
    services.clearRestrictions = [] {};
    return services;
}

QuestionEngineServices& question_engine_services()
{
    // Initialized once on the first call. Callers may overwrite its members, and those
    // replacements last for the rest of the run.
    static QuestionEngineServices services = standin_engine_services();
    return services;
}

} // namespace Quizmint
