// A loaded format kept in memory: every table and variable load_fmt_file sets, as the
// first load of a format left them. A run with the same key copies them back instead
// of opening, reading and checking the format file again; the result of the run is
// the same, since loading the same bytes always leaves the same state.
#pragma once

#include <cstdint>

namespace texwx {

// The key of the format the following runs load (0: none, every run reads its format
// file). The first run under a new key loads the format and keeps the loaded state.
void tex_set_loaded_format_key(std::uint64_t key);

// In the main body, in place of open_fmt_file and load_fmt_file: true when the kept
// state of the current key was copied back (loc then stands where open_fmt_file would
// leave it).
bool tex_restore_loaded_format();
// After a successful load_fmt_file: keeps the state under the current key.
void tex_keep_loaded_format();

}  // namespace texwx
