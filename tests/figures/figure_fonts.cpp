/*
 * Loads the program's fonts from fonts.dat once per process and hands them to both the typesetter
 * and the SVG drawing on every call. The file is read as a zip. Each entry whose name ends in
 * ".FONT" is added to a private collection under its name without that suffix. The result is null
 * when the file is missing or gives no font family, so callers can skip.
 */
#include "figure_fonts.h"

#include "platform/graphics/font.h"
#include "svg/gdiplus_renderer.h"
#include "tex/fonts/dvi_font.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>
#include <wx/wfstream.h>
#include <wx/zipstrm.h>

namespace figtest {

const gfx::PrivateFontCollection* label_fonts()
{
    // The static initialiser runs once, so later calls only pass the same collection, or null, to
    // both users again.
    static std::unique_ptr<gfx::PrivateFontCollection> fonts = [] {
        const std::string path = std::string(QM_DATA_DIR) + "/fonts.dat";
        if (!std::filesystem::exists(path))
            return std::unique_ptr<gfx::PrivateFontCollection>();
        auto collection = std::make_unique<gfx::PrivateFontCollection>();
        wxFFileInputStream file(path);
        wxZipInputStream zip(file);
        std::unique_ptr<wxZipEntry> entry;
        while (entry.reset(zip.GetNextEntry()), entry) {
            const std::string name = entry->GetName().ToStdString();
            // Entries shorter than five characters or without the suffix are skipped, so other
            // files in the archive are never added.
            if (name.size() < 5 || name.compare(name.size() - 5, 5, ".FONT") != 0)
                continue;
            std::vector<char> bytes;
            char buffer[65536];
            // Reads the entry in 64 KiB pieces until a read returns nothing, appending each piece,
            // so a font of any size is kept whole.
            while (zip.Read(buffer, sizeof buffer).LastRead() > 0)
                bytes.insert(bytes.end(), buffer, buffer + zip.LastRead());
            collection->AddMemoryFont(bytes.data(), bytes.size(), name.substr(0, name.size() - 5));
        }
        // A collection that took no family is dropped, so the result is null for an archive of no
        // usable fonts.
        return collection->GetFamilyCount() > 0 ? std::move(collection) : nullptr;
    }();
    set_font_collection(fonts.get());
    SVG::set_svg_font_collection(fonts.get());
    return fonts.get();
}

} // namespace figtest
