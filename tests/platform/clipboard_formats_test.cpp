// What is taken from the clipboard, family by family: the order of the formats tried,
// metafile bytes kept exactly, refusals of damaged or oversized offers, text encodings.
#include "emf_writer.h"
#include "wmf_writer.h"

#include "platform/clipboard/clipboard_formats.h"

#include <gtest/gtest.h>
#include <wx/mstream.h>

using namespace platform;

namespace {

// Builds a small enhanced metafile holding one rectangle. Its frame of 12000 by 3000 becomes the
// header's physical size. The test of damaged offers compares the bytes read back with a second
// call's output, so the writer must give the same bytes on every call.
std::vector<uint8_t> small_emf()
{
    qmtest::EmfWriter w(12000, 3000);
    w.rectangle(0, 0, 40, 40);
    return w.finish();
}

std::vector<uint8_t> encoded(const wxImage& image, wxBitmapType type)
{
    // wxImage saves only through a registered handler, so a missing one is added before saving.
    // Any type other than PNG gets a BMP handler, which covers both types the callers ask for.
    if (!wxImage::FindHandler(type))
        wxImage::AddHandler(type == wxBITMAP_TYPE_PNG ? static_cast<wxImageHandler*>(new wxPNGHandler)
                                                      : new wxBMPHandler);
    wxMemoryOutputStream out;
    // A failed save is only recorded as a test failure. The function still returns whatever the
    // stream holds, which may be nothing.
    EXPECT_TRUE(image.SaveFile(out, type));
    // The vector is sized to the stream's length first, so CopyTo fills it exactly.
    std::vector<uint8_t> bytes(out.GetSize());
    out.CopyTo(bytes.data(), bytes.size());
    return bytes;
}

wxImage red_image(int w, int h)
{
    // SetRGB over the whole rectangle makes every pixel pure red, so the decoding tests can check
    // a pixel's red channel without depending on what a new image holds.
    wxImage image(w, h);
    image.SetRGB(wxRect(0, 0, w, h), 255, 0, 0);
    return image;
}

} // namespace

TEST(ClipboardMetafile, IsTakenByteForByteUnderEveryNameItIsOfferedAs)
{
    const std::vector<uint8_t> emf = small_emf();
    // The plain-text offer is put before the metafile, so the reader has to look past a format
    // that is not a picture. The last two names differ only in their windows_formatname value, and
    // both must be accepted.
    for (const char* format : {"image/emf", "image/x-emf", "application/x-emf",
                               "application/x-openoffice-emf;windows_formatname=\"Image EMF\"",
                               "application/x-openoffice-emf;windows_formatname=\"Other\""}) {
        SCOPED_TRACE(format);
        MemoryClipboard clipboard;
        clipboard.Put("text/plain", "not a picture");
        clipboard.Put(format, emf);
        auto bytes = read_clipboard_metafile(clipboard);
        // ASSERT stops this round before the empty result would be dereferenced.
        ASSERT_TRUE(bytes);
        EXPECT_EQ(*bytes, emf);
    }
}

TEST(ClipboardMetafile, DamagedOrMissingMetafilesAreNoMetafile)
{
    MemoryClipboard clipboard;
    EXPECT_FALSE(read_clipboard_metafile(clipboard));
    // Bytes that do not parse as an enhanced metafile under image/emf, together with a PNG, still
    // give no metafile: a bitmap offer never stands in for one.
    clipboard.Put("image/emf", "EMF? no");
    clipboard.Put("image/png", encoded(red_image(2, 2), wxBITMAP_TYPE_PNG));
    EXPECT_FALSE(read_clipboard_metafile(clipboard));
    // A damaged offer does not hide a good one under another name.
    clipboard.Put("image/x-emf", small_emf());
    // Once good bytes are offered under image/x-emf they are found, even though the damaged
    // image/emf offer is still there.
    EXPECT_EQ(read_clipboard_metafile(clipboard), small_emf());
}

TEST(ClipboardWmf, IsTakenByteForByteUnderEveryNameItIsOfferedAs)
{
    // One picture has a placeable header with a bounding box, the other sets its window itself;
    // both kinds must come back unchanged under each of the four names.
    qmtest::WmfWriter placeable(qmtest::WmfBox{0, 0, 100, 50, 1440});
    placeable.rectangle(10, 10, 90, 40);
    qmtest::WmfWriter plain;
    plain.window(0, 0, 100, 50);
    plain.rectangle(10, 10, 90, 40);
    for (const std::vector<uint8_t>& wmf : {placeable.finish(), plain.finish()})
        for (const char* format : {"image/x-wmf", "application/x-wmf", "image/wmf",
                                   "application/x-openoffice-wmf;windows_formatname=\"Image WMF\""}) {
            SCOPED_TRACE(format);
            MemoryClipboard clipboard;
            clipboard.Put("text/plain", "not a picture");
            clipboard.Put(format, wmf);
            EXPECT_EQ(read_clipboard_wmf(clipboard), wmf);
            // An enhanced metafile it is not.
            EXPECT_FALSE(read_clipboard_metafile(clipboard));
        }
}

TEST(ClipboardWmf, DamagedOrMissingMetafilesAreNoMetafile)
{
    MemoryClipboard clipboard;
    // An empty clipboard gives nothing, and so do unparsable bytes under image/x-wmf next to an
    // enhanced metafile: the reader does not take one family's bytes for the other's.
    EXPECT_FALSE(read_clipboard_wmf(clipboard));
    clipboard.Put("image/x-wmf", "WMF? no");
    clipboard.Put("image/emf", small_emf());
    EXPECT_FALSE(read_clipboard_wmf(clipboard));
    qmtest::WmfWriter good(qmtest::WmfBox{0, 0, 100, 50, 1440});
    good.ellipse(0, 0, 100, 50);
    const std::vector<uint8_t> wmf = good.finish();
    clipboard.Put("image/wmf", wmf);
    EXPECT_EQ(read_clipboard_wmf(clipboard), wmf);
}

TEST(ClipboardRtf, OnlyTextThatIsRtfCounts)
{
    struct Case {
        const char* format;
        std::string bytes;
        bool taken;
    };
    // Leading spaces and a line break before the opening brace are accepted. The text/richtext
    // case is built with an explicit length of 14, so its NUL and trailing bytes really reach the
    // clipboard. A text/html offer is refused even when it holds RTF.
    const Case cases[] = {
        {"text/rtf", "{\\rtf1\\ansi hello}", true},
        {"application/rtf", "  \r\n{\\rtf1 x}", true},
        {"text/richtext", std::string("{\\rtf1 y}\0junk", 14), true},
        {"text/rtf", "hello", false},
        {"text/rtf", "", false},
        {"text/html", "{\\rtf1 z}", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        MemoryClipboard clipboard;
        clipboard.Put(c.format, c.bytes);
        auto rtf = read_clipboard_rtf(clipboard);
        EXPECT_EQ(bool(rtf), c.taken);
        if (rtf) {
            // Whatever is taken must contain no NUL byte, even when the offer had one after the
            // RTF.
            EXPECT_EQ(rtf->find('\0'), std::string::npos);
        }
    }
}

TEST(ClipboardImage, PngAndBmpAreDecodedWithinTheirBounds)
{
    MemoryClipboard png;
    // A 30 x 20 red PNG must decode to the same size with red pixels; the BMP round below checks
    // only the size.
    png.Put("image/png", encoded(red_image(30, 20), wxBITMAP_TYPE_PNG));
    auto image = read_clipboard_image(png);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->GetWidth(), 30);
    EXPECT_EQ(image->GetHeight(), 20);
    EXPECT_EQ(image->GetRed(5, 5), 255);

    MemoryClipboard bmp;
    bmp.Put("image/bmp", encoded(red_image(7, 3), wxBITMAP_TYPE_BMP));
    image = read_clipboard_image(bmp);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->GetSize(), wxSize(7, 3));
}

TEST(ClipboardImage, HugeOrBrokenPicturesAreRefusedBeforeDecoding)
{
    // A PNG whose header claims 20000 x 20000 pixels: refused from the header alone.
    std::vector<uint8_t> huge = encoded(red_image(4, 4), wxBITMAP_TYPE_PNG);
    // A PNG starts with an 8-byte signature and then the IHDR chunk's length and type, so width
    // and height are the big-endian words at bytes 16..19 and 20..23; 0x00004e20 is 20000 for
    // each.
    huge[16] = 0, huge[17] = 0, huge[18] = 0x4e, huge[19] = 0x20;
    huge[20] = 0, huge[21] = 0, huge[22] = 0x4e, huge[23] = 0x20;
    // Cutting the 40 x 40 PNG to 60 bytes leaves a valid start with its image data missing.
    std::vector<uint8_t> cut = encoded(red_image(40, 40), wxBITMAP_TYPE_PNG);
    cut.resize(60);
    // The third offer is only a BMP's two signature letters under a PNG name; all three must be
    // refused.
    for (const auto& bytes : {huge, cut, std::vector<uint8_t>{'B', 'M'}}) {
        MemoryClipboard clipboard;
        clipboard.Put("image/png", bytes);
        EXPECT_FALSE(read_clipboard_image(clipboard));
    }
}

TEST(ClipboardText, EncodingsAndBounds)
{
    struct Case {
        const char* format;
        std::string bytes;
        const wchar_t* text; // null: none
    };
    // UTF8_STRING text is cut at its NUL, giving "ab". Bytes that are not valid UTF-8 are read as
    // Latin-1 under both STRING and text/plain. Empty text and text one byte over
    // kMaxClipboardTextBytes give nothing, and text/html is not taken as text.
    const Case cases[] = {
        {"text/plain;charset=utf-8", "x \xc2\xb2 + 1", L"x \u00b2 + 1"},
        {"UTF8_STRING", std::string("ab\0cd", 5), L"ab"},
        {"STRING", "caf\xe9", L"caf\u00e9"},
        {"text/plain", "caf\xe9", L"caf\u00e9"}, // not UTF-8: taken as Latin-1
        {"text/plain", "", nullptr},
        {"text/plain", std::string(kMaxClipboardTextBytes + 1, 'a'), nullptr},
        {"text/html", "<b>x</b>", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        MemoryClipboard clipboard;
        clipboard.Put(c.format, c.bytes);
        auto text = read_clipboard_text(clipboard);
        // ASSERT keeps a missing text from being compared, and fails the round if the presence is
        // wrong.
        ASSERT_EQ(bool(text), c.text != nullptr);
        if (text) {
            EXPECT_EQ(*text, wxString(c.text));
        }
    }
}

TEST(ClipboardText, UnicodeTargetsArePreferredToLatin1)
{
    MemoryClipboard clipboard;
    // STRING is offered before UTF8_STRING, so the Unicode target is preferred by kind, not by the
    // order of the offers.
    clipboard.Put("STRING", "latin");
    clipboard.Put("UTF8_STRING", "utf8");
    EXPECT_EQ(read_clipboard_text(clipboard), wxString("utf8"));
}

TEST(ClipboardReplacement, PutsAClipboardInPlaceOfTheSystemOneForItsLifetime)
{
    // Replacements nest: each one installs its clipboard while it lives and restores the one that
    // was current before it. Only when the outermost replacement ends is the system clipboard
    // back.
    MemoryClipboard outer, inner;
    EXPECT_TRUE(IsSystemClipboard());
    {
        ClipboardReplacement first(outer);
        EXPECT_EQ(&GetClipboard(), &outer);
        {
            ClipboardReplacement second(inner);
            EXPECT_EQ(&GetClipboard(), &inner);
        }
        EXPECT_EQ(&GetClipboard(), &outer);
        EXPECT_FALSE(IsSystemClipboard());
    }
    EXPECT_TRUE(IsSystemClipboard());
}
