/*
 * Writes small zip files with wxZipOutputStream and reads them back through
 * qmutil::for_each_archive_entry and read_font_archive, checking entry order, folders, damaged
 * files and files that are no archive, and the names the font reader gives. write_zip builds each
 * file from a list of name and bytes pairs; read_all collects what the walk hands over, together
 * with whether the file opened at all.
 */
#include "util/data_archive.h"

#include "test_environment.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>
#include <wx/wfstream.h>
#include <wx/zipstrm.h>

namespace fs = std::filesystem;

namespace {

using Entries = std::vector<std::pair<std::string, std::string>>;

// A zip archive of the given entries in order, stored uncompressed as our data archives
// are; a name ending in '/' is a folder.
void write_zip(const fs::path& path, const Entries& entries)
{
    wxFFileOutputStream file(path.string(), "wb");
    // ASSERT_TRUE in a void helper returns from write_zip only; the calling test goes on and fails
    // on what it then reads.
    ASSERT_TRUE(file.IsOk());
    // Compression level 0 stores entries as they are, so their bytes appear unchanged in the file
    // and the damaged-header test can find a signature by searching.
    wxZipOutputStream zip(file, 0);
    for (const auto& [name, bytes] : entries) {
        if (name.back() == '/') {
            zip.PutNextDirEntry(name);
            continue;
        }
        zip.PutNextEntry(name);
        zip.Write(bytes.data(), bytes.size());
    }
    zip.Close();
}

Entries read_all(const fs::path& path, bool& opened)
{
    Entries seen;
    opened = qmutil::for_each_archive_entry(
        path.string(), [&seen](const wxString& name, std::vector<unsigned char>& bytes) {
            seen.emplace_back(name.ToStdString(), std::string(bytes.begin(), bytes.end()));
        });
    return seen;
}

} // namespace

TEST(DataArchive, EntriesComeWholeInArchiveOrderWithoutFolders)
{
    const fs::path dir = qmtest::make_temp_dir("archive");
    const std::string big(200000, 'x');
    // z.png is written first though its name sorts last, so the order seen can only be the
    // archive's; the folder entry must be left out, the 200000-byte entry come whole and the empty
    // entry still be handed over.
    write_zip(dir / "a.dat", {{"z.png", "last name first"}, {"icons/", ""}, {"icons/a.png", big}, {"empty", ""}});
    bool opened = false;
    const Entries seen = read_all(dir / "a.dat", opened);
    EXPECT_TRUE(opened);
    const Entries expected = {{"z.png", "last name first"}, {"icons/a.png", big}, {"empty", ""}};
    EXPECT_EQ(seen, expected);
}

TEST(DataArchive, ADamagedEntryEndsTheWalkAfterTheEntriesBeforeIt)
{
    const fs::path dir = qmtest::make_temp_dir("archive");
    write_zip(dir / "a.dat", {{"first", "intact"}, {"second", "its header is damaged"}, {"third", "never seen"}});
    // The second entry's local header loses its signature; the directory at the end stays.
    std::string whole = qmtest::read_file(dir / "a.dat");
    // Searching from offset 1 skips the first entry's local header at offset 0, so the match is
    // the second entry's header.
    const std::size_t second = whole.find("PK\x03\x04", 1);
    ASSERT_NE(second, std::string::npos);
    // Overwriting "PK" with "XX" breaks only that header; the directory at the end still lists all
    // three entries, so the archive opens.
    whole.replace(second, 2, "XX");
    qmtest::write_file(dir / "a.dat", whole);
    bool opened = false;
    const Entries seen = read_all(dir / "a.dat", opened);
    EXPECT_TRUE(opened);
    const Entries expected = {{"first", "intact"}};
    EXPECT_EQ(seen, expected);

    // Cut short, the archive has no directory at its end: it is no archive at all.
    qmtest::write_file(dir / "a.dat", whole.substr(0, whole.size() / 2));
    // Half the file has no directory, so for_each_archive_entry answers false and hands over
    // nothing.
    EXPECT_TRUE(read_all(dir / "a.dat", opened).empty());
    EXPECT_FALSE(opened);
}

TEST(DataArchive, WhatIsNoArchiveIsRefusedAndAnEmptyArchiveIsNot)
{
    const fs::path dir = qmtest::make_temp_dir("archive");
    qmtest::write_file(dir / "text.dat", "this is not an archive");
    qmtest::write_file(dir / "zero.dat", "");
    // An archive with no entries opens: it is an archive with nothing in it.
    write_zip(dir / "none.dat", {});
    struct Case {
        const char* file;
        bool opened;
    };
    for (const Case& c :
         {Case{"missing.dat", false}, Case{"text.dat", false}, Case{"zero.dat", false}, Case{"none.dat", true}}) {
        // opened starts as the opposite of the expected answer, so the check proves read_all wrote
        // it.
        bool opened = !c.opened;
        EXPECT_TRUE(read_all(dir / c.file, opened).empty()) << c.file;
        EXPECT_EQ(opened, c.opened) << c.file;
    }
}

TEST(DataArchive, FontArchiveGivesEachFontEntryByTexName)
{
    const fs::path dir = qmtest::make_temp_dir("archive");
    // Only names ending in ".FONT" in capitals become fonts: "lower.font" and "readme.txt" are
    // dropped, and "sub/cmmi10.FONT" is named "cmmi10", without its folder.
    write_zip(dir / "fonts.dat", {{"cmr10.FONT", "font-bytes-1"},
                                  {"sub/cmmi10.FONT", "font-bytes-2"},
                                  {"lower.font", "dropped"},
                                  {"readme.txt", "dropped"}});
    std::vector<std::pair<std::string, std::string>> fonts;
    const bool opened = qmutil::read_font_archive(
        (dir / "fonts.dat").string(), [&fonts](const wxString& name, qmutil::FontBytes bytes) {
            ASSERT_NE(bytes, nullptr);
            fonts.emplace_back(name.ToStdString(), std::string(bytes->begin(), bytes->end()));
        });
    EXPECT_TRUE(opened);
    const Entries expected = {{"cmr10", "font-bytes-1"}, {"cmmi10", "font-bytes-2"}};
    EXPECT_EQ(fonts, expected);
    // A missing file answers false and never calls the callback.
    EXPECT_FALSE(qmutil::read_font_archive((dir / "missing.dat").string(), [](const wxString&, qmutil::FontBytes) {
        ADD_FAILURE() << "no font in a missing file";
    }));
}

TEST(DataArchive, BaseNameDropsFoldersAndExtension)
{
    // Both '/' and '\\' separate folders, only the last extension goes ("c.d.e" gives "c.d"), and
    // a dot in a folder name is no extension.
    const std::pair<const char*, const char*> cases[] = {
        {"icons/zoom-in.png", "zoom-in"}, {"cmr10.FONT", "cmr10"}, {"a\\b\\c.d.e", "c.d"}, {"plain", "plain"},
        {"dir.x/noext", "noext"},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(qmutil::archive_entry_base_name(in), wxString(out)) << in;
}
