// The program's "fonts.dat" loaded into a private collection: every ".FONT" entry is a
// face reachable by its TeX name, with the metrics the TeX fonts have.
#include "platform/graphics/font.h"
#include "platform/graphics/graphics.h"
#include "platform/graphics/image_canvas.h"

#include <gtest/gtest.h>
#include <wx/wfstream.h>
#include <wx/zipstrm.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

using namespace gfx;

namespace {

struct Loaded {
    int entries = 0;
    std::vector<std::string> refused;
};

Loaded load_fonts_dat(const std::string& path, PrivateFontCollection& fonts)
{
    Loaded result;
    wxFFileInputStream file(path);
    wxZipInputStream zip(file);
    std::unique_ptr<wxZipEntry> entry;
    while (entry.reset(zip.GetNextEntry()), entry) {
        std::string name = entry->GetName().ToStdString();
        if (entry->IsDir() || name.size() < 5 || name.compare(name.size() - 5, 5, ".FONT") != 0)
            continue;
        std::vector<char> bytes;
        char buffer[65536];
        while (zip.Read(buffer, sizeof buffer).LastRead() > 0)
            bytes.insert(bytes.end(), buffer, buffer + zip.LastRead());
        ++result.entries;
        std::string tex_name = std::filesystem::path(name).stem().string();
        if (fonts.AddMemoryFont(bytes.data(), bytes.size(), tex_name) != Status::Ok)
            result.refused.push_back(tex_name);
    }
    return result;
}

} // namespace

TEST(FontsDat, EveryEntryIsReachableByItsTexName)
{
    const std::string path = std::string(QM_DATA_DIR) + "/fonts.dat";
    if (!std::filesystem::exists(path))
        GTEST_SKIP() << "no fonts.dat in " << QM_DATA_DIR;
    PrivateFontCollection fonts;
    Loaded loaded = load_fonts_dat(path, fonts);
    ASSERT_GT(loaded.entries, 0);
    EXPECT_TRUE(loaded.refused.empty()) << loaded.refused.front();

    // The fonts the DVI renderer and the figure labels ask for.
    struct Case {
        const char* name;
        char16_t code;
        double tfm_width; // at 10 pt design size, from the TFM files
    } cases[] = {
        {"cmr10", u'A', 7.50002},       {"cmmi10", u'A', 7.50002}, {"cmr9", u'A', 0}, {"cmmi9", u'x', 0},
        {"cmsy9", u'\u00A1', 0}, // the minus sign, code 0 moved to 161
        {"cmsy10", u'\u00A1', 7.77781},
    };
    ImageCanvas canvas(4, 4);
    canvas.graphics().SetPageUnit(Unit::Point);
    for (const Case& c : cases) {
        FontFamily family(c.name, &fonts);
        ASSERT_TRUE(family.IsAvailable()) << c.name;
        Font font(family, 10.0f);
        RectF box;
        std::u16string text(1, c.code);
        EXPECT_EQ(canvas.graphics().MeasureString(text, font, PointF(), StringFormat::GenericTypographic(), &box),
                  Status::Ok);
        EXPECT_GT(box.Width, 1.0) << c.name;
        // Type 1 advances are whole thousandths of the em (rounded or cut): within 0.01 pt.
        if (c.tfm_width > 0) {
            EXPECT_NEAR(box.Width, c.tfm_width, 0.0101) << c.name;
        }
    }
}
