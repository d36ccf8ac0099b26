// restrict.xml from any bytes: every kind is read or refused with a warning, and an
// input referring to the first kind reads, checks and describes without crashing.
#include "fuzz_support.h"

#include "quizmint/quizmintcore/environment.h"
#include "quizmint/quizmintcore/errors.h"
#include "quizmint/quizmintcore/question_xml.h"
#include "quizmint/quizmintcore/restrictions.h"

#include <wx/xml/xml.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > 256 * 1024)
        return 0;
    fuzzsupport::freshEngine();
    const qmutil::XmlTree tree = qmutil::read_xml(data, size, qm::questionXmlLimits());
    qm::loadRestrictions(tree.GetRoot());
    for (const auto& kind : qm::restrictionDefinitions()) {
        wxXmlNode input(wxXML_ELEMENT_NODE, "input");
        input.AddAttribute("var", "x");
        auto* restrict = new wxXmlNode(&input, wxXML_ELEMENT_NODE, "restrict");
        restrict->AddAttribute("ref", kind->getId());
        for (const wxString& arg : kind->getArguments())
            restrict->AddAttribute(arg, "1");
        try {
            qm::InputRestriction restriction(*restrict);
            qm::Environment scope;
            scope.run("x = 5", "<fuzz>");
            restriction.check(scope, "x");
        } catch (const qm::LoadError&) {
        } catch (const qm::RestrictionError&) {
        }
        break;
    }
    qm::clearRestrictions();
    return 0;
}
