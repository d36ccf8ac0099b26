#pragma once
// Hostile XML as a careless or malicious author would write it, made on the fly so
// no large fixture is committed. Every reader of outside XML runs the same table.
#include <string>
#include <vector>

namespace hostile_xml {

struct Case {
    const char* name;
    std::string xml;
    // True when a bounded reader may accept the document (it is large but legal and
    // within the limits); false when it must be refused.
    bool readable;
};

// The cases, each a document whose root element is `root` with the hostile part
// inside it. Sizes: a few hundred bytes up to 16 MB.
std::vector<Case> cases(const std::string& root);

// Processor seconds past which reading one of the cases through a model (a catalogue, a
// test, a drawing) counts as a stall. The widest case takes some 4 s under the sanitizers
// on an idle machine and has taken over 10 on one loaded three times over; a return of
// quadratic time on these sizes takes minutes.
constexpr double kStallSeconds = 30.0;

// Processor time this process has used, in seconds. Stall guards measure it rather than
// the clock on the wall, so a machine busy with other work does not trip them.
double cpu_seconds();

// Small forms of the same shapes, a few KB each: seeds for the fuzz targets.
std::vector<Case> seeds(const std::string& root);

} // namespace hostile_xml
