/*
 * Builds a question definition from a <question> XML node. It reads and normalises the part
 * counts, then runs every defs Lua file in the definition's environment. After that it loads the
 * question and part input definitions and the question and solution templates for each section.
 * buildLayout then fills the templates into one TeX text: the before section with the question
 * scope, the part section once per part scope, then the after section. Any Lua memory failure
 * during the constructor fails the whole definition.
 */
#include "quizmint/quizmintcore/question_definition.h"

#include "quizmint/quizmintcore/errors.h"
#include "quizmint/quizmintcore/file_reader.h"
#include "quizmint/quizmintcore/input_states.h"
#include "quizmint/quizmintcore/layout_instance.h"
#include "quizmint/quizmintcore/lua_engine.h"
#include "quizmint/quizmintcore/lua_text.h"

#include <algorithm>
#include <memory>
#include <wx/stream.h>
#include <wx/xml/xml.h>

namespace qm {

namespace {

int readCount(const wxXmlNode& root, const char* name)
{
    // The clamp keeps the value in int range; an attribute of 5000 becomes 1000. Negative values
    // survive it, and normalizePartCounts raises them later.
    const long value = leadingInteger(root.GetAttribute(name, "0"));
    return static_cast<int>(std::clamp<long>(value, -1000, 1000));
}

int sectionIndex(const wxString& type)
{
    // The index selects an element of the three-element template arrays: 0 for before, 1 for each
    // part, 2 for after. Any other type gives -1 and fails the load.
    if (type == "before")
        return 0;
    if (type == "part")
        return 1;
    if (type == "after")
        return 2;
    return -1;
}

// Runs a "defs" file in the definition's environment. A file the database does not hold
// (or refuses) fails the definition by name, as a missing template file does: the text
// would print with holes where its variables stand.
void runDefsFile(Environment& environment, FileReader& reader, const wxString& file)
{
    std::unique_ptr<wxInputStream> stream = reader.Open(file);
    if (!stream)
        throw LoadError(notOpenedMessage(&reader, file));
    wxString text;
    if (!readSourceText(*stream, text))
        throw LoadError("File '%s' is too large to run", file);
    // The stream is released before the Lua code runs, so the file is not held open while the code
    // executes.
    stream.reset();
    // In Lua, a chunk name that starts with "@" is shown as a file name in error messages and
    // tracebacks.
    environment.run(text, "@" + file);
}

} // namespace

void QuestionDefinition::normalizePartCounts(int& minParts, int& maxParts, int& defaultParts)
{
    // A zero in any of the three counts means a question without parts, so all three become 0.
    if (minParts == 0 || maxParts == 0 || defaultParts == 0) {
        minParts = maxParts = defaultParts = 0;
        return;
    }
    minParts = std::max(minParts, 1);
    maxParts = std::min(maxParts, maxPartCount);
    // Example: min 3, max 2, default 9 gives min 2, max 2, default (2-2)/2+2 = 2. Example: min -5,
    // max 8, default 20 gives min 1 and, if maxPartCount is at least 8, default (8-1)/2+1 = 4.
    if (minParts > maxParts)
        minParts = maxParts;
    if (defaultParts < minParts || defaultParts > maxParts)
        defaultParts = (maxParts - minParts) / 2 + minParts;
}

QuestionDefinition::QuestionDefinition(FileReader* reader, const wxXmlNode* root)
{
    if (root == nullptr || root->GetName() != "question")
        throw LoadError("Not a question node");
    isStatic = root->GetAttribute("static", wxString()).Lower() == "true";
    minParts = readCount(*root, "minparts");
    maxParts = readCount(*root, "maxparts");
    defaultParts = readCount(*root, "defaultparts");
    normalizePartCounts(minParts, maxParts, defaultParts);

    // Everything compiled or run for the definition is the question's code.
    const std::size_t memoryFailures = luaEngine.memoryFailureCount();
    environment.makeQuestionGlobals();
    QuestionContext question(environment.questionGlobals());
    // Every Lua file runs before any input or item is read, wherever it stands.
    for (const wxXmlNode* child = root->GetChildren(); child != nullptr; child = child->GetNext()) {
        if (child->GetType() != wxXML_ELEMENT_NODE || child->GetName() != "defs")
            continue;
        const wxString file = child->GetAttribute("file", wxString());
        if (file.empty())
            throw LoadError("No filename given for <defs>");
        // Without a reader, each defs element must still name a file, but nothing is run.
        if (reader != nullptr)
            runDefsFile(environment, *reader, file);
    }
    IncludeBudget includes; // shared by all the sections
    for (const wxXmlNode* child = root->GetChildren(); child != nullptr; child = child->GetNext()) {
        if (child->GetType() == wxXML_COMMENT_NODE)
            continue;
        if (child->GetType() != wxXML_ELEMENT_NODE)
            continue; // text between elements
        const wxString& name = child->GetName();
        if (name == "defsgui") {
            // A missing type means "before". Only before and part are accepted here, so a defsgui
            // with type "after" is refused.
            const wxString type = child->GetAttribute("type", "before");
            if (type == "before")
                questionInputs.load(*child, environment);
            else if (type == "part")
                partInputs.load(*child, environment);
            else
                throw LoadError("<defsgui> element has invalid type attribute '%s'", type);
        } else if (name == "qdata" || name == "sdata") {
            // qdata and sdata take before, part or after, with before as the default.
            const wxString type = child->GetAttribute("type", "before");
            const int index = sectionIndex(type);
            if (index < 0)
                throw LoadError("<qdata> or <sdata> has invalid part attribute '%s'", type);
            (name == "qdata" ? questionTemplates : solutionTemplates)[index].read(reader, *child, 0, &includes);
        } else if (name != "defs") {
            // Defs elements were already run in the first pass, so this pass skips them. Any other
            // unknown element fails the load.
            throw LoadError("Unrecognised XML element <%s>", name);
        }
    }
    if (luaEngine.memoryFailureCount() != memoryFailures)
        throw LoadError("%s", outOfLuaMemoryMessage);
}

std::unique_ptr<InputStates> QuestionDefinition::createStates(bool isPart, int partIndex) const
{
    // The part flag picks which input set makes the states; partIndex is passed through unchanged.
    return (isPart ? partInputs : questionInputs).createStates(partIndex);
}

void QuestionDefinition::bindStates(InputStates* states, bool isPart, const ControlLookup& lookup) const
{
    if (states != nullptr)
        (isPart ? partInputs : questionInputs).bindStates(*states, lookup);
}

std::unique_ptr<LayoutInstance>
QuestionDefinition::buildLayout(Environment& questionScope, const std::vector<std::unique_ptr<Environment>>& partScopes,
                                wxString* textOut, bool solution) const
{
    const LayoutTemplate* templates = solution ? solutionTemplates : questionTemplates;
    wxString tex;
    ImageList images;
    templates[0].instantiate(questionScope, tex, images);
    // The list markup wraps the parts only when there are two or more. A single part follows the
    // before section directly, and with no part scopes only the before and after sections appear.
    const bool list = partScopes.size() > 1;
    if (list)
        tex += "\\beginlist";
    for (const auto& scope : partScopes) {
        if (list)
            tex += "\\item\n";
        templates[1].instantiate(*scope, tex, images);
    }
    if (list)
        tex += "\\endlist\n";
    templates[2].instantiate(questionScope, tex, images);
    // textOut is optional and receives the same TeX that goes to the layout.
    if (textOut != nullptr)
        *textOut = tex;
    return std::make_unique<LayoutInstance>(tex, std::move(images), solution ? 70.0 : 150.0);
}

} // namespace qm
