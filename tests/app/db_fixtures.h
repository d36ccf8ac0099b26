#pragma once
// Fixture databases for the database tests, written with the program's own archive
// writer: catalogues, metafiles, and byte-level damage of finished archives.
#include "quizmint/app/database/archive_writer.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace dbtest {

using Bytes = std::vector<std::uint8_t>;

Bytes bytes_of(const std::string& text);
std::string text_of(const Bytes& bytes);

// A small metafile: a frame of w x h hundredths of a millimetre with a black rectangle.
Bytes emf(int frame_w, int frame_h);

Quizmint::ArchiveEntry entry(const std::string& name, const Bytes& bytes, bool encipher = true);
Quizmint::ArchiveEntry entry(const std::string& name, const std::string& text, bool encipher = true);

// Writes the archive; the test fails when it cannot.
void write_archive(const std::filesystem::path& path, const std::vector<Quizmint::ArchiveEntry>& entries);

// A catalogue with the given header id and body (chapters and questions elements).
std::string catalogue(const std::string& id, const std::string& body, const std::string& minversion = "2.0.3");

// A database with catalogue plus the metafiles "q1.emf", "s1.emf" (150 x 40 mm and 70 x 20 mm).
std::filesystem::path standard_database(const std::filesystem::path& dir, const std::string& id = "fixture-db");

// Overwrites the uncompressed size of the named entry in its local header and in the
// central directory.
void patch_entry_size(const std::filesystem::path& archive, const std::string& name, std::uint32_t size);
// Flips the bytes of the named entry's stored data (its checksum then fails).
void damage_entry_data(const std::filesystem::path& archive, const std::string& name);

// Sets the folder of the custom-question stores for one test.
class ScopedStoreDir {
public:
    explicit ScopedStoreDir(const std::filesystem::path& dir);
    ~ScopedStoreDir();
};

// Collects the log messages written while it lives.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    std::string text() const;
    bool contains(const std::string& part) const { return text().find(part) != std::string::npos; }
    void clear();

private:
    struct Impl;
    Impl* impl_;
};

} // namespace dbtest
