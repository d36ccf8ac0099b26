// A saved question from any bytes: a "uistate" element restored into a question with
// every kind of input, or a "layout" element loaded (its DVI measured and drawn
// nowhere); both are saved again. Nothing crashes; errors are LoadError or SaveError.
#include "fuzz_support.h"

#include "quizmint/quizmintcore/dynamic_question.h"
#include "quizmint/quizmintcore/errors.h"
#include "quizmint/quizmintcore/layout_instance.h"
#include "quizmint/quizmintcore/question_xml.h"
#include "util/xml_writer.h"

namespace {

const char* const kQuestion =
    "<question minparts='1' maxparts='3' defaultparts='1'><defsgui>"
    "<text>t</text><input type='number' var='n'/><input type='text' var='t'/>"
    "<input type='expression' var='e'/><input type='dropdown' var='d' list='{1, 2}'/>"
    "<input type='exprdropdown' var='x' list='{1, 2}'/><input type='currency' var='c'/>"
    "<input type='hidden' var='h' val='1'/>"
    "<radiogroup><text>r</text><group><input type='number' var='a'/></group></radiogroup>"
    "</defsgui><defsgui type='part'><checkgroup><input type='number' var='k'/></checkgroup></defsgui></question>";

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > 256 * 1024)
        return 0;
    fuzzsupport::freshEngine();
    const qmutil::XmlTree saved = qmutil::read_xml(data, size, qm::questionXmlLimits());
    if (!saved.IsOk())
        return 0;
    if (saved.GetRoot()->GetName() == "layout") {
        try {
            qm::LayoutInstance layout(*saved.GetRoot());
            double w = 0, h = 0;
            layout.getSize(w, h);
            std::vector<double> breaks;
            layout.getBreaks(breaks);
            XmlWriter writer;
            layout.save(writer);
        } catch (const qm::LoadError&) {
        } catch (const qm::SaveError&) {
        }
        return 0;
    }
    const qmutil::XmlTree definition = qm::parseQuestionXml(wxString(kQuestion));
    qm::DynamicQuestion question(nullptr, definition.GetRoot());
    try {
        question.loadInputStates(*saved.GetRoot());
    } catch (const qm::LoadError&) {
    }
    XmlWriter writer("uistate");
    question.saveInputStates(writer);
    return 0;
}
