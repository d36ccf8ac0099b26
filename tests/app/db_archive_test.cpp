// The archive reader over fixture archives: lookup rules, header-only indexing,
// deciphering, and damaged or hostile archives.
#include "db_fixtures.h"

#include "common/test_environment.h"
#include "quizmint/app/database/des_cipher.h"
#include "quizmint/app/database/zip_file_reader.h"

#include <functional>
#include <gtest/gtest.h>

#include <wx/mstream.h>
#include <wx/wfstream.h>
#include <wx/zipstrm.h>

using Quizmint::ZipFileReader;
using namespace dbtest;

namespace {

// Drains the stream in 256-byte reads until a read returns nothing, so it stops the same way at
// the end of data and after a read error. It never reports which one happened, so callers that
// care check GetLastError afterwards.
std::string read_stream(wxInputStream& in)
{
    std::string out;
    char buffer[256];
    while (true) {
        in.Read(buffer, sizeof buffer);
        if (in.LastRead() == 0)
            break;
        out.append(buffer, in.LastRead());
    }
    return out;
}

// Paths and entry names are kept as UTF-8 std::string, so they go through FromUTF8 to keep any
// non-ASCII bytes intact.
wxString wx(const std::string& s)
{
    return wxString::FromUTF8(s);
}

class DbArchive : public ::testing::Test {
protected:
    std::filesystem::path dir = qmtest::make_temp_dir("archive");
    std::filesystem::path path = dir / "a.qmx";
};

// The archive holds two entries named first.txt, and after.txt sits behind database.xml. A full
// (not header-only) reader must therefore settle duplicates, separators, letter case and entries
// after the catalogue.
TEST_F(DbArchive, LookupRules)
{
    write_archive(path, {entry("first.txt", "first entry"), entry("database.xml", "<database/>"),
                         entry("wmf/q1.emf", "question metafile"), entry("first.txt", "second copy"),
                         entry("after.txt", "behind the catalogue")});
    // The second argument false asks for a full index rather than stopping at the catalogue.
    ZipFileReader reader(wx(path.string()), false);
    struct Case {
        const char* asked;
        const char* expected; // null: not found
    };
    const Case cases[] = {
        {"first.txt", "first entry"}, // the first of two entries of a name wins
        {"wmf/q1.emf", "question metafile"},
        {"wmf\\q1.emf", "question metafile"}, // native backslashes find the slash name
        {"Database.xml", nullptr},            // case matters
        {"WMF/q1.emf", nullptr},
        {"missing.txt", nullptr},
        {"after.txt", "behind the catalogue"},
    };
    // A new LogCapture for each case, so the not-found message checked below can only come from
    // this lookup.
    for (const Case& c : cases) {
        LogCapture log;
        auto stream = reader.Open(c.asked);
        if (c.expected == nullptr) {
            EXPECT_EQ(stream, nullptr) << c.asked;
            EXPECT_TRUE(log.contains("Tried to open '" + std::string(c.asked) + "' but failed to find it."))
                << log.text();
        } else {
            ASSERT_NE(stream, nullptr) << c.asked;
            EXPECT_EQ(read_stream(*stream), c.expected) << c.asked;
        }
    }
}

// With the header-only flag, indexing stops once database.xml is reached. An entry stored after it
// then fails like a missing name, with the same log line. The full reader of the same file shows
// the entry is really there.
TEST_F(DbArchive, HeaderOnlyStopsAfterCatalogue)
{
    write_archive(path,
                  {entry("before.txt", "before"), entry("database.xml", "<database/>"), entry("after.txt", "after")});
    ZipFileReader reader(wx(path.string()), true);
    EXPECT_TRUE(reader.HasEntry("before.txt"));
    EXPECT_TRUE(reader.HasEntry("database.xml"));
    LogCapture log;
    EXPECT_EQ(reader.Open("after.txt"), nullptr);
    EXPECT_TRUE(log.contains("Tried to open 'after.txt'"));
    ZipFileReader full(wx(path.string()), false);
    EXPECT_TRUE(full.HasEntry("after.txt"));
}

// The true/false argument of ReadEntry selects deciphering. The 13-byte entry is one 8-byte cipher
// block plus a 5-byte tail, so it shows that only whole blocks are enciphered. plain.xml is
// written unenciphered and is read back with OpenEntry(..., false).
TEST_F(DbArchive, EntriesAreDecipheredExceptWhenAskedPlain)
{
    write_archive(path, {entry("tail13.bin", "ABCDEFGHijklm"), entry("plain.xml", "<custom/>", false)});
    ZipFileReader reader(wx(path.string()), false);
    EXPECT_EQ(text_of(*reader.ReadEntry("tail13.bin", true)), "ABCDEFGHijklm");
    // As stored: the first block enciphered, the 5-byte tail plain.
    const Bytes stored = *reader.ReadEntry("tail13.bin", false);
    ASSERT_EQ(stored.size(), 13u);
    // 13 = 8 + 5: the first eight stored bytes must differ from the text, and bytes 8 to 12 must
    // match it.
    EXPECT_NE(text_of(stored).substr(0, 8), "ABCDEFGH");
    EXPECT_EQ(text_of(stored).substr(8), "ijklm");
    auto plain = reader.OpenEntry("plain.xml", false);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(read_stream(*plain), "<custom/>");
}

// An entry of zero bytes opens to null but logs nothing, unlike a missing name.
TEST_F(DbArchive, EmptyEntryGivesNothingSilently)
{
    write_archive(path, {entry("empty.txt", std::string())});
    ZipFileReader reader(wx(path.string()), false);
    LogCapture log;
    EXPECT_EQ(reader.Open("empty.txt"), nullptr);
    EXPECT_EQ(log.text(), "");
}

// The archive is built with wxZipOutputStream and a CP-1252 converter, so the name is stored in
// the archive's own encoding with a backslash separator. The reader has to turn the backslash into
// a slash and decode the byte for it to match the UTF-8 lookup name.
TEST_F(DbArchive, EntryNamesStoredWithBackslashesAndWindows1252)
{
    // An archive made on Windows: a backslash separator and a CP-1252 name without the
    // UTF-8 flag.
    {
        wxFFileOutputStream file(wx(path.string()));
        wxCSConv cp1252(wxFONTENCODING_CP1252);
        wxZipOutputStream zip(file, -1, cp1252);
        // PutNextEntry takes ownership of the entry, so the raw new is not deleted here.
        auto* e = new wxZipEntry(wxString::FromUTF8("wmf\\caf\xc3\xa9.emf"));
        e->SetIsText(false);
        ASSERT_TRUE(zip.PutNextEntry(e));
        std::string content = "cafe content";
        zip.Write(content.data(), content.size());
        // Close writes the central directory. The enclosing scope also closes the file before it
        // is read back.
        ASSERT_TRUE(zip.Close());
    }
    const std::string raw = qmtest::read_file(path);
    EXPECT_NE(raw.find(std::string("caf\xe9.emf")), std::string::npos); // stored as one CP-1252 byte
    ZipFileReader reader(wx(path.string()), false);
    EXPECT_TRUE(reader.HasEntry(wxString::FromUTF8("wmf/caf\xc3\xa9.emf")));
    // UTF-8 names written by our writer carry the flag and read back the same.
    const auto utf8Path = dir / "utf8.qmx";
    // A second archive with multi-byte UTF-8 directory and file names, written by the fixture
    // writer rather than wx.
    write_archive(utf8Path, {entry("\xc3\xa9t\xc3\xa9/\xe2\x82\xac.txt", "euro")});
    ZipFileReader utf8(wx(utf8Path.string()), false);
    auto bytes = utf8.ReadEntry(wxString::FromUTF8("\xc3\xa9t\xc3\xa9/\xe2\x82\xac.txt"), true);
    ASSERT_TRUE(bytes.has_value());
    EXPECT_EQ(text_of(*bytes), "euro");
}

// Every case rewrites the archive and then patches only big.bin's recorded size. Both 0xFFFFFFF0
// and 0xFFFFFFFF print as 4.0 GB and are refused as too large. Claims of 400 or 5 against the 100
// bytes actually stored are reported as damage.
TEST_F(DbArchive, SizesFromHeadersAreNotTrusted)
{
    struct Case {
        const char* what;
        std::uint32_t claimed;
        const char* logged;
    };
    const Case cases[] = {
        {"claims four gigabytes", 0xFFFFFFF0u, "too large to read: it holds 4.0 GB"},
        {"claims the largest size a header holds", 0xFFFFFFFFu, "too large to read: it holds 4.0 GB"},
        {"claims more than it holds", 400, "damaged"},
        {"claims less than it holds", 5, "damaged"},
    };
    for (const Case& c : cases) {
        // Rewritten for each case, so size patches never pile up across iterations.
        write_archive(path, {entry("database.xml", "<database/>"), entry("big.bin", std::string(100, 'x'))});
        patch_entry_size(path, "big.bin", c.claimed);
        ZipFileReader reader(wx(path.string()), false);
        LogCapture log;
        EXPECT_EQ(reader.Open("big.bin"), nullptr) << c.what;
        EXPECT_TRUE(log.contains(c.logged)) << c.what << ": " << log.text();
        // The reader is still usable for the other entries.
        EXPECT_NE(reader.Open("database.xml"), nullptr) << c.what;
    }
}

// Each EntryKind has its own cap, and it lies between the sizes tested for it. For example, Source
// refuses 8 MB + 1, while Catalogue lets 8 MB + 1 pass its cap and refuses 32 MB + 1. A claim that
// passes the cap still fails on the 7 real bytes and is logged as damage instead.
TEST_F(DbArchive, EntriesLargerThanTheirKindAreRefusedBeforeReading)
{
    using Kind = ZipFileReader::EntryKind;
    constexpr std::uint32_t kMegabyte = 1024 * 1024;
    struct Case {
        Kind kind;
        std::uint32_t claimed;
        const char* logged; // "too large": refused unread; "damaged": read, and found short
    };
    const Case cases[] = {
        {Kind::Source, 8 * kMegabyte + 1, "too large"},     {Kind::Catalogue, 8 * kMegabyte + 1, "damaged"},
        {Kind::Catalogue, 32 * kMegabyte + 1, "too large"}, {Kind::Format, 16 * kMegabyte + 1, "too large"},
        {Kind::Picture, 16 * kMegabyte + 1, "damaged"},     {Kind::Picture, 64 * kMegabyte + 1, "too large"},
        {Kind::Any, 64 * kMegabyte + 1, "damaged"},         {Kind::Any, 256 * kMegabyte + 1, "too large"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.kind) << " claiming " << c.claimed);
        write_archive(path, {entry("database.xml", "<database/>"), entry("q/add/q.tex", "\\hbox{}")});
        patch_entry_size(path, "q/add/q.tex", c.claimed);
        ZipFileReader reader(wx(path.string()), false);
        LogCapture log;
        EXPECT_FALSE(reader.ReadEntry("q/add/q.tex", true, c.kind).has_value());
        EXPECT_TRUE(log.contains(c.logged)) << log.text();
        // TooLargeMessage is empty exactly when the claim fits the kind's cap, so it agrees with
        // which log line was expected.
        EXPECT_EQ(reader.TooLargeMessage("q/add/q.tex", c.kind).empty(), std::string(c.logged) == "damaged");
    }

    // The question engine is told why: a source of 250 MB is too large, not missing.
    write_archive(path, {entry("database.xml", "<database/>"), entry("q/add/q.tex", "\\hbox{}")});
    // 250 MB is under the cap tested for Any above, yet the entry still cannot be opened.
    // notOpenedMessage must explain the refusal using the Source cap of 8 MB.
    patch_entry_size(path, "q/add/q.tex", 250 * kMegabyte);
    ZipFileReader reader(wx(path.string()), false);
    LogCapture log;
    EXPECT_EQ(reader.Open("q/add/q.tex"), nullptr);
    EXPECT_EQ(reader.StreamEntry("q/add/q.tex", true, Kind::Source), nullptr);
    const std::string refusal = qm::notOpenedMessage(&reader, "q/add/q.tex").utf8_string();
    EXPECT_NE(refusal.find("The entry 'q/add/q.tex' of the database"), std::string::npos) << refusal;
    EXPECT_NE(refusal.find("is too large to read: it holds 250.0 MB, and a TeX, Lua or XML source may hold at most "
                           "8.0 MB."),
              std::string::npos)
        << refusal;
    EXPECT_TRUE(log.contains(refusal)) << log.text();
    // For a name the index lacks, the message is the plain not-found text instead.
    EXPECT_EQ(qm::notOpenedMessage(&reader, "q/add/missing.tex"), "Could not find q/add/missing.tex");

    // Sizes that would read alike are told in bytes.
    patch_entry_size(path, "q/add/q.tex", 8 * kMegabyte + 1);
    // TooLargeMessage works on a const reader, so it only consults the index built at
    // construction.
    const ZipFileReader justOver(wx(path.string()), false);
    EXPECT_EQ(justOver.TooLargeMessage("q/add/q.tex", Kind::Source).utf8_string(),
              "The entry 'q/add/q.tex' of the database '" + path.string() +
                  "' is too large to read: it holds 8388609 bytes, and a TeX, Lua or XML source may hold at most "
                  "8388608 bytes.");
}

// A directory's claim is held against the bytes the file has after the entry's start (as
// many for a stored entry, as many as they inflate to for a deflated one): a damaged
// database of a few hundred bytes claiming hundreds of megabytes is refused before anything
// is set aside for the claim or inflated, by whole reads and streams alike.
TEST_F(DbArchive, ClaimsBeyondWhatTheFileHoldsAreRefusedBeforeReading)
{
    using Kind = ZipFileReader::EntryKind;
    // Each claim here stays under its kind's cap (218 MB for Any, 31 MB for Catalogue, 7 MB for
    // Source). Only the check against the bytes left in the file can refuse it.
    constexpr std::uint32_t kMegabyte = 1024 * 1024;
    struct Case {
        const char* name;
        Kind kind;
        std::uint32_t claimed;
        const char* logged;
    };
    const Case cases[] = {
        {"database.xml", Kind::Any, 218 * kMegabyte, "claims 218.0 MB, and the file can hold at most"},
        {"database.xml", Kind::Catalogue, 31 * kMegabyte, "claims 31.0 MB, and the file can hold at most"},
        {"q/add/q.tex", Kind::Source, 7 * kMegabyte, "claims 7.0 MB, and the file can hold at most"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.name << " claiming " << c.claimed);
        write_archive(path, {entry("database.xml", "<database/>"), entry("q/add/q.tex", "\\hbox{}")});
        patch_entry_size(path, c.name, c.claimed);
        // Keeps the file far smaller than any claim, so the refusal can only come from comparing
        // the claim with the file's size.
        ASSERT_LT(std::filesystem::file_size(path), 1000u);
        ZipFileReader reader(wx(path.string()), false);
        LogCapture log;
        EXPECT_EQ(reader.StreamEntry(c.name, true, c.kind), nullptr);
        EXPECT_FALSE(reader.ReadEntry(c.name, true, c.kind).has_value());
        EXPECT_TRUE(log.contains(c.logged)) << log.text();
        EXPECT_TRUE(log.contains("is damaged and cannot be read")) << log.text();
    }
}

// 300 bytes of 'y' with stored data altered after writing. Open must fail and log damage rather
// than return the altered bytes.
TEST_F(DbArchive, CorruptedDataIsReportedNotReturned)
{
    write_archive(path, {entry("database.xml", "<database/>"), entry("data.bin", std::string(300, 'y'))});
    damage_entry_data(path, "data.bin");
    ZipFileReader reader(wx(path.string()), false);
    LogCapture log;
    EXPECT_EQ(reader.Open("data.bin"), nullptr);
    EXPECT_TRUE(log.contains("damaged")) << log.text();
}

// Sizes in the loop: 1 is all tail, 8 is exactly one block, and 13 is a block plus a 5-byte tail.
// 65536 is exactly one piece, and 65541 puts a 5-byte tail in the second piece. 3 * 65536 + 15 =
// 196623 puts a 7-byte tail in the fourth piece, since 196608 is a multiple of 8.
TEST_F(DbArchive, StreamedEntriesMatchWholeReadsAndShowDamage)
{
    // Sizes around the cipher block and the streaming piece (64 KB), so that the plain
    // tail lands in a later piece.
    for (const std::size_t size : {std::size_t(1), std::size_t(8), std::size_t(13), std::size_t(65536),
                                   std::size_t(65536 + 5), std::size_t(3 * 65536 + 8 + 7)}) {
        SCOPED_TRACE(size);
        std::string content(size, '\0');
        // (i * 7919) >> 3 gives bytes that vary along the content, so a piece or block put in the
        // wrong place changes the result.
        for (std::size_t i = 0; i < size; ++i)
            content[i] = static_cast<char>((i * 7919) >> 3);
        write_archive(path, {entry("database.xml", "<database/>"), entry("data.bin", content)});
        ZipFileReader reader(wx(path.string()), false);
        // In both modes the streamed bytes must equal ReadEntry's bytes, and the stream must end
        // without a read error.
        for (const bool decipher : {true, false}) {
            const auto whole = reader.ReadEntry("data.bin", decipher);
            ASSERT_TRUE(whole.has_value());
            auto stream = reader.StreamEntry("data.bin", decipher);
            ASSERT_NE(stream, nullptr);
            EXPECT_EQ(read_stream(*stream), text_of(*whole));
            EXPECT_NE(stream->GetLastError(), wxSTREAM_READ_ERROR);
        }
        // Deciphered streaming must give back the exact bytes written.
        EXPECT_EQ(read_stream(*reader.StreamEntry("data.bin", true)), content);
    }

    struct Case {
        const char* what;
        std::function<void()> damage;
    };
    // 80000 bytes span more than one 64 KB piece. The stream still opens in every case, and the
    // damage only appears while reading, as wxSTREAM_READ_ERROR.
    const Case cases[] = {
        {"flipped data", [this] { damage_entry_data(path, "data.bin"); }},
        {"claims more than it holds", [this] { patch_entry_size(path, "data.bin", 90000); }},
        {"claims less than it holds", [this] { patch_entry_size(path, "data.bin", 700); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        write_archive(path, {entry("database.xml", "<database/>"), entry("data.bin", std::string(80000, 'y'))});
        c.damage();
        ZipFileReader reader(wx(path.string()), false);
        LogCapture log;
        auto stream = reader.StreamEntry("data.bin", true);
        ASSERT_NE(stream, nullptr);
        read_stream(*stream);
        EXPECT_EQ(stream->GetLastError(), wxSTREAM_READ_ERROR);
        // The damaged stream is released before the reader is used again for database.xml.
        stream.reset();
        // The reader is still usable for the other entries.
        EXPECT_NE(reader.Open("database.xml"), nullptr);
    }
}

TEST_F(DbArchive, UnreadableArchivesGiveAnEmptyIndex)
{
    struct Case {
        const char* what;
        std::string bytes;
    };
    write_archive(path, {entry("database.xml", "<database><title>T</title></database>")});
    const std::string whole = qmtest::read_file(path);
    // Garbage, an empty file and two truncations of a valid archive all yield a reader whose
    // lookups fail.
    const Case cases[] = {
        {"garbage", "this is not a zip archive at all, just text"},
        {"empty file", ""},
        {"truncated to half", whole.substr(0, whole.size() / 2)},
        {"only the first bytes", whole.substr(0, 10)},
    };
    for (const Case& c : cases) {
        const auto broken = dir / "broken.qmx";
        qmtest::write_file(broken, c.bytes);
        ZipFileReader reader(wx(broken.string()), false);
        // The log is captured but not checked; only the null result is required.
        LogCapture log;
        EXPECT_EQ(reader.Open("database.xml"), nullptr) << c.what;
    }
    // A path that does not exist gives an empty index, and lookups log the usual not-found line.
    ZipFileReader missing(wx((dir / "no-such-file.qmx").string()), false);
    EXPECT_TRUE(missing.GetEntryNames().empty());
    LogCapture log;
    EXPECT_EQ(missing.Open("database.xml"), nullptr);
    EXPECT_TRUE(log.contains("Tried to open 'database.xml' but failed to find it."));
}

} // namespace
