#pragma once
// Reads the entries of a question database archive (a zip file whose entries are stored
// enciphered) and of the custom-question store. The archive is indexed once, when the
// reader is made; an opened entry is read whole into memory, except the catalogue, which
// is streamed (StreamEntry) so that a refused one is never inflated to the end.
#include "quizmint/quizmintcore/file_reader.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>
#include <wx/string.h>

class wxFFileInputStream;
class wxZipInputStream;
class wxZipEntry;
class wxMBConv;

namespace Quizmint {

class ZipFileReader : public qm::FileReader {
public:
    // No entry may claim more than this many bytes, whatever it holds.
    static constexpr std::size_t kMaxEntrySize = 256u * 1024u * 1024u;
    // What all entries of one archive may hold together when every one is read.
    static constexpr std::uint64_t kMaxTotalSize = 2 * std::uint64_t(kMaxEntrySize);

    // What an entry is read as. Each kind is bounded by what a real one needs, far
    // beyond it: an entry that claims more is refused before anything is inflated.
    enum class EntryKind {
        Source,    // TeX, Lua and XML sources: question files, templates, the Lua library, restrictions
        Catalogue, // the catalogue "database.xml" and the custom store's "custom.xml"
        Format,    // the TeX format "quizmint.fmt"
        Picture,   // the metafiles of questions and custom questions
        Any,       // whatever the entry holds (tools): up to kMaxEntrySize
    };
    static std::size_t MaxEntrySize(EntryKind kind);

    // Opens the archive and indexes its entries in archive order; the first entry of a
    // name wins. `headerOnly` stops the indexing after "database.xml". An archive that
    // cannot be opened or read leaves the index empty (or holding what was read before
    // the damage).
    ZipFileReader(const wxString& path, bool headerOnly);
    ~ZipFileReader() override;
    ZipFileReader(const ZipFileReader&) = delete;
    ZipFileReader& operator=(const ZipFileReader&) = delete;

    // The entry deciphered, read as a source (the question engine's way in).
    std::unique_ptr<wxInputStream> Open(const wxString& name) override;
    // Why Open refuses the entry: the sentence of TooLargeMessage for a source; empty
    // when it may be read or is missing.
    wxString Refusal(const wxString& name) const override;
    // A stream over the entry's whole content, read into memory once and deciphered
    // when asked; none for a missing entry (with a warning), an empty one (silently), one
    // larger than its kind allows or a damaged one (with a warning).
    std::unique_ptr<wxInputStream> OpenEntry(const wxString& name, bool decipher, EntryKind kind = EntryKind::Any);
    // The same content as bytes.
    std::optional<std::vector<std::uint8_t>> ReadEntry(const wxString& name, bool decipher,
                                                       EntryKind kind = EntryKind::Any);
    // The entry read piece by piece as the stream is read, deciphered when asked: a
    // reader that stops early (a refused catalogue) never inflates the rest. Damage shows
    // as a read error of the stream. The stream reads through the archive's own zip
    // stream: drop it before anything else is read from this reader. None for a missing
    // or empty entry, or one larger than its kind allows.
    std::unique_ptr<wxInputStream> StreamEntry(const wxString& name, bool decipher, EntryKind kind = EntryKind::Any);
    // The warning for an indexed entry that claims more than its kind allows; empty
    // when it does not (or is not indexed).
    wxString TooLargeMessage(const wxString& name, EntryKind kind) const;

    bool HasEntry(const wxString& name) const;
    // Indexed names in index order (not archive order).
    std::vector<wxString> GetEntryNames() const;
    // Indexed names in the order they stand in the archive.
    const std::vector<wxString>& GetArchiveOrder() const { return m_order; }
    const wxString& GetPath() const { return m_path; }
    // The uncompressed size the archive claims for an indexed entry; -1 for a name that
    // is not indexed.
    wxFileOffset GetEntrySize(const wxString& name) const;
    // True when the index holds every entry the archive's directory lists (duplicates
    // counted): indexing was not cut short by damage. Header-only readers stop early
    // on purpose and are never complete.
    bool IsIndexComplete() const { return m_complete; }
    // Entries the archive's directory lists, and entries that were read from it.
    int GetListedEntryCount() const { return m_listed; }
    int GetReadEntryCount() const { return m_read; }

    // A size for messages: "250.0 MB".
    static wxString SizeText(std::uint64_t bytes);
    // Two sizes compared in one message, as SizeText writes them, or both in bytes where
    // they would read alike ("8388609 bytes" against "8388608 bytes").
    static std::pair<wxString, wxString> SizeTexts(std::uint64_t size, std::uint64_t most);

    // A looked-up name in the archive's internal form: "\" becomes "/".
    static wxString InternalName(const wxString& name);

private:
    void BuildIndex(bool headerOnly);
    // The indexed entry of a name and its claimed size (0 for an empty one) when it may be
    // read as the kind; null, with the warning, when it is missing, damaged or too large.
    wxZipEntry* FindForReading(const wxString& name, EntryKind kind, std::size_t& size) const;
    // The most an entry can hold, from the bytes of the file from its start on: as many as
    // those bytes (stored) or as many as they can inflate to.
    std::uint64_t MostAnEntryCanHold(const wxZipEntry& entry) const;
    // TooLargeMessage for an entry's claimed size.
    wxString TooLargeText(const wxString& name, wxFileOffset size, EntryKind kind) const;

    wxString m_path;
    std::unique_ptr<wxMBConv> m_nameConv;
    std::unique_ptr<wxFFileInputStream> m_file;
    std::unique_ptr<wxZipInputStream> m_zip;
    std::map<wxString, std::unique_ptr<wxZipEntry>> m_index;
    std::vector<wxString> m_order;
    int m_listed = 0;
    int m_read = 0;
    bool m_complete = false;
};

} // namespace Quizmint
