/*
 * Builds the hostile XML table at two sizes through make(): cases() at full size and seeds() with
 * every size divided by 2000. Each body is wrapped by document() in the caller's root element,
 * after an optional DOCTYPE prolog. The readable flags of some cases depend on the scale, because
 * shrinking brings them within a reader's bounds. cpu_seconds reports processor time from
 * std::clock for the stall guards.
 */
#include "hostile_xml.h"

#include <ctime>

namespace hostile_xml {
namespace {

std::string repeat(const std::string& piece, std::size_t times)
{
    std::string out;
    // Reserves the whole result first, so a multi-megabyte case is built without repeated
    // reallocation.
    out.reserve(piece.size() * times);
    for (std::size_t i = 0; i < times; ++i)
        out += piece;
    return out;
}

// The prolog goes between the XML declaration and the root start tag, where a DOCTYPE must stand.
std::string document(const std::string& root, const std::string& inside, const std::string& prolog = "")
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n" + prolog + "<" + root + ">" + inside + "</" + root + ">";
}

std::string many_attributes(std::size_t count)
{
    std::string out = "<a";
    for (std::size_t i = 0; i < count; ++i)
        out += " a" + std::to_string(i) + "=\"1\"";
    return out + "/>";
}

// Each entity ten times the one before: 10^levels copies of "lol".
std::string laughs_prolog(const std::string& root, int levels)
{
    std::string prolog = "<!DOCTYPE " + root + " [\n<!ENTITY l0 \"lol\">\n";
    // Entity l(i) holds ten references to l(i-1). With levels 2, &l2; expands to 100 copies of
    // "lol"; with levels 9, it expands to 10^9.
    for (int i = 1; i <= levels; ++i)
        prolog += "<!ENTITY l" + std::to_string(i) + " \"" + repeat("&l" + std::to_string(i - 1) + ";", 10) + "\">\n";
    return prolog + "]>\n";
}

std::vector<Case> make(const std::string& root, std::size_t scale)
{
    // scale 1: the full hostile sizes; larger values shrink them to seeds.
    const std::size_t deep = 150000 / scale;
    std::vector<Case> list;
    list.push_back({"deep", document(root, repeat("<a>", deep) + repeat("</a>", deep)), false});
    list.push_back({"deep unclosed", document(root, repeat("<a>", deep)), false});
    list.push_back({"wide", document(root, repeat("<a/>", 200000 / scale)), true});
    list.push_back({"dom bomb", document(root, repeat("<a/>", (std::size_t(4) << 20) / scale)), scale > 1});
    list.push_back({"long attribute",
                    document(root, "<a x=\"" + std::string((std::size_t(8) << 20) / scale, 'x') + "\"/>"), true});
    list.push_back(
        {"long text", document(root, "<a>" + std::string((std::size_t(4) << 20) / scale, 't') + "</a>"), true});
    // Readable only above scale 1000: the seeds (scale 2000) have 50 attributes, the full case
    // 100000.
    list.push_back({"many attributes", document(root, many_attributes(100000 / scale)), scale > 1000});
    // The seeds use two levels (100 copies) and count as readable; the full case uses nine.
    const int levels = scale > 1 ? 2 : 9;
    list.push_back({"billion laughs",
                    document(root, "<a>&l" + std::to_string(levels) + ";</a>", laughs_prolog(root, levels)),
                    scale > 1});
    const std::string big(100000 / scale, 'b');
    // At scale 1, a 100000-byte entity referenced 10000 times expands to 10^9 bytes; the seeds
    // give 50 bytes referenced 5 times.
    list.push_back({"quadratic blowup",
                    document(root, "<a>" + repeat("&big;", 10000 / scale) + "</a>",
                             "<!DOCTYPE " + root + " [<!ENTITY big \"" + big + "\">]>\n"),
                    scale > 1});
    list.push_back(
        {"external entity",
         document(root, "<a>&ext;</a>", "<!DOCTYPE " + root + " [<!ENTITY ext SYSTEM \"file:///etc/passwd\">]>\n"),
         true});
    list.push_back(
        {"external parameter entity",
         document(root, "<a/>", "<!DOCTYPE " + root + " [<!ENTITY % ext SYSTEM \"file:///etc/passwd\"> %ext;]>\n"),
         true});
    return list;
}

} // namespace

std::vector<Case> cases(const std::string& root)
{
    return make(root, 1);
}

std::vector<Case> seeds(const std::string& root)
{
    return make(root, 2000);
}

double cpu_seconds()
{
    return static_cast<double>(std::clock()) / CLOCKS_PER_SEC;
}

} // namespace hostile_xml
