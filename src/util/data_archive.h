#pragma once
// The zip archives of the program folder ("fonts.dat", "graphics.dat"): read entry by
// entry, each entry whole, with a bound on its size. The program's state and the command
// line tools read them through here.
#include <functional>
#include <memory>
#include <vector>
#include <wx/string.h>

namespace qmutil {

// Calls `use` with the internal name and the bytes of every entry of the zip archive at
// `path`, folders skipped, in archive order; `use` may take the bytes. A damaged entry (a
// size beyond the bound, a short read) ends the walk. False when the file is missing,
// empty or no zip archive; a valid archive without entries is true.
bool for_each_archive_entry(const wxString& path,
                            const std::function<void(const wxString& name, std::vector<unsigned char>& bytes)>& use);

// The entry's name without folders and extension: "icons/zoom-in.png" -> "zoom-in",
// "cmr10.FONT" -> "cmr10".
wxString archive_entry_base_name(const wxString& internal_name);

// The bytes of one font, shared between the reader's caller and the drawing layer.
using FontBytes = std::shared_ptr<const std::vector<unsigned char>>;

// Calls `use` with the TeX font name (the base name) and the bytes of each ".FONT" entry
// of a "fonts.dat" archive (the extension compared exactly); other entries are passed
// over. False as for_each_archive_entry.
bool read_font_archive(const wxString& path, const std::function<void(const wxString& tex_name, FontBytes bytes)>& use);

} // namespace qmutil
