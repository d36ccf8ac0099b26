/*
 * Reads the clipboard one format family at a time. Each reader lists the family's formats that are
 * on offer, reads each under its byte limit and returns the first whose content passes a check:
 * the metafile header, the RTF signature, a decodable PNG or BMP within the size bounds, or
 * non-empty text. candidates() sets the order, family order first. Images have their size checked
 * twice, from the header before decoding and on the decoded image, and the decoder they need is
 * registered only when first wanted.
 */
#include "platform/clipboard/clipboard_formats.h"

#include "platform/byte_reader.h"
#include "platform/emf/emf_reader.h"
#include "platform/emf/wmf_reader.h"

#include <algorithm>
#include <wx/log.h>
#include <wx/mstream.h>

namespace platform {

namespace {

bool offered(const std::vector<std::string>& on_offer, const std::string& format)
{
    return std::find(on_offer.begin(), on_offer.end(), format) != on_offer.end();
}

// The formats of a family that are on offer, family order first; then offered formats
// that start with one of the prefixes (office suites add parameters to the MIME type).
std::vector<std::string> candidates(ClipboardSource& clipboard, const std::vector<std::string>& family,
                                    const std::vector<std::string>& prefixes = {})
{
    // One GetFormats call per reader. Example: offered {"image/x-emf", "image/emf",
    // "application/x-openoffice-emf;foo"} with the metafile family and its prefix gives
    // "image/emf", "image/x-emf", then the openoffice entry, which no exact family name matches.
    const std::vector<std::string> on_offer = clipboard.GetFormats();
    std::vector<std::string> found;
    for (const std::string& format : family)
        if (offered(on_offer, format))
            found.push_back(format);
    // Prefix matches keep the owner's order and skip a format already found by exact name;
    // rfind(prefix, 0) == 0 tests only the start of the string.
    for (const std::string& format : on_offer)
        for (const std::string& prefix : prefixes)
            if (format.rfind(prefix, 0) == 0 && !offered(found, format))
                found.push_back(format);
    return found;
}

bool size_allowed(int64_t width, int64_t height)
{
    // Both sides must be positive and within the side bound, and the area within the pixel bound;
    // the sides are 64-bit here, so the product of two in-bound sides cannot overflow.
    return width > 0 && height > 0 && width <= kMaxClipboardImageSide && height <= kMaxClipboardImageSide &&
           width * height <= kMaxClipboardImagePixels;
}

// The picture's size from its header, checked before anything is decoded.
bool header_size_allowed(const std::vector<uint8_t>& bytes, wxBitmapType& type)
{
    uint32_t width = 0, height = 0;
    if (gfx::png_header_size(bytes.data(), bytes.size(), width, height)) {
        type = wxBITMAP_TYPE_PNG;
        return size_allowed(width, height);
    }
    // A BMP needs its 14-byte file header plus the width and height fields, which end at byte 26:
    // width at offset 18, height at 22, both signed 32-bit little-endian.
    if (bytes.size() >= 26 && bytes[0] == 'B' && bytes[1] == 'M') {
        type = wxBITMAP_TYPE_BMP;
        // A negative height marks rows stored top to bottom; its magnitude is taken in 64 bits,
        // where even the most negative 32-bit value can be negated.
        const int64_t height = int32_t(gfx::read_le32(bytes.data() + 22));
        return size_allowed(int32_t(gfx::read_le32(bytes.data() + 18)), height < 0 ? -height : height);
    }
    return false;
}

// The image handlers added here, removed (and so freed) when the program ends: wxWidgets
// frees its handlers itself only when it was started as an application, and a program
// that reads the clipboard without one (a tool, a fuzz target) would leave them behind.
class HandlersAddedHere {
public:
    HandlersAddedHere() = default;
    HandlersAddedHere(const HandlersAddedHere&) = delete;
    HandlersAddedHere& operator=(const HandlersAddedHere&) = delete;
    ~HandlersAddedHere()
    {
        for (const wxString& name : m_names)
            wxImage::RemoveHandler(name);
    }
    void add(wxImageHandler* handler)
    {
        // The name is kept because RemoveHandler finds handlers by name.
        m_names.push_back(handler->GetName());
        wxImage::AddHandler(handler);
    }

private:
    std::vector<wxString> m_names;
};

void ensure_handler(wxBitmapType type)
{
    // A handler already registered, by the application or an earlier call, is used as it is.
    if (wxImage::FindHandler(type) != nullptr)
        return;
    // Made when the first one is added, after wxWidgets' list of handlers: it goes first.
    static HandlersAddedHere added;
    // header_size_allowed only yields PNG or BMP; any other type adds nothing.
    if (type == wxBITMAP_TYPE_PNG)
        added.add(new wxPNGHandler);
    else if (type == wxBITMAP_TYPE_BMP)
        added.add(new wxBMPHandler);
}

} // namespace

const std::vector<std::string>& metafile_formats()
{
    // Each list is built once on first use and returned by reference; its order is the order the
    // readers try.
    static const std::vector<std::string> formats = {
        "image/emf",
        "image/x-emf",
        "application/x-emf",
        "application/emf",
        "application/x-openoffice-emf;windows_formatname=\"Image EMF\"",
    };
    return formats;
}

const std::vector<std::string>& metafile_copy_formats()
{
    static const std::vector<std::string> formats = {
        "image/emf",
        "application/x-openoffice-emf;windows_formatname=\"Image EMF\"",
    };
    return formats;
}

const std::vector<std::string>& wmf_formats()
{
    static const std::vector<std::string> formats = {
        "image/x-wmf",
        "application/x-wmf",
        "image/wmf",
        "application/wmf",
        "application/x-openoffice-wmf;windows_formatname=\"Image WMF\"",
    };
    return formats;
}

const std::vector<std::string>& rtf_formats()
{
    static const std::vector<std::string> formats = {"text/rtf", "application/rtf", "text/richtext",
                                                     "application/x-rtf"};
    return formats;
}

const std::vector<std::string>& image_formats()
{
    static const std::vector<std::string> formats = {"image/png", "image/bmp", "image/x-bmp", "image/x-MS-bmp"};
    return formats;
}

const std::vector<std::string>& text_formats()
{
    static const std::vector<std::string> formats = {"text/plain;charset=utf-8", "UTF8_STRING", "text/plain", "STRING"};
    return formats;
}

std::optional<std::vector<uint8_t>> read_clipboard_metafile(ClipboardSource& clipboard)
{
    for (const std::string& format : candidates(clipboard, metafile_formats(), {"application/x-openoffice-emf"})) {
        std::optional<std::vector<uint8_t>> bytes = clipboard.Read(format, kMaxClipboardMetafileBytes);
        // A format that cannot be read, exceeds the limit or lacks a valid EMF header is passed
        // over for the next candidate.
        if (bytes && gfx::parse_emf_header(bytes->data(), bytes->size()))
            return bytes;
    }
    return std::nullopt;
}

std::optional<std::vector<uint8_t>> read_clipboard_wmf(ClipboardSource& clipboard)
{
    for (const std::string& format : candidates(clipboard, wmf_formats(), {"application/x-openoffice-wmf"})) {
        std::optional<std::vector<uint8_t>> bytes = clipboard.Read(format, kMaxClipboardMetafileBytes);
        if (bytes && gfx::parse_wmf_header(bytes->data(), bytes->size()))
            return bytes;
    }
    return std::nullopt;
}

std::optional<std::string> read_clipboard_rtf(ClipboardSource& clipboard)
{
    for (const std::string& format : candidates(clipboard, rtf_formats())) {
        std::optional<std::vector<uint8_t>> bytes = clipboard.Read(format, kMaxClipboardRtfBytes);
        if (!bytes)
            continue;
        std::string text(bytes->begin(), bytes->end());
        // Everything from the first NUL on is dropped before the signature test.
        text.erase(std::find(text.begin(), text.end(), '\0'), text.end());
        // Only a text that is RTF at all: "{\rtf" after leading white space.
        const size_t start = text.find_first_not_of(" \t\r\n");
        // Example: "\r\n{\rtf1 ..." has start 2 and matches; text of only white space gives npos
        // and the next format is tried.
        if (start != std::string::npos && text.compare(start, 5, "{\\rtf") == 0)
            return text;
    }
    return std::nullopt;
}

std::optional<wxImage> read_clipboard_image(ClipboardSource& clipboard)
{
    for (const std::string& format : candidates(clipboard, image_formats())) {
        std::optional<std::vector<uint8_t>> bytes = clipboard.Read(format, kMaxClipboardImageBytes);
        wxBitmapType type = wxBITMAP_TYPE_INVALID;
        if (!bytes || !header_size_allowed(*bytes, type))
            continue;
        // Registered only after the header has passed, so refused data never adds a decoder.
        ensure_handler(type);
        wxMemoryInputStream stream(bytes->data(), bytes->size());
        wxImage image;
        {
            wxLogNull quiet; // a damaged picture is just not a picture
            if (!image.LoadFile(stream, type))
                continue;
        }
        // The bounds are applied to what was decoded as well as to the header's claim.
        if (image.IsOk() && size_allowed(image.GetWidth(), image.GetHeight()))
            return image;
    }
    return std::nullopt;
}

std::optional<wxString> read_clipboard_text(ClipboardSource& clipboard)
{
    for (const std::string& format : candidates(clipboard, text_formats())) {
        std::optional<std::vector<uint8_t>> bytes = clipboard.Read(format, kMaxClipboardTextBytes);
        if (!bytes)
            continue;
        const auto end = std::find(bytes->begin(), bytes->end(), uint8_t(0));
        const std::string raw(bytes->begin(), end);
        // Example: the bytes "caf" then 0xE9 under "text/plain" are not valid UTF-8, so FromUTF8
        // gives an empty string and the Latin-1 fallback below yields "café".
        wxString text = format == "STRING" ? wxString(raw.c_str(), wxConvISO8859_1, raw.size())
                                           : wxString::FromUTF8(raw.c_str(), raw.size());
        if (text.empty() && !raw.empty()) // not UTF-8 after all
            text = wxString(raw.c_str(), wxConvISO8859_1, raw.size());
        // Text that is empty after the NUL cut sends the loop on to the next target.
        if (!text.empty())
            return text;
    }
    return std::nullopt;
}

} // namespace platform
