#pragma once
// What the program takes from the clipboard, format family by family, each read bounded
// like a file: an enhanced metafile (its bytes exactly as offered), a Windows metafile,
// rich text (RTF),
// a raster image, plain text. Each reader tries the MIME types and X targets of its
// family in a fixed order and answers the first one that is offered and usable.
#include "platform/clipboard/clipboard_source.h"
#include "platform/graphics/picture_header.h"

#include <wx/image.h>
#include <wx/string.h>

namespace platform {

// No format is read beyond these sizes; a larger offer counts as not offered.
constexpr size_t kMaxClipboardMetafileBytes = size_t(64) << 20;
constexpr size_t kMaxClipboardRtfBytes = size_t(64) << 20;
constexpr size_t kMaxClipboardImageBytes = size_t(64) << 20;
// Text: a megabyte is far more than a picture of at most a metre of lines can show, and
// laying out much more would keep the program busy for a long time.
constexpr size_t kMaxClipboardTextBytes = size_t(1) << 20;
// Images are decoded only up to the size of any picture from outside.
constexpr int64_t kMaxClipboardImagePixels = gfx::kMaxDecodedPicturePixels;
constexpr int kMaxClipboardImageSide = gfx::kMaxDecodedPictureSide;

// The formats of each family, in the order they are tried.
const std::vector<std::string>& metafile_formats();
// The formats a copied enhanced metafile is offered under: the registered type, then the
// office suites' own, which they paste as a picture.
const std::vector<std::string>& metafile_copy_formats();
const std::vector<std::string>& wmf_formats();
const std::vector<std::string>& rtf_formats();
const std::vector<std::string>& image_formats();
const std::vector<std::string>& text_formats();

// The bytes of an enhanced metafile with a valid header, unchanged.
std::optional<std::vector<uint8_t>> read_clipboard_metafile(ClipboardSource& clipboard);
// The bytes of a Windows metafile (placeable or not) with valid headers, unchanged.
std::optional<std::vector<uint8_t>> read_clipboard_wmf(ClipboardSource& clipboard);
// RTF text (7-bit by nature; other bytes are kept as they are).
std::optional<std::string> read_clipboard_rtf(ClipboardSource& clipboard);
// A PNG or BMP picture whose size is within the bounds; the image is decoded.
std::optional<wxImage> read_clipboard_image(ClipboardSource& clipboard);
// Plain text: UTF-8 targets as UTF-8, the X "STRING" target as Latin-1; a terminating
// NUL and anything after it is dropped. Empty text counts as none.
std::optional<wxString> read_clipboard_text(ClipboardSource& clipboard);

} // namespace platform
