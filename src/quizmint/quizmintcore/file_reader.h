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
    virtual ~FileReader() = default;
};

} // namespace qm
