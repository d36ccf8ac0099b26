#pragma once
// Reads the entries of a question database archive (a zip file whose entries are stored
// enciphered) and of the custom-question store. The archive is indexed once, when the
// reader is made; every opened entry is read whole into memory.
#include "quizmint/quizmintcore/file_reader.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>
#include <wx/string.h>

class wxFFileInputStream;
class wxZipInputStream;
class wxZipEntry;
class wxMBConv;

namespace Quizmint {

class ZipFileReader : public qm::FileReader {
public:
    // No entry may claim more than this many bytes; a larger one reads as damaged.
    static constexpr std::size_t kMaxEntrySize = 256u * 1024u * 1024u;

    // Opens the archive and indexes its entries in archive order; the first entry of a
    // name wins. `headerOnly` stops the indexing after "database.xml". An archive that
    // cannot be opened or read leaves the index empty (or holding what was read before
    // the damage).
    ZipFileReader(const wxString& path, bool headerOnly);
    ~ZipFileReader() override;
    ZipFileReader(const ZipFileReader&) = delete;
    ZipFileReader& operator=(const ZipFileReader&) = delete;

    // The entry deciphered (the question engine's way in).
    std::unique_ptr<wxInputStream> Open(const wxString& name) override;
    // A memory stream over the entry's whole content, deciphered when asked; none for a
    // missing entry (with a warning), an empty one (silently) or a damaged one (with a
    // warning).
    std::unique_ptr<wxInputStream> OpenEntry(const wxString& name, bool decipher);
    // The same content as bytes.
    std::optional<std::vector<std::uint8_t>> ReadEntry(const wxString& name, bool decipher);
    // The entry read piece by piece as the stream is read, deciphered when asked: a
    // reader that stops early (a refused catalogue) never inflates the rest. Damage shows
    // as a read error of the stream. The stream reads through the archive's own zip
    // stream: drop it before anything else is read from this reader. None for a missing
    // or empty entry, or one larger than kMaxEntrySize.
    std::unique_ptr<wxInputStream> StreamEntry(const wxString& name, bool decipher);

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

    // A looked-up name in the archive's internal form: "\" becomes "/".
    static wxString InternalName(const wxString& name);

private:
    void BuildIndex(bool headerOnly);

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
