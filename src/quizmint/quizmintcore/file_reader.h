#pragma once
// The source from which the question engine reads the files of the open question
// database: the Lua library, the files that dofile() and a question's "defs" name,
// and the templates of layout items.
#include <memory>
#include <wx/stream.h>
#include <wx/string.h>

namespace qm {

class FileReader {
public:
    // A new stream over the whole (deciphered) content of the named entry, owned by
    // the caller; null when there is no such entry.
    virtual std::unique_ptr<wxInputStream> Open(const wxString& name) = 0;
    // Why Open gives no stream for an entry that is there (one that is too large), as
    // one sentence; empty when it opens or is missing.
    virtual wxString Refusal(const wxString& name) const
    {
        (void)name;
        return wxString();
    }
    virtual ~FileReader() = default;
};

// What to tell when Open gave no stream for the name: the reader's refusal, else
// "Could not find NAME".
inline wxString notOpenedMessage(const FileReader* reader, const wxString& name)
{
    const wxString refusal = reader != nullptr ? reader->Refusal(name) : wxString();
    return refusal.empty() ? "Could not find " + name : refusal;
}

} // namespace qm
