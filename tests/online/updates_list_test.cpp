/*
 * Checks collect_offered_updates and UpdateEntry on XML parsed in memory, with no network. The
 * offers helper builds the input with a program version of 2.0.12, the script URL and a fixed list
 * of installed archives. Program entries under <qm> are compared with the program version.
 * Database entries under <db> are matched to installed archives by element name. Link and size
 * attributes fall back to defaults. Offers come back in document order, while the progress
 * callback reports positions.
 */
#include "quizmint/app/online/updates_list.h"
#include "util/xml_reader.h"

#include <gtest/gtest.h>
#include <wx/xml/xml.h>

namespace {

const wxString kScript = "https://server/downloads/quizmint/dbdownloader.asp?File=";

std::vector<UpdateEntry> offers(const std::string& xml, bool force = false,
                                std::vector<InstalledArchive> installed = {})
{
    const qmutil::XmlTree tree = qmutil::read_xml(xml);
    EXPECT_TRUE(tree.IsOk()) << tree.GetError();
    UpdatesListInput input;
    input.programVersion = VersionNumber("2.0.12");
    input.force = force;
    input.scriptUrl = kScript;
    // The lambda captures installed by value, so it stays valid after the helper's parameter is
    // gone.
    input.listDatabases = [installed] { return installed; };
    return collect_offered_updates(tree.GetRoot(), input);
}

std::string program_entry(const std::string& version, const std::string& status = "stable",
                          const std::string& link = "")
{
    return "<e version=\"" + version + "\" status=\"" + status + "\" link=\"" + link + "\"/>";
}

TEST(ProgramUpdates, OfferedWhenNewerAndStable)
{
    struct Case {
        std::string entries;
        bool force;
        std::string offeredVersion; // empty: nothing offered
    };
    const Case cases[] = {
        {program_entry("2.0.12"), false, ""},
        {program_entry("2.0.12"), true, "2.0.12"},
        {program_entry("2.0.13"), false, "2.0.13"},
        {program_entry("2.1.0"), false, "2.1.0"},
        {program_entry("3.0.0"), false, "3.0.0"},
        {program_entry("2.0.9"), false, ""}, // numeric, not textual
        {program_entry("2.0.13", "Stable"), false, ""},
        {program_entry("2.0.13", "Stable"), true, ""},
        {program_entry("2.0.13") + program_entry("2.0.14"), false, "2.0.13"}, // first one only
        {program_entry("2.0.1") + program_entry("2.0.14"), false, "2.0.14"},  // older ones skipped
        {program_entry("2.0.14", "beta") + program_entry("2.0.13"), false, "2.0.13"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entries + (c.force ? " force" : ""));
        const auto found = offers("<list><qm>" + c.entries + "</qm></list>", c.force);
        if (c.offeredVersion.empty()) {
            EXPECT_TRUE(found.empty());
        } else {
            ASSERT_EQ(found.size(), 1u);
            EXPECT_EQ(found[0].GetVersion(), c.offeredVersion);
            EXPECT_EQ(found[0].GetType(), "executable");
        }
    }
}

TEST(UpdateEntry, AttributesLinksAndSizes)
{
    struct Case {
        std::string attributes;
        wxString link;
        int size;
    };
    const Case cases[] = {
        {"", kScript, 15000},
        {"link=\"rul57_demo.zip\" size=\"12kb\"", kScript + "rul57_demo.zip", 12},
        {"link=\"http://other/x.exe\" size=\"kb\"", "http://other/x.exe", 0},
        {"link=\"https://other/x.exe\" size=\"42\"", "https://other/x.exe", 42},
        // Links without the scheme go after "File=" as written, not URL-encoded.
        {"link=\"HTTP://other/x\"", kScript + "HTTP://other/x", 15000},
        {"link=\"a b&amp;c=d/\xC3\xA9.zip\"", kScript + wxString::FromUTF8("a b&c=d/\xC3\xA9.zip"), 15000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attributes);
        const qmutil::XmlTree tree = qmutil::read_xml("<e " + c.attributes + "/>");
        ASSERT_TRUE(tree.IsOk());
        const UpdateEntry entry(tree.GetRoot(), kScript);
        EXPECT_EQ(entry.GetLink(), c.link);
        EXPECT_EQ(entry.GetSize(), c.size);
    }
}

TEST(DatabaseUpdates, FirstMatchingArchiveAndFirstNewerStableEntry)
{
    // Two archives share the id alg. Only the first one, at 1.2.0, is compared, which is why the
    // 1.1.0 case offers nothing although the copy is at 0.0.1.
    const std::vector<InstalledArchive> installed = {
        {"/db/other.qmx", "other", "Other", "1.0.0"},
        {"/db/alg.qmx", "alg", "Algebra", "1.2.0"},
        {"/db/alg-copy.qmx", "alg", "Algebra copy", "0.0.1"},
    };
    struct Case {
        std::string list;
        std::string path; // empty: nothing offered
        wxString desc;
        wxString version;
    };
    const Case cases[] = {
        // Equal to the installed version: not offered, force or not.
        {"<db><alg><e version=\"1.2.0\" status=\"stable\"/></alg></db>", "", "", ""},
        {"<db><alg><e version=\"1.3.0\" status=\"stable\"/></alg></db>", "/db/alg.qmx", "Algebra v1.3.0", "1.3.0"},
        {"<db><alg><e version=\"1.3\" status=\"stable\" desc=\"New\"/><e version=\"1.4.0\" status=\"stable\"/></alg></db>",
         "/db/alg.qmx", "New", "1.3"},
        {"<db><alg><e version=\"1.9.0\" status=\"beta\"/><e version=\"1.4.0\" status=\"stable\"/></alg></db>",
         "/db/alg.qmx", "Algebra v1.4.0", "1.4.0"},
        // A version beyond the int range is described as it was written.
        {"<db><alg><e version=\"4294967298.0.0\" status=\"stable\"/></alg></db>", "/db/alg.qmx",
         "Algebra v4294967298.0.0", "4294967298.0.0"},
        // Only the first archive with the id is looked at, though the copy is older.
        {"<db><alg><e version=\"1.1.0\" status=\"stable\"/></alg></db>", "", "", ""},
        {"<db><geo><e version=\"9.0.0\" status=\"stable\"/></geo></db>", "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list);
        // Every case passes force=true, yet an equal database version is not offered. This differs
        // from program entries, where force offers the same version.
        const auto found = offers("<list>" + c.list + "</list>", true, installed);
        if (c.path.empty()) {
            EXPECT_TRUE(found.empty());
            continue;
        }
        ASSERT_EQ(found.size(), 1u);
        EXPECT_EQ(found[0].GetType(), "database");
        EXPECT_EQ(found[0].GetId(), "alg");
        EXPECT_EQ(found[0].GetLocalPath(), c.path);
        EXPECT_EQ(found[0].GetDesc(), c.desc);
        EXPECT_EQ(found[0].GetVersion(), c.version);
    }
}

TEST(UpdatesList, SectionsInDocumentOrderAndProgressWithinRange)
{
    const std::vector<InstalledArchive> installed = {{"/db/alg.qmx", "alg", "Algebra", "1.0.0"}};
    const qmutil::XmlTree tree = qmutil::read_xml(
        "<list><db><alg><e version=\"2.0.0\" status=\"stable\"/></alg></db><news><n/><n/></news>"
        "<qm>" +
        program_entry("2.0.13") + "</qm></list>");
    ASSERT_TRUE(tree.IsOk());
    UpdatesListInput input;
    input.programVersion = VersionNumber("2.0.12");
    input.listDatabases = [&] { return installed; };
    std::vector<int> positions;
    input.progress = [&](int p) { positions.push_back(p); };
    const auto found = collect_offered_updates(tree.GetRoot(), input);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].GetType(), "database");
    EXPECT_EQ(found[1].GetType(), "executable");
    ASSERT_FALSE(positions.empty());
    // The first progress report is 5, and none exceeds 100.
    EXPECT_EQ(positions.front(), 5);
    for (int p : positions)
        EXPECT_LE(p, 100);

    // A null root and an empty list both give no offers.
    EXPECT_TRUE(collect_offered_updates(nullptr, input).empty());
    EXPECT_TRUE(offers("<list/>").empty());
}

} // namespace
