// Compressed pictures from outside: their size is read from the header and checked before
// any decoder sees them, so a small file that names a picture of gigabytes is refused at
// once wherever it is drawn (metafiles, rich text, headers).
#include "platform/emf/emf_bitmap.h"
#include "platform/graphics/picture_header.h"
#include "platform/richtext/picture_decoder.h"

#include "test_environment.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace gfx;

namespace {

using Bytes = std::vector<uint8_t>;

Bytes red_jpeg()
{
    const std::string file = qmtest::read_file(qmtest::source_dir() / "tests/platform/data/images/red_8x8.jpg");
    return Bytes(file.begin(), file.end());
}

void put_be16(Bytes& b, size_t at, uint16_t v)
{
    b[at] = uint8_t(v >> 8);
    b[at + 1] = uint8_t(v);
}

void put_le16(Bytes& b, size_t at, uint16_t v)
{
    b[at] = uint8_t(v);
    b[at + 1] = uint8_t(v >> 8);
}

// The 8 x 8 JPEG with its frame header (marker `frame`) claiming width x height.
Bytes jpeg_claiming(uint16_t width, uint16_t height, uint8_t frame = 0xC0)
{
    Bytes b = red_jpeg();
    for (size_t i = 2; i + 9 <= b.size(); ++i)
        if (b[i] == 0xFF && b[i + 1] == 0xC0) {
            b[i + 1] = frame;
            put_be16(b, i + 5, height);
            put_be16(b, i + 7, width);
            break;
        }
    return b;
}

// The same whose first scan holds one component only (the others would follow in scans
// of their own).
Bytes jpeg_in_separate_scans(uint16_t width, uint16_t height)
{
    Bytes b = jpeg_claiming(width, height);
    for (size_t i = 2; i + 4 < b.size(); ++i)
        if (b[i] == 0xFF && b[i + 1] == 0xDA) {
            b[i + 4] = 1;
            break;
        }
    return b;
}

// A 1 x 1 GIF: screen, a two-colour table, one image and its LZW data.
Bytes tiny_gif()
{
    return {'G', 'I',  'F', '8', '9', 'a', 1, 0, 1, 0, 0x80, 0, 0, 0xFF, 0xFF, 0xFF, 0,   0,
            0,   0x2C, 0,   0,   0,   0,   1, 0, 1, 0, 0,    2, 2, 0x44, 0x01, 0,    0x3B};
}

Bytes gif_screen(uint16_t width, uint16_t height)
{
    Bytes b = tiny_gif();
    put_le16(b, 6, width);
    put_le16(b, 8, height);
    return b;
}

Bytes gif_image(uint16_t width, uint16_t height)
{
    Bytes b = tiny_gif();
    put_le16(b, 24, width);
    put_le16(b, 26, height);
    return b;
}

Bytes png_claiming(uint32_t width, uint32_t height)
{
    Bytes b = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    for (uint32_t v : {width, height})
        for (int shift = 24; shift >= 0; shift -= 8)
            b.push_back(uint8_t(v >> shift));
    b.insert(b.end(), {8, 6, 0, 0, 0, 0, 0, 0, 0});
    return b;
}

Bytes first_bytes(Bytes bytes, size_t n)
{
    bytes.resize(n);
    return bytes;
}

struct HeaderCase {
    const char* name;
    Bytes bytes;
    PictureFormat format;
    uint32_t width, height;
    bool decodable;
};

void PrintTo(const HeaderCase& c, std::ostream* os)
{
    *os << c.name;
}

class PictureHeaderSize : public ::testing::TestWithParam<HeaderCase> {};

TEST_P(PictureHeaderSize, ComesFromTheHeaderAlone)
{
    const HeaderCase& c = GetParam();
    const PictureHeader header = read_picture_header(c.bytes.data(), c.bytes.size());
    EXPECT_EQ(header.format, c.format);
    EXPECT_EQ(header.width, c.width);
    EXPECT_EQ(header.height, c.height);
    EXPECT_EQ(header.decodable(), c.decodable);
    // Refused pictures never reach a decoder.
    if (!c.decodable) {
        EXPECT_EQ(decode_compressed_image(c.bytes.data(), c.bytes.size()), nullptr);
    }
}

const HeaderCase header_cases[] = {
    {"Jpeg", red_jpeg(), PictureFormat::Jpeg, 8, 8, true},
    {"JpegClaimingGigapixels", jpeg_claiming(65500, 65500), PictureFormat::Jpeg, 65500, 65500, false},
    {"ProgressiveJpegClaimingGigapixels", jpeg_claiming(65500, 65500, 0xC2), PictureFormat::Jpeg, 65500, 65500, false},
    {"JpegAtTheCap", jpeg_claiming(4096, 4096), PictureFormat::Jpeg, 4096, 4096, true},
    // A JPEG past the cap is read at a fraction of its size, down to an eighth of each side.
    {"JpegPastTheCap", jpeg_claiming(4096, 4097), PictureFormat::Jpeg, 4096, 4097, true},
    {"JpegAnEighthOfWhichFillsTheCap", jpeg_claiming(32768, 32768), PictureFormat::Jpeg, 32768, 32768, true},
    {"JpegPastWhatAnEighthBringsDown", jpeg_claiming(32768, 32769), PictureFormat::Jpeg, 32768, 32769, false},
    // A progressive picture is held whole by its decoder whatever size is asked for.
    {"ProgressiveJpegPastTheCap", jpeg_claiming(4096, 4097, 0xC2), PictureFormat::Jpeg, 4096, 4097, false},
    {"JpegInSeparateScansPastTheCap", jpeg_in_separate_scans(4096, 4097), PictureFormat::Jpeg, 4096, 4097, false},
    {"ProgressiveJpegAtTheCap", jpeg_claiming(4096, 4096, 0xC2), PictureFormat::Jpeg, 4096, 4096, true},
    {"JpegWithoutAFrameHeader", first_bytes(red_jpeg(), 0x9E), PictureFormat::Jpeg, 0, 0, false},
    {"JpegOfZeroHeight", jpeg_claiming(8, 0), PictureFormat::Jpeg, 8, 0, false},
    {"Gif", tiny_gif(), PictureFormat::Gif, 1, 1, true},
    {"GifScreenOfGigapixels", gif_screen(65500, 65500), PictureFormat::Gif, 65500, 65500, false},
    {"GifImageLargerThanItsScreen", gif_image(65500, 65500), PictureFormat::Gif, 65500, 65500, false},
    {"GifCutOffInItsScreen", first_bytes(tiny_gif(), 8), PictureFormat::Gif, 0, 0, false},
    {"PngClaimingGigapixels", png_claiming(65500, 65500), PictureFormat::Png, 65500, 65500, false},
    {"NotAPicture", Bytes{'n', 'o', 't', ' ', 'a', ' ', 'p', 'i', 'c', 't', 'u', 'r', 'e'}, PictureFormat::None, 0, 0,
     false},
};

INSTANTIATE_TEST_SUITE_P(Pictures, PictureHeaderSize, ::testing::ValuesIn(header_cases),
                         [](const ::testing::TestParamInfo<HeaderCase>& info) { return info.param.name; });

TEST(CompressedPictures, SmallOnesDecodeAtTheirOwnSize)
{
    for (const Bytes& bytes : {red_jpeg(), tiny_gif()}) {
        const std::unique_ptr<Bitmap> bitmap = decode_compressed_image(bytes.data(), bytes.size());
        ASSERT_NE(bitmap, nullptr);
        EXPECT_EQ(bitmap->GetWidth(), bytes == tiny_gif() ? 1 : 8);
    }
}

// A photograph of more pixels than the cap is drawn scaled down to the cap, as before the
// header check; its decoder reads it at a fraction of its size.
TEST(CompressedPictures, AJpegPastTheCapIsScaledDown)
{
    const std::filesystem::path dir = qmtest::make_temp_dir("large-jpeg");
    const std::filesystem::path file = dir / "photo.jpg";
    const qmtest::RunResult made = qmtest::run_program(
        {"convert", "-size", "6000x4000", "gradient:red-blue", "-quality", "70", file.string()});
    if (made.status != 0 || !std::filesystem::exists(file))
        GTEST_SKIP() << "ImageMagick's convert is needed to make the photograph";
    const std::string bytes = qmtest::read_file(file);
    const std::unique_ptr<Bitmap> bitmap = decode_compressed_image(reinterpret_cast<const uint8_t*>(bytes.data()),
                                                                   bytes.size());
    ASSERT_NE(bitmap, nullptr);
    EXPECT_LE(int64_t(bitmap->GetWidth()) * bitmap->GetHeight(), kMaxDecodedPicturePixels);
    EXPECT_GT(int64_t(bitmap->GetWidth()) * bitmap->GetHeight(), kMaxDecodedPicturePixels / 2);
    EXPECT_NEAR(double(bitmap->GetWidth()) / bitmap->GetHeight(), 1.5, 0.01);
}

// Rich text (and so a test's headers) draws its pictures through the same decoder: a
// JPEG naming gigapixels leaves its place empty.
TEST(CompressedPictures, RichTextPicturesAreCheckedToo)
{
    richtext::Picture picture;
    picture.kind = richtext::Picture::Kind::Jpeg;
    picture.data = red_jpeg();
    EXPECT_NE(richtext::decode_picture(picture), nullptr);
    picture.data = jpeg_claiming(65500, 65500);
    EXPECT_EQ(richtext::decode_picture(picture), nullptr);
}

} // namespace
