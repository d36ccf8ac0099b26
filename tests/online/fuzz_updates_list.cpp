// Fuzz entry point for reading an updates list: parse, walk with two installed archives,
// check what is offered.
#include "quizmint/app/online/updates_list.h"
#include "util/xml_reader.h"

#include <cstddef>
#include <cstdint>
#include <wx/init.h>

// Text that is not XML is skipped; a parsed list is walked with program version 2.0.12 and two
// installed archives, one at version 0.0.0.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static wxInitializer initializer;
    const qmutil::XmlTree tree = qmutil::read_xml(data, size);
    if (!tree.IsOk())
        return 0;
    UpdatesListInput input;
    input.programVersion = VersionNumber("2.0.12");
    input.scriptUrl = "https://server/downloads/quizmint/dbdownloader.asp?File=";
    input.listDatabases = [] {
        return std::vector<InstalledArchive>{{"/db/alg.qmx", "alg", "Algebra", "1.2.0"},
                                             {"/db/geo.qmx", "geo", "Geometry", "0.0.0"}};
    };
    int programs = 0;
    // Each offered entry must be stable, each one other than a program must name a local path, and
    // at most one program may be offered.
    for (const UpdateEntry& entry : collect_offered_updates(tree.GetRoot(), input)) {
        if (!entry.IsStable())
            __builtin_trap();
        if (entry.GetType() == "executable")
            ++programs;
        else if (entry.GetLocalPath().empty())
            __builtin_trap();
    }
    if (programs > 1)
        __builtin_trap();
    return 0;
}
