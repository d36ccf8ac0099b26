#pragma once
// Windows metafiles become enhanced metafiles, record by record, as Windows itself converts
// them: the EMF player then draws both formats the same way.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace gfx {

// The EMF that draws the WMF's picture, or nothing (empty) when the bytes do not start
// with a valid WMF header. The picture's box in logical units is the placeable header's,
// else the window the records set first, else the extent of what they draw. Its size is
// width_mm x height_mm when both are given (an RTF picture's \picw and \pich), else the
// placeable header's (its box over its units per inch), else the box counted in pixels of
// 96 dpi; at most a metre a side. A malformed record ends the picture there; records
// without an EMF counterpart are left out. A metafile that carries the enhanced metafile
// it was converted from (Windows' "WMFC" comment escapes) gives that EMF as it is, with
// its own frame.
std::vector<uint8_t> wmf_to_emf(const uint8_t* data, size_t size, double width_mm = 0, double height_mm = 0);

} // namespace gfx
