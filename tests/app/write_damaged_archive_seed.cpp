// Writes a seed of fuzz_db_archive that no packer makes: a database of a few hundred bytes
// whose headers claim a catalogue of 218 MB. Usage: write_damaged_archive_seed OUT.qmx
#include <cstdint>
#include <cstdio>
#include <string>

namespace {

void put(std::string& out, std::uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

std::uint32_t crc32_of(const std::string& data)
{
    std::uint32_t crc = 0xFFFFFFFFu;
    for (const unsigned char c : data) {
        crc ^= c;
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// One stored entry whose local header and directory record both claim `claimed` bytes.
std::string archive_claiming(const std::string& name, const std::string& data, std::uint32_t claimed)
{
    std::string out;
    put(out, 0x04034b50, 4), put(out, 20, 2), put(out, 0, 2), put(out, 0, 2), put(out, 0, 2), put(out, 0, 2);
    put(out, crc32_of(data), 4), put(out, std::uint32_t(data.size()), 4), put(out, claimed, 4);
    put(out, std::uint32_t(name.size()), 2), put(out, 0, 2);
    out += name + data;
    const std::size_t directory = out.size();
    put(out, 0x02014b50, 4), put(out, 20, 2), put(out, 20, 2), put(out, 0, 2), put(out, 0, 2), put(out, 0, 2);
    put(out, 0, 2), put(out, crc32_of(data), 4), put(out, std::uint32_t(data.size()), 4), put(out, claimed, 4);
    put(out, std::uint32_t(name.size()), 2), put(out, 0, 2), put(out, 0, 2), put(out, 0, 2), put(out, 0, 2);
    put(out, 0, 4), put(out, 0, 4);
    out += name;
    const std::size_t directory_size = out.size() - directory;
    put(out, 0x06054b50, 4), put(out, 0, 2), put(out, 0, 2), put(out, 1, 2), put(out, 1, 2);
    put(out, std::uint32_t(directory_size), 4), put(out, std::uint32_t(directory), 4), put(out, 0, 2);
    return out;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fputs("usage: write_damaged_archive_seed OUT.qmx\n", stderr);
        return 2;
    }
    const std::string catalogue = "<?xml version=\"1.0\"?>\n<database><title>Damaged</title><questions>"
                                  "<question uid=\"a\" qfile=\"a.emf\"/></questions></database>\n";
    const std::string zip = archive_claiming("database.xml", catalogue, 218u * 1024u * 1024u);
    std::FILE* f = std::fopen(argv[1], "wb");
    if (f == nullptr)
        return 1;
    const bool written = std::fwrite(zip.data(), 1, zip.size(), f) == zip.size();
    return std::fclose(f) == 0 && written ? 0 : 1;
}
