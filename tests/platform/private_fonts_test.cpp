// The private collection's Type 1 fonts: names read from the clear-text header stand in
// for the face until a lookup needs it, and must agree with what FreeType makes of it.
#include "platform/graphics/font.h"
#include "platform/graphics/font_face.h"
#include "platform/graphics/type1_header.h"
#include "test_environment.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using namespace gfx;
namespace fs = std::filesystem;

namespace {

// Root of the TeX Live AMS Type 1 fonts; every test that needs real fonts skips when the directory
// or a file under it is absent.
const fs::path kAmsFonts = "/usr/share/texlive/texmf-dist/fonts/type1/public/amsfonts";

using Bytes = std::vector<uint8_t>;

// Copies the characters as bytes with no terminator, so a header cut inside a string really ends
// there.
Bytes bytes_of(const std::string& text)
{
    return Bytes(text.begin(), text.end());
}

// A PFB whose first segment is the given clear text (and nothing after it).
Bytes pfb(const std::string& text, size_t declared_extra = 0)
{
    // declared_extra makes the segment claim more bytes than follow; for example, 40 bytes of text
    // with an extra of 100 declare 140, which a reader must refuse.
    const size_t length = text.size() + declared_extra;
    // PFB segment header: marker 0x80, type 1 for clear text, then the length as 32-bit
    // little-endian; 140 becomes 0x8C 0x00 0x00 0x00.
    Bytes out = {0x80, 0x01, uint8_t(length), uint8_t(length >> 8), uint8_t(length >> 16), uint8_t(length >> 24)};
    out.insert(out.end(), text.begin(), text.end());
    return out;
}

// Returns shared, const bytes so that a collection can keep the very buffer alive; a file that
// cannot be opened gives an empty vector.
std::shared_ptr<const Bytes> read_file(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::make_shared<const Bytes>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

} // namespace

// Each case is a clear-text header with either the names and style expected, or nullopt where the
// reader must give up and leave the face to FreeType.
TEST(Type1Header, NamesAndStyleFromTheClearText)
{
    // The PFA header line most cases start with; the "no Type 1 header" case leaves it out to show
    // that the names alone are not enough.
    const std::string head = "%!PS-AdobeFont-1.0: X 1.0\n";
    struct Case {
        const char* label;
        Bytes font;
        std::optional<Type1Names> expected;
    } cases[] = {
        {"italic by angle",
         bytes_of(head +
                  "/FontName /CMTI10 def\n/FontInfo 9 dict dup begin\n /FamilyName (Computer Modern) readonly def\n"
                  " /Weight (Medium) readonly def\n /ItalicAngle -14.04 def\nend readonly def\ncurrentfile eexec\n"),
         Type1Names{"CMTI10", "Computer Modern", FontStyleItalic}},
        {"bold weight", bytes_of(head + "/FontName /B def /FamilyName (Fam) def /Weight (Bold) def /ItalicAngle 0 def"),
         Type1Names{"B", "Fam", FontStyleBold}},
        {"black and slanted",
         bytes_of(head + "/FontName /K def /FamilyName (Fam) def /Weight (Black) def /ItalicAngle -9.5 def"),
         Type1Names{"K", "Fam", FontStyleBoldItalic}},
        {"only Bold and Black are bold",
         bytes_of(head + "/FontName /S def /FamilyName (Fam) def /Weight (Semibold) def"),
         Type1Names{"S", "Fam", FontStyleRegular}},
        {"an angle lost in 16.16 rounding", bytes_of(head + "/FontName /T def /ItalicAngle 0.000001 def"),
         Type1Names{"T", "T", FontStyleRegular}},
        {"no family: the font name", bytes_of(head + "/FontName /Lonely def"), Type1Names{"Lonely", "Lonely", 0}},
        {"comments and escaped parentheses skipped",
         bytes_of(head + "% /FontName /Wrong\n/Notice (a \\050b\\051 (c) d) readonly def\n/FontName /Right def\n"
                         "/FamilyName (Fam) def"),
         Type1Names{"Right", "Fam", 0}},
        {"nothing after eexec counts", bytes_of(head + "/FontName /A def currentfile eexec /FamilyName (Late) def"),
         Type1Names{"A", "A", 0}},
        {"the other PFA header", bytes_of("%!FontType1-1.0: Q\n/FontName /Q def"), Type1Names{"Q", "Q", 0}},
        {"PFB segment", pfb(head + "/FontName /P def /FamilyName (Fam) def"), Type1Names{"P", "Fam", 0}},
        {"escapes in a needed name are left to FreeType", bytes_of(head + "/FontName /E def /FamilyName (F\\050x) def"),
         std::nullopt},
        {"an empty family is left to FreeType", bytes_of(head + "/FontName /E def /FamilyName () def"), std::nullopt},
        {"a font name that is no name", bytes_of(head + "/FontName (E) def"), std::nullopt},
        {"no font name", bytes_of(head + "/FamilyName (Fam) def"), std::nullopt},
        {"no Type 1 header", bytes_of("/FontName /X def /FamilyName (Fam) def"), std::nullopt},
        {"PFB segment longer than the file", pfb(head + "/FontName /P def", 100), std::nullopt},
        {"cut inside a string", bytes_of(head + "/FontName /C def /FamilyName (Fam"), std::nullopt},
    };
    // Presence is asserted first, so a case that wrongly yields or lacks names stops the test
    // before its fields are dereferenced.
    for (const Case& c : cases) {
        const std::optional<Type1Names> names = read_type1_names(c.font.data(), c.font.size());
        ASSERT_EQ(names.has_value(), c.expected.has_value()) << c.label;
        if (!names)
            continue;
        EXPECT_EQ(names->font_name, c.expected->font_name) << c.label;
        EXPECT_EQ(names->family_name, c.expected->family_name) << c.label;
        EXPECT_EQ(names->style, c.expected->style) << c.label;
    }
    // Null data with a nonzero size must give no names rather than being read.
    EXPECT_FALSE(read_type1_names(nullptr, 10));
}

// A lookup trusts the header's names to skip faces it does not open: they must be the
// names FreeType gives the opened face, for every Type 1 font the program ships.
TEST(Type1Header, AgreesWithFreeTypeOnTheTexFonts)
{
    // Skipped, not failed, where the TeX fonts are not installed.
    if (!fs::exists(kAmsFonts))
        GTEST_SKIP() << "texlive-base Type 1 fonts not installed";
    int fonts = 0;
    // Only .pfb files are compared; the count checked at the end keeps an empty directory from
    // passing without comparing anything.
    for (const auto& entry : fs::recursive_directory_iterator(kAmsFonts)) {
        if (entry.path().extension() != ".pfb")
            continue;
        ++fonts;
        const auto bytes = read_file(entry.path());
        const std::optional<Type1Names> names = read_type1_names(bytes->data(), bytes->size());
        // The header reader and FreeType read the same shared bytes, so any disagreement lies in
        // the parsing alone.
        const std::shared_ptr<FontFace> face = FontFace::load(bytes);
        ASSERT_TRUE(face) << entry.path();
        ASSERT_TRUE(names) << entry.path();
        EXPECT_EQ(names->family_name, face->family_name()) << entry.path();
        EXPECT_EQ(names->font_name, face->postscript_name()) << entry.path();
        EXPECT_EQ(names->style, face->style()) << entry.path();
    }
    EXPECT_GT(fonts, 0);
}

// Adds cmr10, cmbx10 and cmti10 under their file names; the three share one family in their
// headers, which is what the lookups below exercise.
class SharedType1Fonts : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!fs::exists(kAmsFonts / "cm/cmr10.pfb"))
            GTEST_SKIP() << "texlive-base Type 1 fonts not installed";
        // A failed ASSERT in SetUp ends the test before its body runs.
        for (const char* name : {"cmr10", "cmbx10", "cmti10"})
            ASSERT_EQ(fonts.AddMemoryFont(read_file(kAmsFonts / "cm" / (std::string(name) + ".pfb")), name),
                      Status::Ok);
    }
    PrivateFontCollection fonts;
};

// Computer Modern is listed once, after the first file that names it, although all three fonts
// carry it.
TEST_F(SharedType1Fonts, EveryNameFindsItsFace)
{
    // Listing the families opens nothing and gives the order of adding.
    EXPECT_EQ(fonts.GetFamilyNames(), (std::vector<std::string>{"cmr10", "Computer Modern", "cmbx10", "cmti10"}));
    struct Case {
        const char* family;
        int style;
        const char* postscript; // null: no face
    } cases[] = {
        {"CMR10", FontStyleRegular, "CMR10"},
        {"cmbx10", FontStyleRegular, "CMBX10"},
        {"computer modern", FontStyleRegular, "CMR10"},
        {"Computer Modern", FontStyleBold, "CMBX10"},
        {"Computer Modern", FontStyleItalic, "CMTI10"},
        {"Computer Modern", FontStyleBoldItalic, nullptr},
        {"cmr10", FontStyleBold, nullptr},
        {"cmsy10", FontStyleRegular, nullptr},
    };
    // Lookups ignore case ("CMR10", "computer modern") and pick by style within a family; there is
    // no bold italic face, and the name cmr10 answers only its regular style.
    for (const Case& c : cases) {
        const std::shared_ptr<const FontFace> face = fonts.find(c.family, c.style);
        if (!c.postscript) {
            EXPECT_EQ(face, nullptr) << c.family << " " << c.style;
            continue;
        }
        ASSERT_NE(face, nullptr) << c.family << " " << c.style;
        EXPECT_EQ(face->postscript_name(), c.postscript) << c.family;
        // Each of these Type 1 faces has an em of 1000 units.
        EXPECT_EQ(face->em_height(), 1000) << c.family;
    }
    // A face opened once is the one every later lookup answers.
    EXPECT_EQ(fonts.find("cmbx10", FontStyleRegular), fonts.find("Computer Modern", FontStyleBold));
}

// The weak pointer watches the buffer after the test gives up its own reference, so it stays alive
// only while the collection holds it; opening the face for IsAvailable must not drop it either.
TEST_F(SharedType1Fonts, BytesAreSharedNotCopied)
{
    auto bytes = read_file(kAmsFonts / "cm/cmmi10.pfb");
    const std::weak_ptr<const Bytes> watch = bytes;
    ASSERT_EQ(fonts.AddMemoryFont(std::move(bytes), "cmmi10"), Status::Ok);
    EXPECT_FALSE(watch.expired());
    const FontFamily family("cmmi10", &fonts);
    ASSERT_TRUE(family.IsAvailable());
    EXPECT_FALSE(watch.expired());
}

// A font whose header reads well but whose body is cut off is taken, then found missing;
// the faces added after it are still found.
TEST_F(SharedType1Fonts, DamagedBodyIsFoundMissing)
{
    // The clear-text segment's length from bytes 2 to 4 (little-endian; the top byte is taken as
    // zero), plus the 6-byte segment header: a length of 0x1234 puts the end at 6 + 4660.
    const auto whole = read_file(kAmsFonts / "cm/cmsy10.pfb");
    const size_t header = 6 + (size_t((*whole)[2]) | (size_t((*whole)[3]) << 8) | (size_t((*whole)[4]) << 16));
    // Keeps 40 bytes past the clear text, so the header still reads while the encrypted body is
    // cut; the assertion makes sure something is really cut.
    ASSERT_LT(header + 40, whole->size());
    auto cut = std::make_shared<const Bytes>(whole->begin(), whole->begin() + long(header + 40));
    PrivateFontCollection damaged;
    ASSERT_EQ(damaged.AddMemoryFont(cut, "cmsy10"), Status::Ok);
    ASSERT_EQ(damaged.AddMemoryFont(read_file(kAmsFonts / "cm/cmr10.pfb"), "cmr10"), Status::Ok);
    // Accepted when added from its header, the font fails once a lookup opens it, and then counts
    // as missing.
    EXPECT_FALSE(FontFamily("cmsy10", &damaged).IsAvailable());
    // The family and style from the damaged font's header are not answered by any face, while
    // cmr10, added after it, still is.
    EXPECT_FALSE(FontFamily("Computer Modern", &damaged).IsStyleAvailable(FontStyleItalic));
    EXPECT_TRUE(FontFamily("cmr10", &damaged).IsAvailable());
    EXPECT_EQ(damaged.find("cmsy10", FontStyleRegular), nullptr);
    // A null pointer and empty bytes are invalid parameters; bytes that are present but are no
    // font get NotTrueTypeFont.
    EXPECT_EQ(damaged.AddMemoryFont(std::shared_ptr<const Bytes>(), "none"), Status::InvalidParameter);
    EXPECT_EQ(damaged.AddMemoryFont(std::make_shared<const Bytes>(), "none"), Status::InvalidParameter);
    EXPECT_EQ(damaged.AddMemoryFont(std::make_shared<const Bytes>(bytes_of("no font")), "junk"),
              Status::NotTrueTypeFont);
}

// A font file is read whole; what is no readable font file is refused with a status.
TEST(PrivateFontFiles, AddFontFileReadsTheWholeFileOrRefuses)
{
    if (!fs::exists(kAmsFonts / "cm/cmr10.pfb"))
        GTEST_SKIP() << "texlive-base Type 1 fonts not installed";
    // Holds an empty file; the missing file and the directory itself are refused as not found.
    const fs::path dir = qmtest::make_temp_dir("font-files");
    qmtest::write_file(dir / "empty.pfb", "");
    PrivateFontCollection fonts;
    ASSERT_EQ(fonts.AddFontFile((kAmsFonts / "cm/cmr10.pfb").string(), "cmr10"), Status::Ok);
    const auto face = fonts.find("cmr10", FontStyleRegular);
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->postscript_name(), "CMR10");
    // The family count is taken before the refused files, so none of them may add a family.
    const int families = fonts.GetFamilyCount();
    EXPECT_EQ(fonts.AddFontFile((dir / "missing.pfb").string(), "x"), Status::FileNotFound);
    EXPECT_EQ(fonts.AddFontFile(dir.string(), "x"), Status::FileNotFound);
    EXPECT_EQ(fonts.AddFontFile((dir / "empty.pfb").string(), "x"), Status::InvalidParameter);
    EXPECT_EQ(fonts.GetFamilyCount(), families);
}
