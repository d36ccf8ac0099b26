/*
 * Builds fixture archives for the database tests through Quizmint::WriteArchiveFile, from
 * catalogue XML text and small metafiles drawn with EmfWriter. The byte helpers then damage
 * finished ZIP files in place: find_entry locates an entry's central-directory record and its
 * local header, and the patch functions rewrite fields at fixed offsets there. ScopedStoreDir and
 * LogCapture change process-wide settings when built and restore them when destroyed, so each must
 * live no longer than the test that made it.
 */
#include "db_fixtures.h"

#include "common/test_environment.h"
#include "platform/emf_writer.h"
#include "quizmint/app/database/question_database.h"

#include <gtest/gtest.h>

#include <cstring>
#include <wx/log.h>

namespace dbtest {

Bytes bytes_of(const std::string& text)
{
    return Bytes(text.begin(), text.end());
}

std::string text_of(const Bytes& bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

Bytes emf(int frame_w, int frame_h)
{
    qmtest::EmfWriter writer(frame_w, frame_h);
    writer.rectangle(10, 10, 200, 60);
    return writer.finish();
}

Quizmint::ArchiveEntry entry(const std::string& name, const Bytes& bytes, bool encipher)
{
    return Quizmint::ArchiveEntry{wxString::FromUTF8(name), bytes, encipher};
}

Quizmint::ArchiveEntry entry(const std::string& name, const std::string& text, bool encipher)
{
    return entry(name, bytes_of(text), encipher);
}

void write_archive(const std::filesystem::path& path, const std::vector<Quizmint::ArchiveEntry>& entries)
{
    // A failed ASSERT here returns only from this helper. The calling test keeps running, though
    // the failure is recorded.
    ASSERT_TRUE(Quizmint::WriteArchiveFile(wxString(path.string()), entries)) << path;
}

// Fixed title, author, date and version around the given id. The minimum program version defaults
// to "2.0.3".
std::string catalogue(const std::string& id, const std::string& body, const std::string& minversion)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<database><title>Fixture</title><author>QA</author>"
           "<date>2009-03-01 12:00:00</date><id>" +
           id + "</id><version>1.0.0</version><minversion>" + minversion + "</minversion>" + body + "</database>\n";
}

std::filesystem::path standard_database(const std::filesystem::path& dir, const std::string& id)
{
    // Both questions use the same two metafiles. Only the chapter 1 question sets marks and a
    // code.
    const auto path = dir / (id + ".qmx");
    const std::string body =
        "<chapter num=\"1\">Linear</chapter><chapter num=\"2\">Quadratic</chapter>"
        "<questions><question ch=\"1\" uid=\"w1\" marks=\"2\" code=\"L1\" qfile=\"q1.emf\" sfile=\"s1.emf\"/>"
        "<question ch=\"2\" uid=\"w2\" qfile=\"q1.emf\" sfile=\"s1.emf\"/></questions>";
    write_archive(path, {entry("database.xml", catalogue(id, body)), entry("q1.emf", emf(15000, 4000)),
                         entry("s1.emf", emf(7000, 2000))});
    return path;
}

namespace {

// Little-endian read; the caller must leave 4 bytes after at. For example, bytes 50 4B 01 02 give
// 0x02014b50.
std::uint32_t u32(const std::string& s, std::size_t at)
{
    return std::uint8_t(s[at]) | std::uint32_t(std::uint8_t(s[at + 1])) << 8 |
           std::uint32_t(std::uint8_t(s[at + 2])) << 16 | std::uint32_t(std::uint8_t(s[at + 3])) << 24;
}
std::uint16_t u16(const std::string& s, std::size_t at)
{
    return std::uint16_t(std::uint8_t(s[at]) | std::uint8_t(s[at + 1]) << 8);
}
void put32(std::string& s, std::size_t at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        s[at + i] = static_cast<char>((v >> (8 * i)) & 0xff);
}

// Offsets of the local header and of the central-directory record of the first entry
// with the name.
bool find_entry(const std::string& zip, const std::string& name, std::size_t& local, std::size_t& central)
{
    // Tries every offset for the central-directory signature. The record is 46 fixed bytes, with
    // the name length at +28 and the local header offset at +42. The first record whose name
    // matches wins, and it counts only if the 30-byte local header fits in the file.
    for (std::size_t at = 0; at + 46 <= zip.size(); ++at) {
        if (u32(zip, at) != 0x02014b50)
            continue;
        const std::uint16_t nameLength = u16(zip, at + 28);
        if (at + 46 + nameLength <= zip.size() && zip.compare(at + 46, nameLength, name) == 0) {
            central = at;
            local = u32(zip, at + 42);
            return local + 30 <= zip.size();
        }
    }
    return false;
}

} // namespace

void patch_entry_size(const std::filesystem::path& archive, const std::string& name, std::uint32_t size)
{
    std::string zip = qmtest::read_file(archive);
    std::size_t local = 0, central = 0;
    ASSERT_TRUE(find_entry(zip, name, local, central)) << name;
    // Offset 22 of the local header and offset 24 of the central record hold the uncompressed size
    // in the ZIP format. Both are patched so the two agree.
    put32(zip, local + 22, size);
    put32(zip, central + 24, size);
    qmtest::write_file(archive, zip);
}

void damage_entry_data(const std::filesystem::path& archive, const std::string& name)
{
    std::string zip = qmtest::read_file(archive);
    std::size_t local = 0, central = 0;
    ASSERT_TRUE(find_entry(zip, name, local, central)) << name;
    // The data starts after the 30-byte local header, the file name (length at +26) and the extra
    // field (length at +28). It runs for the compressed size stored at central +20.
    const std::size_t data = local + 30 + u16(zip, local + 26) + u16(zip, local + 28);
    const std::uint32_t stored = u32(zip, central + 20);
    // XOR with 0x5a changes every byte (0x41 becomes 0x1B), and the loop stops at the end of the
    // file.
    for (std::size_t i = data; i < data + stored && i < zip.size(); ++i)
        zip[i] = static_cast<char>(zip[i] ^ 0x5a);
    qmtest::write_file(archive, zip);
}

ScopedStoreDir::ScopedStoreDir(const std::filesystem::path& dir)
{
    QuestionDatabase::SetCustomStoreDir(wxString(dir.string()));
}

ScopedStoreDir::~ScopedStoreDir()
{
    // Passes an empty folder, so the next test starts without this one's store folder.
    QuestionDatabase::SetCustomStoreDir(wxString());
}

struct LogCapture::Impl : public wxLog {
    std::string collected;
    wxLog* previous = nullptr;
    wxLogLevel previousLevel = 0;
    bool previousVerbose = false;
    // Called for each message that passes the level filter. It appends the text and a newline.
    void DoLogTextAtLevel(wxLogLevel, const wxString& msg) override
    {
        collected += msg.utf8_string();
        collected += "\n";
    }
};

// Saves the level, verbosity and active target, then raises the level to wxLOG_Max and turns on
// verbose so that every message reaches Impl.
LogCapture::LogCapture() : impl_(new Impl)
{
    impl_->previousLevel = wxLog::GetLogLevel();
    impl_->previousVerbose = wxLog::GetVerbose();
    wxLog::SetLogLevel(wxLOG_Max);
    wxLog::SetVerbose(true);
    impl_->previous = wxLog::SetActiveTarget(impl_);
}

LogCapture::~LogCapture()
{
    // The old target goes back before impl_ is deleted, so wxLog never holds the freed object.
    // LogCapture deletes impl_ itself.
    wxLog::SetActiveTarget(impl_->previous);
    wxLog::SetLogLevel(impl_->previousLevel);
    wxLog::SetVerbose(impl_->previousVerbose);
    delete impl_;
}

std::string LogCapture::text() const
{
    return impl_->collected;
}

void LogCapture::clear()
{
    // Drops the text collected so far; capturing goes on.
    impl_->collected.clear();
}

} // namespace dbtest
