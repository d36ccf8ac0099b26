// A question definition from any bytes (the XML, then after a zero byte the text every
// template and included file reads as): reading it either works or throws LoadError,
// and both template compilers accept any text.
#include "fuzz_support.h"

#include "quizmint/quizmintcore/errors.h"
#include "quizmint/quizmintcore/layout_items.h"
#include "quizmint/quizmintcore/question_definition.h"
#include "quizmint/quizmintcore/question_xml.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > 256 * 1024)
        return 0;
    fuzzsupport::EchoReader& reader = fuzzsupport::freshEngine();
    std::string question;
    fuzzsupport::split(data, size, question, reader.content);
    const wxString templateText = wxString::FromUTF8(reader.content.data(), reader.content.size());
    try {
        qm::TeXData::compileTemplate(templateText);
    } catch (const qm::LoadError&) {
    }
    qm::ImageData::compileTemplate(templateText);
    const qmutil::XmlTree tree = qmutil::read_xml(question, qm::questionXmlLimits());
    if (tree.IsOk()) {
        try {
            qm::QuestionDefinition definition(&reader, tree.GetRoot());
        } catch (const qm::LoadError&) {
        }
    }
    return 0;
}
