// Test support for the engine's font, output, packaging, math, alignment and
// line-breaking procedures: an engine state as INITEX has it before any
// primitive is defined, an in-memory file set that serves TFM files and keeps
// what the engine writes, and small builders for node lists.
#pragma once

#include <string>
#include <vector>

#include "tex/engine/tex_output.h"

namespace engine_state_test {

using namespace texwx;

// One point in the engine's scaled units.
inline constexpr scaled pt = unity;

// The folder of Debian's Computer Modern metric files.
std::string cm_tfm_dir();

// Resets the file set and the whole engine: initialize, memory, eqtb, the string
// pool (the 256 character strings and the fixed strings), the null font, batch
// mode with the log going to an in-memory file, and an empty input line.
void start_engine();

// Files the engine may open for reading, by name without area ("cmr10.tfm").
void serve_file(const std::string& name, const std::string& bytes);
// Serves <font>.tfm from Debian's cm folder; false when it is not installed.
bool serve_cm_tfm(const std::string& font);

// Bytes written so far to the file the engine opened for writing under `name`.
std::string written(const std::string& name);

// The log written since the last call of take_log.
std::string take_log();

// A new pool string holding `text`.
str_number make_tex_string(const std::string& text);

// Loads a font through read_font_info; the control sequence named in error
// messages is \csname\endcsname. size is "at" in sp, or -1000 for the design size.
internal_font_number load_font(const std::string& name, scaled size = -1000);

// List builders. Each returns the new node; chain them with link().
pointer char_node(internal_font_number f, int c);
pointer glue_node_of(scaled w, scaled stretch, int stretch_order, scaled shrink, int shrink_order);
pointer kern_node_of(scaled w);
pointer rule_node_of(scaled w, scaled h, scaled d);
// Links the nodes in order and returns the first (null for none).
pointer chain(const std::vector<pointer>& nodes);

// Writes the postamble of the DVI file the way the end of a run does and returns
// the whole DVI file.
std::string finish_dvi();

} // namespace engine_state_test
