#pragma once
// Reading enhanced metafiles (EMF): the header and a bounds-checked walk over records.
#include <cstddef>
#include <cstdint>
#include <optional>

namespace gfx {

// The signature of an EMF header (" EMF").
constexpr uint32_t kEmfSignature = 0x464D4520;
// The signature of an EMF+ comment ("EMF+"): GDI+ records inside a GDI comment.
constexpr uint32_t kEmfPlusSignature = 0x2B464D45;
// The SRCCOPY raster operation and the HALFTONE stretch mode, as records carry them.
constexpr uint32_t kSrcCopy = 0x00CC0020;
constexpr uint32_t kHalftone = 4;

struct EmfRectL {
    int32_t left = 0, top = 0, right = 0, bottom = 0;
};

struct EmfHeader {
    EmfRectL bounds; // device units of the reference device
    EmfRectL frame;  // hundredths of a millimetre, inclusive
    uint32_t total_bytes = 0;
    uint32_t record_count = 0;
    int32_t device_px_w = 0, device_px_h = 0; // reference device in pixels
    int32_t device_mm_w = 0, device_mm_h = 0; // and in millimetres
    // The frame's size in millimetres (right - left, bottom - top).
    double frame_width_mm() const { return (double(frame.right) - frame.left) / 100.0; }
    double frame_height_mm() const { return (double(frame.bottom) - frame.top) / 100.0; }
};

// The header of EMF bytes, or nothing when they do not start with a valid one.
std::optional<EmfHeader> parse_emf_header(const uint8_t* data, size_t size);

// One record: its type, and its parameters (the bytes after type and size).
struct EmfRecord {
    uint32_t type = 0;
    const uint8_t* params = nullptr;
    size_t param_size = 0;
    size_t offset = 0; // of the record in the buffer

    // Little-endian reads inside the parameters; out of range reads give 0 and clear ok.
    uint32_t u32(size_t at) const;
    int32_t i32(size_t at) const { return static_cast<int32_t>(u32(at)); }
    uint16_t u16(size_t at) const;
    int16_t i16(size_t at) const { return static_cast<int16_t>(u16(at)); }
    float f32(size_t at) const;
    bool has(size_t at, size_t bytes) const { return at <= param_size && bytes <= param_size - at; }
    mutable bool ok = true;
};

// Walks the records of an EMF buffer. Every record must be at least 8 bytes, a multiple
// of 4, and lie inside the buffer; the walk ends at EMR_EOF, at the end of the buffer or
// at the first record that breaks these rules.
class EmfRecordReader {
public:
    EmfRecordReader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    bool next(EmfRecord& out);
    bool malformed() const { return malformed_; }
private:
    const uint8_t* data_;
    size_t size_;
    size_t pos_ = 0;
    bool done_ = false;
    bool malformed_ = false;
};

namespace emr {
enum : uint32_t {
    HEADER = 1,
    POLYBEZIER = 2,
    POLYGON = 3,
    POLYLINE = 4,
    POLYBEZIERTO = 5,
    POLYLINETO = 6,
    POLYPOLYLINE = 7,
    POLYPOLYGON = 8,
    SETWINDOWEXTEX = 9,
    SETWINDOWORGEX = 10,
    SETVIEWPORTEXTEX = 11,
    SETVIEWPORTORGEX = 12,
    SETBRUSHORGEX = 13,
    EOF_ = 14,
    SETPIXELV = 15,
    SETMAPPERFLAGS = 16,
    SETMAPMODE = 17,
    SETBKMODE = 18,
    SETPOLYFILLMODE = 19,
    SETROP2 = 20,
    SETSTRETCHBLTMODE = 21,
    SETTEXTALIGN = 22,
    SETCOLORADJUSTMENT = 23,
    SETTEXTCOLOR = 24,
    SETBKCOLOR = 25,
    OFFSETCLIPRGN = 26,
    MOVETOEX = 27,
    SETMETARGN = 28,
    EXCLUDECLIPRECT = 29,
    INTERSECTCLIPRECT = 30,
    SCALEVIEWPORTEXTEX = 31,
    SCALEWINDOWEXTEX = 32,
    SAVEDC = 33,
    RESTOREDC = 34,
    SETWORLDTRANSFORM = 35,
    MODIFYWORLDTRANSFORM = 36,
    SELECTOBJECT = 37,
    CREATEPEN = 38,
    CREATEBRUSHINDIRECT = 39,
    DELETEOBJECT = 40,
    ANGLEARC = 41,
    ELLIPSE = 42,
    RECTANGLE = 43,
    ROUNDRECT = 44,
    ARC = 45,
    CHORD = 46,
    PIE = 47,
    SELECTPALETTE = 48,
    CREATEPALETTE = 49,
    SETPALETTEENTRIES = 50,
    RESIZEPALETTE = 51,
    REALIZEPALETTE = 52,
    EXTFLOODFILL = 53,
    LINETO = 54,
    ARCTO = 55,
    POLYDRAW = 56,
    SETARCDIRECTION = 57,
    SETMITERLIMIT = 58,
    BEGINPATH = 59,
    ENDPATH = 60,
    CLOSEFIGURE = 61,
    FILLPATH = 62,
    STROKEANDFILLPATH = 63,
    STROKEPATH = 64,
    FLATTENPATH = 65,
    WIDENPATH = 66,
    SELECTCLIPPATH = 67,
    ABORTPATH = 68,
    GDICOMMENT = 70,
    FILLRGN = 71,
    FRAMERGN = 72,
    INVERTRGN = 73,
    PAINTRGN = 74,
    EXTSELECTCLIPRGN = 75,
    BITBLT = 76,
    STRETCHBLT = 77,
    MASKBLT = 78,
    PLGBLT = 79,
    SETDIBITSTODEVICE = 80,
    STRETCHDIBITS = 81,
    EXTCREATEFONTINDIRECTW = 82,
    EXTTEXTOUTA = 83,
    EXTTEXTOUTW = 84,
    POLYBEZIER16 = 85,
    POLYGON16 = 86,
    POLYLINE16 = 87,
    POLYBEZIERTO16 = 88,
    POLYLINETO16 = 89,
    POLYPOLYLINE16 = 90,
    POLYPOLYGON16 = 91,
    POLYDRAW16 = 92,
    CREATEMONOBRUSH = 93,
    CREATEDIBPATTERNBRUSHPT = 94,
    EXTCREATEPEN = 95,
    POLYTEXTOUTA = 96,
    POLYTEXTOUTW = 97,
    SETICMMODE = 98,
    SMALLTEXTOUT = 108,
    ALPHABLEND = 114,
    SETLAYOUT = 115,
    TRANSPARENTBLT = 116,
    GRADIENTFILL = 118,
};
} // namespace emr

} // namespace gfx
