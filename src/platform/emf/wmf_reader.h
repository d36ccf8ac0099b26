#pragma once
// Reading Windows metafiles (WMF, the 16-bit format RTF's \wmetafile pictures hold): the
// optional placeable header, the metafile header and a bounds-checked walk over records.
#include <cstddef>
#include <cstdint>
#include <optional>

namespace gfx {

// The header some writers put in front ("placeable" metafiles): the picture's box in
// logical units and how many of those make an inch.
struct WmfPlaceable {
    int16_t left = 0, top = 0, right = 0, bottom = 0;
    uint16_t units_per_inch = 0;
};

struct WmfHeader {
    std::optional<WmfPlaceable> placeable;
    uint16_t object_count = 0; // size of the object table the writer declared
    size_t records_offset = 0; // where the first record starts
};

// The headers of WMF bytes, or nothing when they do not start with valid ones.
std::optional<WmfHeader> parse_wmf_header(const uint8_t* data, size_t size);

// One record: its function number and its parameters (the bytes after size and function).
struct WmfRecord {
    uint16_t function = 0;
    const uint8_t* params = nullptr;
    size_t param_size = 0;

    // Little-endian reads inside the parameters; out of range reads give 0 and clear ok.
    uint16_t u16(size_t at) const;
    int16_t i16(size_t at) const { return static_cast<int16_t>(u16(at)); }
    uint32_t u32(size_t at) const;
    uint8_t u8(size_t at) const;
    bool has(size_t at, size_t bytes) const { return at <= param_size && bytes <= param_size - at; }
    mutable bool ok = true;
};

// Walks the records after the headers. A record counts its size in 16-bit words, at least
// three (size and function), and must lie inside the buffer; the walk ends at the end
// record, at the end of the buffer or at the first record that breaks these rules.
class WmfRecordReader {
public:
    WmfRecordReader(const uint8_t* data, size_t size, size_t start) : data_(data), size_(size), pos_(start) {}
    bool next(WmfRecord& out);
    bool malformed() const { return malformed_; }

private:
    const uint8_t* data_;
    size_t size_;
    size_t pos_;
    bool done_ = false;
    bool malformed_ = false;
};

namespace meta {
enum : uint16_t {
    EOF_ = 0x0000,
    SAVEDC = 0x001E,
    REALIZEPALETTE = 0x0035,
    SETPALENTRIES = 0x0037,
    CREATEPALETTE = 0x00F7,
    SETBKMODE = 0x0102,
    SETMAPMODE = 0x0103,
    SETROP2 = 0x0104,
    SETRELABS = 0x0105,
    SETPOLYFILLMODE = 0x0106,
    SETSTRETCHBLTMODE = 0x0107,
    SETTEXTCHAREXTRA = 0x0108,
    RESTOREDC = 0x0127,
    INVERTREGION = 0x012A,
    PAINTREGION = 0x012B,
    SELECTCLIPREGION = 0x012C,
    SELECTOBJECT = 0x012D,
    SETTEXTALIGN = 0x012E,
    RESIZEPALETTE = 0x0139,
    DIBCREATEPATTERNBRUSH = 0x0142,
    SETLAYOUT = 0x0149,
    DELETEOBJECT = 0x01F0,
    CREATEPATTERNBRUSH = 0x01F9,
    SETBKCOLOR = 0x0201,
    SETTEXTCOLOR = 0x0209,
    SETTEXTJUSTIFICATION = 0x020A,
    SETWINDOWORG = 0x020B,
    SETWINDOWEXT = 0x020C,
    SETVIEWPORTORG = 0x020D,
    SETVIEWPORTEXT = 0x020E,
    OFFSETWINDOWORG = 0x020F,
    OFFSETVIEWPORTORG = 0x0211,
    LINETO = 0x0213,
    MOVETO = 0x0214,
    OFFSETCLIPRGN = 0x0220,
    FILLREGION = 0x0228,
    SETMAPPERFLAGS = 0x0231,
    SELECTPALETTE = 0x0234,
    CREATEPENINDIRECT = 0x02FA,
    CREATEFONTINDIRECT = 0x02FB,
    CREATEBRUSHINDIRECT = 0x02FC,
    POLYGON = 0x0324,
    POLYLINE = 0x0325,
    SCALEWINDOWEXT = 0x0410,
    SCALEVIEWPORTEXT = 0x0412,
    EXCLUDECLIPRECT = 0x0415,
    INTERSECTCLIPRECT = 0x0416,
    ELLIPSE = 0x0418,
    FLOODFILL = 0x0419,
    RECTANGLE = 0x041B,
    SETPIXEL = 0x041F,
    FRAMEREGION = 0x0429,
    ANIMATEPALETTE = 0x0436,
    TEXTOUT = 0x0521,
    POLYPOLYGON = 0x0538,
    EXTFLOODFILL = 0x0548,
    ROUNDRECT = 0x061C,
    PATBLT = 0x061D,
    ESCAPE = 0x0626,
    CREATEREGION = 0x06FF,
    ARC = 0x0817,
    PIE = 0x081A,
    CHORD = 0x0830,
    BITBLT = 0x0922,
    DIBBITBLT = 0x0940,
    EXTTEXTOUT = 0x0A32,
    STRETCHBLT = 0x0B23,
    DIBSTRETCHBLT = 0x0B41,
    SETDIBTODEV = 0x0D33,
    STRETCHDIB = 0x0F43,
};
} // namespace meta

} // namespace gfx
