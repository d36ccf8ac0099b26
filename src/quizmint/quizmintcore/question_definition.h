#pragma once
// A dynamic question's definition, read once from its XML and shared by every variation:
// part counts, the static flag, the root scope its Lua files ran in (which holds the
// question's Lua environment), the layout templates
// of question and solution (before, part, after) and the question-level and part inputs.
#include "quizmint/quizmintcore/environment.h"
#include "quizmint/quizmintcore/input_components.h"
#include "quizmint/quizmintcore/layout_items.h"

#include <memory>
#include <vector>

class wxXmlNode;

namespace qm {

class FileReader;
class InputStates;
class LayoutInstance;

class QuestionDefinition {
public:
    // Throws LoadError (the texts of the reader, the templates and the inputs).
    QuestionDefinition(FileReader* reader, const wxXmlNode* root);
    QuestionDefinition(const QuestionDefinition&) = delete;
    QuestionDefinition& operator=(const QuestionDefinition&) = delete;

    // Reads the part counts as they stand in the XML and brings them into range.
    static void normalizePartCounts(int& minParts, int& maxParts, int& defaultParts);

    // States for the question level (isPart false) or part partIndex, without controls.
    std::unique_ptr<InputStates> createStates(bool isPart, int partIndex) const;
    // Attaches states (may be null) of that level to the controls lookup finds.
    void bindStates(InputStates* states, bool isPart, const ControlLookup& lookup) const;
    bool hasPartInputs() const { return !partInputs.isEmpty(); }

    // The typeset question (solution false: 150 mm) or solution (70 mm) of a variation; its
    // TeX source goes to textOut first. Throws texwx::TexFormatError when the TeX format
    // cannot be loaded.
    std::unique_ptr<LayoutInstance> buildLayout(Environment& questionScope,
                                                const std::vector<std::unique_ptr<Environment>>& partScopes,
                                                wxString* textOut, bool solution) const;

    int minParts = 0;
    int maxParts = 0;
    int defaultParts = 0;
    bool isStatic = false;
    Environment environment;
    LayoutTemplate questionTemplates[3];
    LayoutTemplate solutionTemplates[3];
    InputDefinition questionInputs;
    InputDefinition partInputs;

    static constexpr int maxPartCount = 10;
};

} // namespace qm
