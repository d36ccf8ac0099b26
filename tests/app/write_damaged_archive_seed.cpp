// Writes a seed of fuzz_db_archive that no packer makes: a database of a few hundred bytes
// whose headers claim a catalogue of 218 MB. Usage: write_damaged_archive_seed OUT.qmx
#include "raw_zip.h"

#include <cstdint>
#include <cstdio>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fputs("usage: write_damaged_archive_seed OUT.qmx\n", stderr);
        return 2;
    }
    const std::string catalogue = "<?xml version=\"1.0\"?>\n<database><title>Damaged</title><questions>"
                                  "<question uid=\"a\" qfile=\"a.emf\"/></questions></database>\n";
    const std::string zip = dbtest::raw_zip({{"database.xml", catalogue, -1, 218u * 1024u * 1024u}});
    std::FILE* f = std::fopen(argv[1], "wb");
    if (f == nullptr)
        return 1;
    const bool written = std::fwrite(zip.data(), 1, zip.size(), f) == zip.size();
    return std::fclose(f) == 0 && written ? 0 : 1;
}
