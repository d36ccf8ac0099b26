/*
 * Indexes a zip archive's entries once, at construction, and serves each entry by name, deciphered
 * on request and bounded by a size limit for its kind. FindForReading is the single gate for every
 * read: it looks the name up and refuses claimed sizes that are unknown, too large for the kind,
 * or beyond what the file's remaining bytes could produce. ReadEntry reads the whole entry into
 * memory and OpenEntry wraps those bytes in a stream, while StreamEntry hands out an EntryStream
 * that reads and deciphers in pieces. Every read goes through the reader's one zip stream,
 * resetting it before opening an entry, so only one read may be in progress at a time.
 */
#include "quizmint/app/database/zip_file_reader.h"

#include "quizmint/app/database/des_cipher.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>

#include <wx/filename.h>
#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/strconv.h>
#include <wx/wfstream.h>
#include <wx/zipstrm.h>

namespace Quizmint {

namespace {

// Compared with the slash-converted name; a header-only index stops right after the first entry
// with this name, once that entry is indexed.
const wxString kCatalogueName = "database.xml";

// Reads exactly `size` bytes of the current entry and checks that the entry ends there
// and was read without error (the zip layer checks the checksum at the end).
bool read_whole_entry(wxZipInputStream& zip, std::vector<std::uint8_t>& out, std::size_t size)
{
    // Zero-filled first so that out.data() has room for all size bytes; Read may deliver fewer
    // than asked, so the loop keeps going until everything is in or a read yields nothing.
    out.assign(size, 0);
    std::size_t got = 0;
    while (got < size) {
        zip.Read(out.data() + got, size - got);
        const std::size_t n = zip.LastRead();
        if (n == 0)
            break;
        got += n;
    }
    if (got != size)
        return false;
    // One extra byte is asked for. If the stream still yields one, the entry holds more than its
    // header says; for example, a size of 10 with 12 real bytes returns false here. With nothing
    // left, only a clean EOF counts as success, so a checksum failure at the end also gives false.
    std::uint8_t probe = 0;
    zip.Read(&probe, 1);
    if (zip.LastRead() != 0)
        return false; // more content than the header claims
    return zip.GetLastError() == wxSTREAM_EOF;
}

} // namespace

// Entry names are decoded as CP1252. The converter is handed to the zip stream by reference, so it
// is kept as a member for the reader's whole life.
ZipFileReader::ZipFileReader(const wxString& path, bool headerOnly)
    : m_path(path), m_nameConv(std::make_unique<wxCSConv>(wxFONTENCODING_CP1252))
{
    {
        wxLogNull quiet; // a missing file is reported when an entry is asked for
        m_file = std::make_unique<wxFFileInputStream>(path);
    }
    // A file that cannot be opened leaves m_zip null and the index empty, so FindForReading then
    // reports every name as missing.
    if (!m_file->IsOk()) {
        m_file.reset();
        return;
    }
    m_zip = std::make_unique<wxZipInputStream>(*m_file, *m_nameConv);
    BuildIndex(headerOnly);
}

// Entries go first, then the zip stream, then the file: the zip stream reads through *m_file, so
// the file must outlive it.
ZipFileReader::~ZipFileReader()
{
    m_index.clear();
    m_zip.reset();
    m_file.reset();
}

// Only backslashes change; case is kept, so "Dir\A.tex" looks up "Dir/A.tex" exactly.
wxString ZipFileReader::InternalName(const wxString& name)
{
    wxString internal = name;
    internal.Replace("\\", "/");
    return internal;
}

void ZipFileReader::BuildIndex(bool headerOnly)
{
    wxLogNull quiet; // damage shows as entries that cannot be opened
    // The count from the archive's directory, compared at the end with the entries actually
    // walked.
    m_listed = m_zip->GetTotalEntries();
    bool stoppedEarly = false;
    while (true) {
        std::unique_ptr<wxZipEntry> entry(m_zip->GetNextEntry());
        if (!entry)
            break;
        // Counted even when a duplicate name is dropped, so m_read and m_listed both include
        // duplicates.
        ++m_read;
        const wxString name = InternalName(entry->GetInternalName());
        const bool isCatalogue = name == kCatalogueName;
        // The first entry of a name wins: a later duplicate is counted but is neither indexed nor
        // added to m_order.
        if (m_index.find(name) == m_index.end()) {
            m_order.push_back(name);
            m_index.emplace(name, std::move(entry));
        }
        // The catalogue is indexed before the break, so a header-only reader can still open it.
        // For example, 5 listed entries with only 3 read leaves m_complete false.
        if (headerOnly && isCatalogue) {
            stoppedEarly = true;
            break;
        }
    }
    // An entry the toolkit cannot read (an empty name, a broken local header) ends the
    // listing before the directory's end.
    m_complete = !stoppedEarly && m_read >= m_listed;
}

// The claim comes straight from the entry, so an indexed entry can also report a negative size;
// FindForReading treats that as damage.
wxFileOffset ZipFileReader::GetEntrySize(const wxString& name) const
{
    const auto found = m_index.find(InternalName(name));
    return found == m_index.end() ? -1 : found->second->GetSize();
}

bool ZipFileReader::HasEntry(const wxString& name) const
{
    return m_index.count(InternalName(name)) != 0;
}

std::vector<wxString> ZipFileReader::GetEntryNames() const
{
    // The map iterates in wxString order, which is case-sensitive: "B.tex" comes before "a.tex".
    std::vector<wxString> names;
    names.reserve(m_index.size());
    for (const auto& [name, entry] : m_index)
        names.push_back(name);
    return names;
}

// Every named kind is below kMaxEntrySize; Any and any value outside the enum fall back to that
// 256 MB bound.
std::size_t ZipFileReader::MaxEntrySize(EntryKind kind)
{
    constexpr std::size_t kMegabyte = 1024 * 1024;
    switch (kind) {
    case EntryKind::Source: return 8 * kMegabyte;
    case EntryKind::Catalogue: return 32 * kMegabyte;
    case EntryKind::Format: return 16 * kMegabyte;
    case EntryKind::Picture: return 64 * kMegabyte;
    case EntryKind::Any: break;
    }
    return kMaxEntrySize;
}

namespace {

// The wording for TooLargeText's sentence; Any reads as "an entry".
const char* kind_description(ZipFileReader::EntryKind kind)
{
    switch (kind) {
    case ZipFileReader::EntryKind::Source: return "a TeX, Lua or XML source";
    case ZipFileReader::EntryKind::Catalogue: return "a catalogue";
    case ZipFileReader::EntryKind::Format: return "a TeX format";
    case ZipFileReader::EntryKind::Picture: return "a picture";
    case ZipFileReader::EntryKind::Any: break;
    }
    return "an entry";
}

} // namespace

wxString ZipFileReader::SizeText(std::uint64_t bytes)
{
    // In steps of 1024, one decimal, as the toolkit writes sizes; its own formatting takes
    // 4,294,967,295 bytes for "no size".
    static const char* const units[] = {"KB", "MB", "GB", "TB", "PB", "EB"};
    // For example, 1023 gives "1023 B" and 1536 gives "1.5 KB". The loop stops at EB, so
    // UINT64_MAX gives "16.0 EB" without running past the array.
    if (bytes < 1024)
        return wxString::Format("%llu B", static_cast<unsigned long long>(bytes));
    double value = static_cast<double>(bytes) / 1024.0;
    std::size_t unit = 0;
    while (value >= 1024.0 && unit + 1 < std::size(units)) {
        value /= 1024.0;
        ++unit;
    }
    return wxString::Format("%.1f %s", value, units[unit]);
}

std::pair<wxString, wxString> ZipFileReader::SizeTexts(std::uint64_t size, std::uint64_t most)
{
    std::pair<wxString, wxString> texts{SizeText(size), SizeText(most)};
    // Switches to plain bytes only when the rounded texts match but the numbers differ; equal
    // sizes keep their short form.
    if (texts.first == texts.second && size != most)
        texts = {wxString::Format("%llu bytes", static_cast<unsigned long long>(size)),
                 wxString::Format("%llu bytes", static_cast<unsigned long long>(most))};
    return texts;
}

wxString ZipFileReader::TooLargeMessage(const wxString& name, EntryKind kind) const
{
    const auto found = m_index.find(InternalName(name));
    return found == m_index.end() ? wxString() : TooLargeText(name, found->second->GetSize(), kind);
}

// A size of zero or less is never too large here. For example, a Source entry claiming 9,000,000
// bytes is over 8,388,608, and the message reads "holds 8.6 MB, and a TeX, Lua or XML source may
// hold at most 8.0 MB".
wxString ZipFileReader::TooLargeText(const wxString& name, wxFileOffset size, EntryKind kind) const
{
    const std::size_t most = MaxEntrySize(kind);
    if (size <= 0 || static_cast<std::uint64_t>(size) <= most)
        return wxString();
    const auto [holds, allowed] = SizeTexts(std::uint64_t(size), most);
    return wxString::Format("The entry '%s' of the database '%s' is too large to read: it holds %s, and %s may hold "
                            "at most %s.",
                            name, m_path, holds, kind_description(kind), allowed);
}

// Checks only Open's Source bound; a damaged entry, or one claiming more than the file can hold,
// still gives an empty refusal here.
wxString ZipFileReader::Refusal(const wxString& name) const
{
    return TooLargeMessage(name, EntryKind::Source);
}

std::uint64_t ZipFileReader::MostAnEntryCanHold(const wxZipEntry& entry) const
{
    // Deflate writes at least one bit for a match of 258 bytes: a byte inflates to at most
    // 258 * 4 bytes (and the stream's last block to a few more).
    constexpr std::uint64_t kMostInflatedPerByte = 258 * 4;
    constexpr std::uint64_t kLastBlock = 1024;
    // With no file or no known length, nothing bounds the claim, and UINT64_MAX lets every claim
    // through this check.
    const wxFileOffset length = m_file ? m_file->GetLength() : wxInvalidOffset;
    if (length == wxInvalidOffset)
        return UINT64_MAX;
    const std::uint64_t offset = std::uint64_t(std::max<wxFileOffset>(entry.GetOffset(), 0));
    // Counts the bytes from the entry's offset to the end of the file, including any later
    // entries, so it is an upper bound; an offset past the end gives 0. For a deflated entry with
    // 1000 bytes of room, the bound is 1000 * 1032 + 1024 = 1,033,024.
    const std::uint64_t room = std::uint64_t(length) > offset ? std::uint64_t(length) - offset : 0;
    if (entry.GetMethod() == wxZIP_METHOD_STORE)
        return room;
    return room * kMostInflatedPerByte + kLastBlock;
}

wxZipEntry* ZipFileReader::FindForReading(const wxString& name, EntryKind kind, std::size_t& size) const
{
    const auto found = m_index.find(InternalName(name));
    if (found == m_index.end() || !m_zip) {
        wxLogWarning("Tried to open '%s' but failed to find it.", name);
        return nullptr;
    }
    const wxFileOffset claimed = found->second->GetSize();
    // A negative claim means the archive gives no usable size.
    if (claimed < 0) {
        wxLogWarning("The entry '%s' of the database '%s' is damaged and cannot be read.", name, m_path);
        return nullptr;
    }
    // The kind's bound is checked before the file-length bound, so an oversized claim gets the
    // too-large sentence rather than the damaged one.
    if (const wxString tooLarge = TooLargeText(name, claimed, kind); !tooLarge.empty()) {
        wxLogWarning("%s", tooLarge);
        return nullptr;
    }
    // A directory may claim any size; what the entry holds comes from the file's bytes
    // after it. A claim beyond them is refused before anything is set aside for it.
    const std::uint64_t most = MostAnEntryCanHold(*found->second);
    if (static_cast<std::uint64_t>(claimed) > most) {
        const auto [claims, room] = SizeTexts(std::uint64_t(claimed), most);
        wxLogWarning("The entry '%s' of the database '%s' is damaged and cannot be read: it claims %s, and the file "
                     "can hold at most %s of it.",
                     name, m_path, claims, room);
        return nullptr;
    }
    // By now claimed is at most MaxEntrySize(kind), so it fits in size_t; an empty entry returns
    // non-null with size 0.
    size = static_cast<std::size_t>(claimed);
    return found->second.get();
}

std::optional<std::vector<std::uint8_t>> ZipFileReader::ReadEntry(const wxString& name, bool decipher, EntryKind kind)
{
    std::size_t size = 0;
    wxZipEntry* const entry = FindForReading(name, kind, size);
    // An empty entry gives nullopt with no warning.
    if (entry == nullptr || size == 0)
        return std::nullopt;
    std::vector<std::uint8_t> bytes;
    bool ok = false;
    {
        wxLogNull quiet;
        // Reset clears any error left by an earlier read so that OpenEntry can start; the second
        // Reset leaves the shared stream clear for the next read.
        m_zip->Reset();
        ok = m_zip->OpenEntry(*entry) && read_whole_entry(*m_zip, bytes, size);
        m_zip->CloseEntry();
        m_zip->Reset();
    }
    if (!ok) {
        wxLogWarning("The entry '%s' of the database '%s' is damaged and cannot be read.", name, m_path);
        return std::nullopt;
    }
    // Deciphers the whole buffer in place at once; EntryStream's deciphering piece by piece must
    // give this same result.
    if (decipher)
        des_decrypt_buffer(bytes.data(), bytes.size());
    return bytes;
}

namespace {

// One entry of an open zip stream, `size` bytes, deciphered piece by piece. Pieces are
// whole cipher blocks except the last, which carries the plain tail, so the result is
// that of deciphering the whole entry at once.
class EntryStream : public wxInputStream {
public:
    EntryStream(wxZipInputStream& zip, std::size_t size, bool decipher) : m_zip(zip), m_size(size), m_decipher(decipher)
    {
    }
    // Closing and resetting here hands the shared zip stream back ready for the next read.
    ~EntryStream() override
    {
        m_zip.CloseEntry();
        m_zip.Reset();
    }

protected:
    // Serves bytes from the current deciphered piece and refills when it runs out; a result of 0
    // means the end or damage, which Refill records in m_lasterror.
    size_t OnSysRead(void* buffer, size_t size) override
    {
        if (m_next == m_piece.size() && !Refill())
            return 0;
        const std::size_t n = std::min(size, m_piece.size() - m_next);
        std::memcpy(buffer, m_piece.data() + m_next, n);
        m_next += n;
        return n;
    }

private:
    static constexpr std::size_t kPiece = 64 * 1024; // a multiple of the cipher block

    bool Refill()
    {
        if (m_done == m_size) {
            m_lasterror = wxSTREAM_EOF;
            return false;
        }
        // For example, a 150 KB entry is read as pieces of 64 KB, 64 KB and 22 KB; only the last
        // one can end inside a cipher block.
        const std::size_t want = std::min(kPiece, m_size - m_done);
        m_piece.resize(want);
        std::size_t got = 0;
        while (got < want) {
            m_zip.Read(m_piece.data() + got, want - got);
            if (m_zip.LastRead() == 0)
                break;
            got += m_zip.LastRead();
        }
        m_done += got;
        // Short, or (at the end) longer than claimed or failing its checksum: damaged.
        bool whole = got == want;
        // The probe is read only after the last piece, so the entry's end and checksum are checked
        // once, after all of its bytes.
        if (whole && m_done == m_size) {
            std::uint8_t probe = 0;
            m_zip.Read(&probe, 1);
            whole = m_zip.LastRead() == 0 && m_zip.GetLastError() == wxSTREAM_EOF;
        }
        // A failed piece is dropped whole, so the reader never gets undeciphered or partial bytes.
        if (!whole) {
            m_lasterror = wxSTREAM_READ_ERROR;
            m_piece.clear();
            m_next = 0;
            return false;
        }
        if (m_decipher)
            des_decrypt_buffer(m_piece.data(), m_piece.size());
        m_next = 0;
        return true;
    }

    wxZipInputStream& m_zip;
    std::size_t m_size;
    bool m_decipher;
    // Bytes taken from the zip stream so far, compared with m_size to detect the end.
    std::size_t m_done = 0;
    std::vector<std::uint8_t> m_piece;
    // The read position inside m_piece; when it equals m_piece.size(), a refill is needed.
    std::size_t m_next = 0;
};

} // namespace

std::unique_ptr<wxInputStream> ZipFileReader::StreamEntry(const wxString& name, bool decipher, EntryKind kind)
{
    std::size_t size = 0;
    wxZipEntry* const entry = FindForReading(name, kind, size);
    if (entry == nullptr || size == 0)
        return nullptr;
    {
        wxLogNull quiet;
        m_zip->Reset();
        // Only a failure to open is reported here; later damage shows only as the stream's read
        // error.
        if (!m_zip->OpenEntry(*entry)) {
            m_zip->Reset();
            wxLogWarning("The entry '%s' of the database '%s' is damaged and cannot be read.", name, m_path);
            return nullptr;
        }
    }
    // The stream borrows *m_zip, so it must also be destroyed before this reader.
    return std::make_unique<EntryStream>(*m_zip, size, decipher);
}

namespace {

// A memory stream that owns the bytes it reads: the entry is held once.
class OwnedBytes {
protected:
    // A base class so that m_bytes is filled before wxMemoryInputStream is built from its pointer;
    // bases are initialised in the order listed, so OwnedBytes must come first.
    explicit OwnedBytes(std::vector<std::uint8_t> bytes) : m_bytes(std::move(bytes)) {}
    std::vector<std::uint8_t> m_bytes;
};

class OwnedBytesStream : private OwnedBytes, public wxMemoryInputStream {
public:
    explicit OwnedBytesStream(std::vector<std::uint8_t> bytes)
        : OwnedBytes(std::move(bytes)), wxMemoryInputStream(m_bytes.data(), m_bytes.size())
    {
    }
};

} // namespace

std::unique_ptr<wxInputStream> ZipFileReader::OpenEntry(const wxString& name, bool decipher, EntryKind kind)
{
    auto bytes = ReadEntry(name, decipher, kind);
    if (!bytes)
        return nullptr;
    return std::make_unique<OwnedBytesStream>(std::move(*bytes));
}

// Always deciphers and uses the Source bound, the same kind that Refusal checks.
std::unique_ptr<wxInputStream> ZipFileReader::Open(const wxString& name)
{
    return OpenEntry(name, true, EntryKind::Source);
}

} // namespace Quizmint
