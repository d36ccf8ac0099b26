// Reading and writing RTF through the rich-text model: RichEdit's dialect, the program's
// own header texts, and malformed input.
#include "platform/richtext/rtf_reader.h"
#include "platform/richtext/rtf_writer.h"

#include <gtest/gtest.h>
#include <wx/string.h>

#include <string>

namespace {

using richtext::Align;
using richtext::Document;
using richtext::Picture;
using richtext::read_rtf_bytes;
using richtext::write_rtf;

std::string text_of(const Document& doc)
{
    return doc.plain_text();
}

const char* const kInstructions =
    "{\\rtf1\\ansi\\deff0\\deflang2057{\\fonttbl{\\f0\\fnil\\fcharset0 Times New Roman;}{\\f1\\fnil\\fcharset2 "
    "Symbol;}}\r\n"
    "\\pard\\qc\\b\\i\\f0\\fs20 INSTRUCTIONS\\par\r\n"
    "\\b0\\i0\\par\r\n"
    "\\pard{\\pntext\\f1\\'B7\\tab}{\\*\\pn\\pnlvlblt\\pnf1\\pnindent495{\\pntxtb\\'B7}}\\fi-495\\li990\\par\r\n"
    "}\r\n";

TEST(RtfReader, DefaultInstructions)
{
    const Document doc = read_rtf_bytes(kInstructions);
    ASSERT_EQ(doc.paragraphs.size(), 3u) << dump(doc);
    const auto& title = doc.paragraphs[0];
    EXPECT_EQ(title.format.align, Align::Center);
    ASSERT_EQ(title.runs.size(), 1u);
    EXPECT_EQ(title.runs[0].text, U"INSTRUCTIONS");
    EXPECT_TRUE(title.runs[0].format.bold);
    EXPECT_TRUE(title.runs[0].format.italic);
    EXPECT_EQ(title.runs[0].format.half_points, 20);
    EXPECT_EQ(title.runs[0].format.face, "Times New Roman");
    EXPECT_TRUE(doc.paragraphs[1].runs.empty());
    EXPECT_FALSE(doc.paragraphs[1].end_format.bold);
    const auto& bullet = doc.paragraphs[2];
    EXPECT_TRUE(bullet.format.bullet);
    EXPECT_EQ(bullet.format.first_indent, -495);
    EXPECT_EQ(bullet.format.left_indent, 990);
    EXPECT_EQ(bullet.format.align, Align::Left);
    EXPECT_TRUE(bullet.runs.empty()) << "the \\pntext bullet is not text";
    EXPECT_TRUE(doc.complete);
}

TEST(RtfReader, ExamCoverWithFontTableInTheMiddle)
{
    // The wizard's cover sheet: the school line, then the instructions' RTF without its
    // "{\rtf1" and last brace, font table and all.
    std::string instructions = kInstructions;
    instructions.erase(0, std::string("{\\rtf1").size());
    instructions.erase(instructions.rfind('}'));
    const std::string cover = "{\\rtf1\\ansi\\deff0\\deflang2057{\\fonttbl{\\f0\\fnil\\fcharset0 Times New Roman;}}"
                              "\\pard\\qc\\b\\f0\\fs28 Hill School\\par\r\n\\par\r\n" +
                              instructions + "\r\n}";
    const Document doc = read_rtf_bytes(cover);
    ASSERT_EQ(doc.paragraphs.size(), 5u) << dump(doc);
    EXPECT_EQ(doc.paragraphs[0].runs[0].text, U"Hill School");
    EXPECT_EQ(doc.paragraphs[0].runs[0].format.half_points, 28);
    EXPECT_EQ(doc.paragraphs[2].runs[0].text, U"INSTRUCTIONS");
    EXPECT_TRUE(doc.paragraphs[4].format.bullet);
    // A symbol typed after the mid-document table is read in the Symbol font.
    const Document symbol = read_rtf_bytes(
        "{\\rtf1{\\fonttbl{\\f0 Times New Roman;}}a{\\fonttbl{\\f1\\fcharset2 Symbol;}}\\f1\\'B7\\f0 b\\par}");
    EXPECT_EQ(text_of(symbol), "a\xE2\x80\xA2"
                               "b\n");
}

TEST(RtfReader, TableOfTextCases)
{
    struct Case {
        const char* rtf;
        const char* text; // UTF-8, paragraphs ended by '\n'
    };
    const Case cases[] = {
        {"{\\rtf1\\ansi caf\\'e9 \\'80\\par}", "caf\xC3\xA9 \xE2\x82\xAC\n"},
        {"{\\rtf1\\ansi\\ansicpg1251 \\'c4\\'e0\\par}", "\xD0\x94\xD0\xB0\n"},
        {"{\\rtf1{\\fonttbl{\\f0\\fcharset238 Arial;}}\\f0\\'8a\\par}", "\xC5\xA0\n"},
        {"{\\rtf1\\uc1\\u8364?\\u-3913?x\\par}", "\xE2\x82\xAC\xEF\x82\xB7x\n"},
        {"{\\rtf1\\uc2\\u8364\\'80\\'80x\\uc0\\u233 y\\par}", "\xE2\x82\xACx\xC3\xA9y\n"},
        {"{\\rtf1 a\\{b\\}c\\\\d\\~e\\tab f\\line g\\par}", "a{b}c\\d\xC2\xA0"
                                                            "e\tf\ng\n"},
        {"{\\rtf1 x{\\*\\unknown hidden}{\\*\\generator Riched20;}y\\par}", "xy\n"},
        {"{\\rtf1 {\\object\\objemb{\\*\\objdata 0102}{\\result shown}}\\par}", "shown\n"},
        {"{\\rtf1 {\\field{\\*\\fldinst HYPERLINK x}{\\fldrslt link}}\\par}", "link\n"},
        // A list item's label is the paragraph's, not its text.
        {"{\\rtf1 {\\pntext 1.\\tab}{\\*\\pn\\pnlvlbody\\pndec}first\\par}", "first\n"},
        {"{\\rtf1 \\trowd a\\cell b\\cell\\row c\\par}", "a\tb\t\nc\n"},
        {"plain line\nsecond", "plain line\nsecond\n"},
        {"{\\rtf1 no final par}", "no final par\n"},
        {"{\\rtf1 \\ldblquote q\\rdblquote  \\emdash\\par}", "\xE2\x80\x9Cq\xE2\x80\x9D \xE2\x80\x94\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(text_of(read_rtf_bytes(c.rtf)), c.text) << c.rtf;
}

TEST(RtfReader, TablesAndCodePagesChangedAfterTextApplyFromThere)
{
    // The format of the text is worked out anew after each change of the tables, the code
    // page or the font: text before and after a change differs. A table after the text adds
    // the entries the document lacks; one it has stays what the text before it used.
    struct Case {
        const char* rtf;
        std::string dump;
    };
    const Case cases[] = {
        {"{\\rtf1{\\fonttbl{\\f0 Arial;}}a{\\fonttbl{\\f0 Courier New;}{\\f1 Courier New;}}b\\f1 c\\par}",
         "  [Arial 12pt] \"ab\"\n  [Courier New 12pt] \"c\"\n"},
        {"{\\rtf1\\cf1 a{\\colortbl;\\red255\\green0\\blue0;}b\\par}",
         "  [Times New Roman 12pt] \"a\"\n  [Times New Roman 12pt #ff0000] \"b\"\n"},
        {"{\\rtf1\\'e9\\ansicpg1251\\'e9\\par}", "  [Times New Roman 12pt] \"\xC3\xA9\xD0\xB9\"\n"},
        {"{\\rtf1{\\fonttbl{\\f0 Arial;}{\\f1\\fcharset2 Symbol;}}a\\f1 a{\\f0 a}a\\plain a\\par}",
         "  [Arial 12pt] \"a\"\n  [Symbol 12pt] \"\xCE\xB1\"\n  [Arial 12pt] \"a\"\n  [Symbol 12pt] "
         "\"\xCE\xB1\"\n  [Arial 12pt] \"a\"\n"},
    };
    for (const Case& c : cases) {
        const std::string all = dump(read_rtf_bytes(c.rtf));
        EXPECT_EQ(all.substr(all.find('\n') + 1), c.dump) << c.rtf;
    }
}

TEST(RtfReader, ParagraphByParagraphReadsTheSameDocument)
{
    // Read whole and read with each paragraph handed over as it ends: the same paragraphs
    // in the same order, and the same answer whether the text was read whole.
    const std::string deep = "{\\rtf1 a" + std::string(300, '{') + "x" + std::string(300, '}') + "\\par b\\par}";
    const std::string cases[] = {
        kInstructions,
        "{\\rtf1{\\fonttbl{\\f0 Times New Roman;}{\\f1\\fcharset2 Symbol;}}{\\colortbl ;\\red0\\green128\\blue0;}"
        "\\pard\\qc\\tx1440\\sl480\\slmult1\\cf1 one\\tab {\\b two}\\par\\pard\\f1 abg\\f0\\par\\par"
        "{\\pntext 1.\\tab}{\\*\\pn\\pnlvlbody\\pndec}list\\par"
        "{\\pict\\pngblip\\picw2\\pich2 89504e47}\\par last}",
        "{\\rtf1 no final par}",
        "plain line\nsecond\n\n",
        "",
        deep,
    };
    for (const std::string& rtf : cases) {
        const wxString text = wxString::FromUTF8(rtf);
        const Document whole = richtext::read_rtf(text);
        Document handed;
        handed.complete = richtext::read_rtf(text, [&handed](richtext::Paragraph&& p) {
                              handed.paragraphs.push_back(std::move(p));
                          }).complete;
        EXPECT_EQ(handed.paragraphs, whole.paragraphs) << rtf << "\n" << dump(handed) << "\n" << dump(whole);
        EXPECT_EQ(handed.complete, whole.complete) << rtf;
    }
    EXPECT_FALSE(richtext::read_rtf(wxString::FromUTF8(deep), [](richtext::Paragraph&&) {}).complete);
}

TEST(RtfReader, NumbersEndAtTheFirstNonDigit)
{
    // "9A Maths" right after \fs28 makes the size word \fs289: the grammar's rule.
    const Document doc = read_rtf_bytes("{\\rtf1\\fs289A Maths\\par\\fs28 9A Maths\\par}");
    ASSERT_EQ(doc.paragraphs.size(), 2u);
    EXPECT_EQ(doc.paragraphs[0].runs[0].text, U"A Maths");
    EXPECT_EQ(doc.paragraphs[0].runs[0].format.half_points, 289);
    EXPECT_EQ(doc.paragraphs[1].runs[0].text, U"9A Maths");
    EXPECT_EQ(doc.paragraphs[1].runs[0].format.half_points, 28);
}

TEST(RtfReader, CharacterAndParagraphFormats)
{
    const Document doc = read_rtf_bytes(
        "{\\rtf1{\\fonttbl{\\f0 Times New Roman;}{\\f1\\fswiss Arial;}}{\\colortbl ;\\red255\\green0\\blue0;}"
        "\\pard\\qr\\li567\\ri283\\sb120\\sa240\\sl-360 \\f1\\fs32\\cf1\\ul u\\ulnone\\strike s\\strike0"
        "\\super 2\\nosupersub{\\b grouped}plain\\par}");
    ASSERT_EQ(doc.paragraphs.size(), 1u);
    const auto& p = doc.paragraphs[0];
    EXPECT_EQ(p.format.align, Align::Right);
    EXPECT_EQ(p.format.left_indent, 567);
    EXPECT_EQ(p.format.right_indent, 283);
    EXPECT_EQ(p.format.space_before, 120);
    EXPECT_EQ(p.format.space_after, 240);
    EXPECT_EQ(p.format.line_spacing, -360);
    ASSERT_EQ(p.runs.size(), 5u) << dump(doc);
    EXPECT_EQ(p.runs[0].format.face, "Arial");
    EXPECT_EQ(p.runs[0].format.color, 0xFF0000);
    EXPECT_TRUE(p.runs[0].format.underline);
    EXPECT_TRUE(p.runs[1].format.strike);
    EXPECT_EQ(p.runs[2].format.script, 1);
    EXPECT_TRUE(p.runs[3].format.bold);
    EXPECT_EQ(p.runs[3].text, U"grouped");
    EXPECT_FALSE(p.runs[4].format.bold);
    EXPECT_EQ(p.runs[4].format.half_points, 32);
}

TEST(RtfReader, HeaderAsRichEditSavesIt)
{
    // A header as RichEdit 5 streams it out after editing: generator group, \nouicompat,
    // \viewkind4\uc1, a colour table, paragraph spacing with \slmult, a Symbol bullet.
    const char* const sample =
        "{\\rtf1\\ansi\\ansicpg1252\\deff0\\nouicompat\\deflang2057{\\fonttbl{\\f0\\fnil\\fcharset0 Times New Roman;}"
        "{\\f1\\fnil\\fcharset2 Symbol;}}\r\n"
        "{\\colortbl ;\\red255\\green0\\blue0;}\r\n"
        "{\\*\\generator Riched20 10.0.19041}\\viewkind4\\uc1 \r\n"
        "\\pard\\qc\\b\\f0\\fs28 Hill School\\par\r\n"
        "\\fs32 9A Maths\\par\r\n"
        "\\pard\\sa200\\sl276\\slmult1\\cf1\\b0\\i\\fs24 Caf\\'e9 \\u8364?5\\cf0\\i0\\par\r\n"
        "\\pard{\\pntext\\f1\\'B7\\tab}{\\*\\pn\\pnlvlblt\\pnf1\\pnindent0{\\pntxtb\\'B7}}\\fi-360\\li720 Pens only\\par\r\n"
        "}\r\n";
    const Document doc = read_rtf_bytes(sample);
    ASSERT_TRUE(doc.complete);
    ASSERT_EQ(doc.paragraphs.size(), 4u) << dump(doc);
    EXPECT_EQ(text_of(doc), "Hill School\n9A Maths\nCaf\xC3\xA9 \xE2\x82\xAC"
                            "5\nPens only\n");
    const auto& school = doc.paragraphs[0];
    EXPECT_EQ(school.format.align, Align::Center);
    EXPECT_TRUE(school.runs[0].format.bold);
    EXPECT_EQ(school.runs[0].format.half_points, 28);
    EXPECT_EQ(doc.paragraphs[1].format.align, Align::Center);
    EXPECT_EQ(doc.paragraphs[1].runs[0].format.half_points, 32);
    const auto& red = doc.paragraphs[2];
    EXPECT_EQ(red.format.align, Align::Left);
    EXPECT_EQ(red.format.space_after, 200);
    EXPECT_EQ(red.runs[0].format.color, 0xFF0000);
    EXPECT_TRUE(red.runs[0].format.italic);
    EXPECT_FALSE(red.runs[0].format.bold);
    const auto& bullet = doc.paragraphs[3];
    EXPECT_TRUE(bullet.format.bullet);
    EXPECT_EQ(bullet.format.left_indent, 720);
    EXPECT_EQ(bullet.format.first_indent, -360);
    EXPECT_EQ(bullet.runs[0].text, U"Pens only");
    // Ours, written from it, reads back the same.
    EXPECT_EQ(read_rtf_bytes(write_rtf(doc)).paragraphs, doc.paragraphs) << write_rtf(doc);
}

TEST(RtfReader, PicturesKeepTheirGroup)
{
    const std::string png = "{\\pict\\pngblip\\picw2\\pich3\\picwgoal300\\pichgoal450 89504e47}";
    const std::string wmf = "{\\pict\\wmetafile8\\picw1000\\pich500\\picscalex50 0100090000}";
    const std::string emf =
        "{\\*\\shppict{\\pict\\emfblip\\picw100\\pich100 01000000}}{\\nonshppict{\\pict\\wmetafile8 00}}";
    const Document doc = read_rtf_bytes("{\\rtf1 a" + png + "b" + wmf + emf + "\\par}");
    ASSERT_EQ(doc.paragraphs.size(), 1u);
    const auto& runs = doc.paragraphs[0].runs;
    ASSERT_EQ(runs.size(), 5u) << dump(doc);
    ASSERT_TRUE(runs[1].is_picture);
    EXPECT_EQ(runs[1].picture.kind, Picture::Kind::Png);
    EXPECT_EQ(runs[1].picture.data, (std::vector<uint8_t>{0x89, 0x50, 0x4e, 0x47}));
    EXPECT_EQ(runs[1].picture.source, png);
    EXPECT_DOUBLE_EQ(runs[1].picture.width_twips(), 300);
    EXPECT_DOUBLE_EQ(runs[1].picture.height_twips(), 450);
    EXPECT_EQ(runs[3].picture.kind, Picture::Kind::Wmf);
    EXPECT_NEAR(runs[3].picture.width_twips(), 10 * richtext::kTwipsPerMm * 0.5, 1e-9);
    EXPECT_EQ(runs[4].picture.kind, Picture::Kind::Emf);
    EXPECT_EQ(runs[4].picture.source, "{\\pict\\emfblip\\picw100\\pich100 01000000}");
    // Written back unchanged.
    const std::string out = write_rtf(doc);
    EXPECT_NE(out.find(png), std::string::npos);
    EXPECT_NE(out.find(wmf), std::string::npos);
}

// The groups inside a picture that say things about it (LibreOffice's \picprop in every
// picture it saves, Word's \blipuid beside \bliptag) are none of its bytes, whatever their
// letters; Word's picture for other readers (\nonshppict) is not a second picture.
TEST(RtfReader, PicturesKeepOnlyTheirDataAsWordAndLibreOfficeWriteThem)
{
    const std::string hex = "89504e470d0a1a0a0000000d49484452";
    const std::vector<uint8_t> bytes = {0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a,
                                        0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52};
    const std::string picprop = "{\\*\\picprop{\\sp{\\sn wzDescription}{\\sv Logo of the school}}"
                                "{\\sp{\\sn wzName}{\\sv Picture 1}}{\\sp{\\sn fLayoutInCell}{\\sv 1}}}";
    const std::string blipuid = "{\\*\\blipuid 3fa2b1c0d9e8f7a6b5c4d3e2f1a0b9c8}";
    struct Kind {
        const char* word;
        Picture::Kind kind;
    };
    const Kind kinds[] = {{"\\pngblip", Picture::Kind::Png},
                          {"\\jpegblip", Picture::Kind::Jpeg},
                          {"\\emfblip", Picture::Kind::Emf},
                          {"\\wmetafile8", Picture::Kind::Wmf}};
    for (const Kind& kind : kinds) {
        const std::string size = "\\picw16\\pich8\\picwgoal240\\pichgoal120";
        const std::string k = kind.word;
        const struct {
            const char* name;
            std::string picture;
            double width_twips = 240;
        } forms[] = {
            {"LibreOffice's",
             "{\\*\\shppict{\\pict" + picprop + "\\picscalex200\\picscaley200\\piccropl0\\piccropr0" + size + k +
                 "\r\n" + hex + "}}{\\nonshppict{\\pict" + picprop + size + "\\wmetafile8\r\n0100090000}}",
             480},
            {"Word's", "{\\*\\shppict{\\pict" + picprop + k + "\\bliptag-1530462317" + size + blipuid + " " + hex +
                           "}}{\\nonshppict{\\pict\\picw16\\pich8\\wmetafile8\\bliptag-1530462317" + blipuid +
                           " 0100090000}}"},
            {"data before a group", "{\\pict" + k + size + " " + hex.substr(0, 16) + blipuid + hex.substr(16) + "}"},
            {"binary after the groups",
             "{\\pict" + picprop + k + size + blipuid + "\\bin16 " + std::string(bytes.begin(), bytes.end()) + "}"},
            {"binary inside a group", "{\\pict" + k + size + "{\\*\\picprop{\\sv \\bin4 abcd}}" + hex + "}"},
        };
        for (const auto& form : forms) {
            SCOPED_TRACE(std::string(form.name) + " " + kind.word);
            const Document doc = read_rtf_bytes("{\\rtf1\\ansi before " + form.picture + " after\\par}");
            ASSERT_EQ(doc.paragraphs.size(), 1u);
            std::vector<const Picture*> pictures;
            for (const richtext::Run& run : doc.paragraphs[0].runs)
                if (run.is_picture)
                    pictures.push_back(&run.picture);
            ASSERT_EQ(pictures.size(), 1u) << dump(doc);
            EXPECT_EQ(pictures[0]->kind, kind.kind);
            EXPECT_EQ(pictures[0]->data, bytes);
            EXPECT_DOUBLE_EQ(pictures[0]->width_twips(), form.width_twips);
            EXPECT_EQ(doc.plain_text(), "before  after\n");
            // Written and read again, the picture keeps its bytes.
            const Document again = read_rtf_bytes(write_rtf(doc));
            ASSERT_EQ(again.paragraphs.size(), 1u);
            ASSERT_EQ(again.paragraphs[0].runs.size(), doc.paragraphs[0].runs.size()) << write_rtf(doc);
            EXPECT_EQ(again.paragraphs[0].runs[1].picture.data, bytes) << write_rtf(doc);
        }
    }
}

TEST(RtfWriter, RichEditDialectInSevenBits)
{
    richtext::Document doc;
    richtext::Paragraph p;
    richtext::Run run;
    run.text = U"caf\u00e9 \u20ac \u03b1 {x}\\ \U0001D400";
    run.format.bold = true;
    p.runs.push_back(run);
    p.format.bullet = true;
    p.format.left_indent = 990;
    p.format.first_indent = -495;
    doc.paragraphs.push_back(p);
    const std::string out = write_rtf(doc);
    for (unsigned char c : out)
        ASSERT_LT(c, 0x80) << out;
    EXPECT_EQ(out.rfind("{\\rtf1\\ansi\\ansicpg1252\\deff0", 0), 0u) << out;
    EXPECT_NE(out.find("caf\\'e9 \\'80 \\u945? \\{x\\}\\\\ \\u-10187?\\u-9216?"), std::string::npos) << out;
    EXPECT_NE(out.find("{\\*\\pn\\pnlvlblt\\pnf1\\pnindent0{\\pntxtb\\'b7}}"), std::string::npos) << out;
    EXPECT_NE(out.find("Symbol;"), std::string::npos);
    EXPECT_EQ(read_rtf_bytes(out).paragraphs, doc.paragraphs) << out;
}

TEST(RtfWriter, WriteReadIsAFixedPoint)
{
    const char* const samples[] = {
        kInstructions,
        "{\\rtf1\\ansi\\deff0\\deflang2057{\\fonttbl{\\f0\\fnil\\fcharset0 Times New Roman;}}\\pard\\f0\\fs20\\par\r\n}",
        "{\\rtf1{\\fonttbl{\\f0 Times New Roman;}{\\f1 Arial;}}{\\colortbl ;\\red0\\green128\\blue0;}\\pard\\qc\\f1"
        "\\fs36\\cf1 Title\\cf0\\par\\pard\\qj\\sb100\\sl300 x\\super 2\\nosupersub\\tab y\\line z\\par"
        "{\\pict\\pngblip\\picw1\\pich1 00ff}\\par}",
        "{\\rtf1 {\\pict\\emfblip\\bin4 abcd}\\par}",
    };
    for (const char* sample : samples) {
        const Document first = read_rtf_bytes(sample);
        const std::string once = write_rtf(first);
        const Document second = read_rtf_bytes(once);
        EXPECT_EQ(write_rtf(second), once) << sample;
        EXPECT_EQ(second.plain_text(), first.plain_text()) << sample;
        EXPECT_EQ(dump(second), dump(first)) << sample;
    }
}

// A font or colour table inside a picture (or inside any group we skip) is that group's:
// the text keeps the document's fonts and colours when read, and again when written and
// read back. (A picture holding tables of its own was written back as it stood, ahead of
// the document's tables that had followed it, and read back its tables replaced them.)
TEST(RtfWriter, TablesInsideAPictureAreNotTheDocuments)
{
    const std::string tables = "{\\fonttbl{\\f0\\froman\\fcharset0 Times New Roman;}{\\f1\\fswiss Arial;}}"
                               "{\\colortbl ;\\red0\\green0\\blue255;}";
    const std::string text = "\\f0 Hello \\f1\\cf1 World\\par}";
    const std::string png = "\\pngblip\\picw2\\pich2 ";
    const std::string own_tables = "{\\fonttbl{\\f0\\fcharset2 Symbol;}{\\f1 Wingdings;}}"
                                   "{\\colortbl ;\\red255\\green0\\blue0;}";
    const struct {
        const char* name;
        std::string rtf;
    } cases[] = {
        {"picture before the document's tables",
         "{\\rtf1\\ansi{\\pict" + png + own_tables + "89504e47}" + tables + text},
        {"picture after them", "{\\rtf1\\ansi" + tables + "{\\pict" + png + own_tables + "89504e47}" + text},
        {"tables in a skipped group of a picture",
         "{\\rtf1\\ansi{\\pict" + png + "{\\*\\picprop" + own_tables + "}89504e47}" + tables + text},
        {"tables in a skipped group of the text",
         "{\\rtf1\\ansi" + tables + "{\\*\\generator" + own_tables + "}" + text},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Document first = read_rtf_bytes(c.rtf);
        const std::string written = write_rtf(first);
        const Document second = read_rtf_bytes(written);
        for (const Document* doc : {&first, &second}) {
            ASSERT_EQ(doc->paragraphs.size(), 1u);
            const std::vector<richtext::Run>& runs = doc->paragraphs[0].runs;
            ASSERT_GE(runs.size(), 2u);
            const richtext::Run& hello = runs[runs.size() - 2];
            const richtext::Run& world = runs.back();
            EXPECT_EQ(doc->plain_text(), "Hello World\n") << written;
            EXPECT_EQ(hello.format.face, "Times New Roman") << written;
            EXPECT_EQ(hello.format.color, -1) << written;
            EXPECT_EQ(world.text, U"World");
            EXPECT_EQ(world.format.face, "Arial") << written;
            EXPECT_EQ(world.format.color, 0x0000FF) << written;
        }
        EXPECT_EQ(dump(second), dump(first)) << written;
        EXPECT_EQ(write_rtf(second), written);
    }
}

// A table read inside a group ends with the group, or (a stray one in the text) is not the
// document's: a fragment pasted whole with its own tables, a font table standing in the
// text, a colour table in a field's result. The text after the group keeps the document's
// fonts and colours (as LibreOffice prints it), the group's own text its own, and so again
// when written and read back.
TEST(RtfReader, TablesReadInsideAGroupEndWithIt)
{
    const std::string tables = "{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}{\\f1\\froman Times New Roman;}}"
                               "{\\colortbl;\\red255\\green0\\blue0;}";
    const std::string symbol = "{\\fonttbl{\\f0\\fnil\\fcharset2 Symbol;}}";
    const std::string blue = "{\\colortbl;\\red0\\green0\\blue255;}";
    struct Word {
        std::u32string text;
        const char* face;
        int32_t color;
    };
    const struct {
        const char* name;
        std::string rtf;
        std::string plain;
        std::vector<Word> words;
    } cases[] = {
        {"a pasted fragment with its own font table",
         "{\\rtf1\\ansi" + tables + "\\pard\\f0 Before {\\rtf1\\ansi" + symbol +
             "\\f0 abg}\\par more text in Arial\\par}",
         "Before \u03b1\u03b2\u03b3\nmore text in Arial\n",
         {{U"more text in Arial", "Arial", -1}, {U"\u03b1\u03b2\u03b3", "Symbol", -1}}},
        {"a stray font table in the text",
         "{\\rtf1\\ansi" + tables + "\\pard\\f0 first " + symbol + " second\\par}",
         "first  second\n",
         {{U"first  second", "Arial", -1}}},
        {"a colour table in a field's result",
         "{\\rtf1\\ansi" + tables + "\\pard\\f0 {\\field{\\*\\fldinst PAGE}{\\fldrslt" + blue +
             "\\cf1 7}} {\\cf1 red text}\\par}",
         "7 red text\n",
         {{U"red text", "Arial", 0xFF0000}, {U"7", "Arial", 0x0000FF}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Document first = read_rtf_bytes(c.rtf);
        const std::string written = write_rtf(first);
        const Document second = read_rtf_bytes(written);
        for (const Document* doc : {&first, &second}) {
            EXPECT_EQ(doc->plain_text(), c.plain) << written;
            for (const Word& word : c.words) {
                const richtext::Run* found = nullptr;
                for (const richtext::Paragraph& p : doc->paragraphs)
                    for (const richtext::Run& run : p.runs)
                        if (!found && run.text == word.text)
                            found = &run;
                if (!found) {
                    ADD_FAILURE() << "no run of its own: " << dump(*doc);
                    continue;
                }
                EXPECT_EQ(found->format.face, word.face) << dump(*doc);
                EXPECT_EQ(found->format.color, word.color) << dump(*doc);
            }
        }
        EXPECT_EQ(dump(second), dump(first)) << written;
    }
}

// A row's end mark keeps its own format, written and read back, where it is not that of
// the row's last cell: Word ends a cell's text in the cell's group ({\fs18 ...\cell}) and
// the row outside it, in the row's definition; a text may change the format between the two.
// (Written with the last cell's format, the mark read back 9 pt instead of 12 pt.)
TEST(RtfWriter, ARowsEndMarkKeepsItsOwnFormat)
{
    const struct {
        const char* name;
        const char* cells; // before the row's definition
        const char* row;   // after it
        const char* end;   // the row's end mark in the dump
    } cases[] = {
        {"cells in their groups, the row in the definition's", "{\\fs18 Name\\cell}{\\fs18 Mark\\cell}{", "\\row}",
         "end=12pt"},
        {"the format changed between the last cell and the row", "\\fs18 Name\\cell Mark\\cell\\fs24 ", "\\row",
         "end=12pt"},
        {"a larger mark after cells of plain text", "Name\\cell Mark\\cell\\fs32 ", "\\row", "end=16pt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Rows whose bottom sides run through the widths from 1 to 150 twips.
        std::string rtf = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs24 ";
        for (int bottom = 1; bottom <= 150; ++bottom)
            rtf += std::string("\\pard\\intbl ") + c.cells + "\\trowd\\trgaph108\\clbrdrb\\brdrs\\brdrw" +
                   std::to_string(bottom) + "\\cellx3000\\cellx6000" + c.row;
        rtf += "\\pard\\fs24 After\\par}";
        const Document first = read_rtf_bytes(rtf);
        ASSERT_EQ(first.paragraphs.size(), 151u);
        EXPECT_NE(dump(first).find(c.end), std::string::npos) << dump(first);
        const std::string written = write_rtf(first);
        const Document second = read_rtf_bytes(written);
        EXPECT_EQ(dump(second), dump(first)) << written;
        EXPECT_EQ(write_rtf(second), written);
    }
}

// Two more that written and read back were no longer what was read: a face name beyond
// the code page (written as \u, read back as question marks), and a picture holding a
// malformed skippable group ({\*\"...}) whose mark then hid the next picture.
TEST(RtfWriter, FaceNamesAndPicturesReadBackAsWritten)
{
    Document faces;
    richtext::Paragraph p;
    richtext::Run run;
    run.text = U"x";
    run.format.face = "\xE6\x98\x8E\xE6\x9C\x9D"; // 明朝
    run.format.charset = 128;
    p.runs.push_back(run);
    faces.paragraphs.push_back(p);
    const std::string written = write_rtf(faces);
    EXPECT_EQ(read_rtf_bytes(written).paragraphs, faces.paragraphs) << written;

    const Document pictures = read_rtf_bytes(
        "{\\rtf1 {\\pict\\pngblip\\picw1\\pich1{\\*\\\"x}00ff} and {\\pict\\pngblip\\picw1\\pich1 00ff}\\par}");
    ASSERT_EQ(pictures.paragraphs.size(), 1u);
    const auto& runs = pictures.paragraphs[0].runs;
    ASSERT_EQ(runs.size(), 3u) << dump(pictures);
    EXPECT_TRUE(runs[0].is_picture && runs[2].is_picture) << dump(pictures);
    EXPECT_EQ(dump(read_rtf_bytes(write_rtf(pictures))), dump(pictures)) << write_rtf(pictures);
}

TEST(RtfReader, SymbolFontCodesBecomeUnicode)
{
    // The Symbol font however its letters are written: plain ASCII, \'hh in the font's
    // charset, RichEdit's private-use \u, and a font called Symbol without a charset.
    // Text of other fonts, and of the dingbat fonts, keeps its codes.
    struct Case {
        const char* body;
        std::u32string text;
    };
    const std::string fonts = "{\\rtf1{\\fonttbl{\\f0\\fnil\\fcharset0 Times New Roman;}{\\f1\\fnil\\fcharset2 Symbol;}"
                              "{\\f2\\fnil Symbol;}{\\f3\\fnil\\fcharset2 Wingdings;}}";
    const Case cases[] = {
        {"A\\f1 abg\\f0 B", U"A\u03b1\u03b2\u03b3B"},
        {"\\f1\\'b7\\'d6\\'a5\\'b9\\'a3\\'b4\\'b8\\'b1", U"\u2022\u221a\u221e\u2260\u2264\u00d7\u00f7\u00b1"},
        {"\\f1\\u61537?\\u61623?\\u8730?", U"\u03b1\u2022\u221a"},
        {"\\f2 p\\'ce", U"\u03c0\u2208"},
        {"\\f3 J\\'fc", U"J\u00fc"},
        {"\\f0 abg\\'b7", U"abg\u00b7"},
        {"\\f1 1+2=3", U"1+2=3"},
    };
    for (const Case& c : cases) {
        const Document doc = read_rtf_bytes(fonts + c.body + "\\par}");
        ASSERT_EQ(doc.paragraphs.size(), 1u) << c.body;
        std::u32string text;
        for (const auto& run : doc.paragraphs[0].runs)
            text += run.text;
        EXPECT_EQ(text, c.text) << c.body << "\n" << dump(doc);
        // Written back in the font's own codes, and read back the same.
        const std::string out = write_rtf(doc);
        EXPECT_EQ(read_rtf_bytes(out).paragraphs, doc.paragraphs) << c.body << "\n" << out;
    }
    const std::string out = write_rtf(read_rtf_bytes(fonts + "\\f1 a\\'b7\\'d6\\par}"));
    EXPECT_NE(out.find("a\\'b7\\'d6"), std::string::npos) << out;
    // A dingbat font's characters go back as its bytes: read as Unicode by another program,
    // Wingdings' check mark would show as a "u" with dots.
    const std::string dingbats = write_rtf(read_rtf_bytes(fonts + "\\f3 J\\'fc\\'a8\\par}"));
    EXPECT_NE(dingbats.find("J\\'fc\\'a8"), std::string::npos) << dingbats;
    EXPECT_EQ(dingbats.find("\\u252"), std::string::npos) << dingbats;
}

TEST(RtfReader, DefaultTabSpacingIsReadAndWrittenBack)
{
    struct Case {
        const char* header;
        int twips;
        const char* written; // what the writer says of it ("": nothing)
    };
    const Case cases[] = {
        {"", 720, ""},
        {"\\deftab708", 708, "\\deftab708"},
        {"\\deftab1134", 1134, "\\deftab1134"},
        {"\\deftab720", 720, ""},
        {"\\deftab0", 720, ""},
        {"\\deftab-5", 720, ""},
    };
    for (const Case& c : cases) {
        const std::string rtf = std::string("{\\rtf1\\ansi") + c.header +
                                "{\\fonttbl{\\f0 Arial;}}\\pard a\\tab b\\par}";
        const Document doc = read_rtf_bytes(rtf);
        EXPECT_EQ(doc.default_tab, c.twips) << rtf;
        EXPECT_EQ(richtext::read_rtf(wxString(rtf), [](richtext::Paragraph&&) {}).default_tab, c.twips) << rtf;
        const std::string out = write_rtf(doc);
        EXPECT_EQ(out.find("\\deftab") != std::string::npos, *c.written != 0) << out;
        if (*c.written) {
            EXPECT_NE(out.find(c.written), std::string::npos) << out;
        }
        EXPECT_EQ(read_rtf_bytes(out).default_tab, c.twips) << out;
    }
}

TEST(RtfReader, TabStopsAndLineSpacing)
{
    const Document doc = read_rtf_bytes(
        "{\\rtf1\\pard\\tx1440\\tqc\\tx4320\\tqr\\tldot\\tx8640\\tqdec\\tlul\\tx7000\\tb500\\tx100\\tleq\\tx1440"
        "\\sl480\\slmult1 a\\tab b\\par"
        "\\sl360\\slmult0 c\\par"
        "\\pard\\sl-300 d\\par}");
    ASSERT_EQ(doc.paragraphs.size(), 3u) << dump(doc);
    using richtext::TabKind;
    using richtext::TabLeader;
    using richtext::TabStop;
    const std::vector<TabStop> tabs = {
        {100, TabKind::Left, TabLeader::None},    {1440, TabKind::Left, TabLeader::Equals},
        {4320, TabKind::Center, TabLeader::None}, {7000, TabKind::Decimal, TabLeader::Underline},
        {8640, TabKind::Right, TabLeader::Dots},
    };
    EXPECT_EQ(doc.paragraphs[0].format.tabs, tabs) << dump(doc);
    EXPECT_EQ(doc.paragraphs[0].format.line_spacing, 480);
    EXPECT_TRUE(doc.paragraphs[0].format.line_multiple);
    // Paragraph formats carry on until \pard; \slmult0 makes it "at least" again.
    EXPECT_EQ(doc.paragraphs[1].format.tabs, tabs);
    EXPECT_EQ(doc.paragraphs[1].format.line_spacing, 360);
    EXPECT_FALSE(doc.paragraphs[1].format.line_multiple);
    EXPECT_TRUE(doc.paragraphs[2].format.tabs.empty());
    EXPECT_EQ(doc.paragraphs[2].format.line_spacing, -300);
    EXPECT_FALSE(doc.paragraphs[2].format.line_multiple);

    const std::string out = write_rtf(doc);
    EXPECT_NE(out.find("\\sl480\\slmult1"), std::string::npos) << out;
    EXPECT_NE(out.find("\\tqr\\tldot\\tx8640"), std::string::npos) << out;
    EXPECT_EQ(read_rtf_bytes(out).paragraphs, doc.paragraphs) << out;

    // Stops beyond what RichEdit keeps are dropped, not grown without bound.
    std::string many = "{\\rtf1\\pard";
    for (int i = 1; i <= 1000; ++i)
        many += "\\tx" + std::to_string(i * 10);
    EXPECT_EQ(read_rtf_bytes(many + " x\\par}").paragraphs[0].format.tabs.size(), richtext::kMaxTabStops);
}

TEST(RtfReader, MalformedInputIsBounded)
{
    struct Case {
        std::string name;
        std::string rtf;
        bool complete;
    };
    const Case cases[] = {
        {"deep", "{\\rtf1 a" + std::string(100000, '{') + "x" + std::string(100000, '}') + "\\par}", false},
        {"unbalanced", "{\\rtf1 a}}}}}}b{{{{", true},
        {"bin past end", "{\\rtf1 {\\pict\\pngblip\\bin999999999 ab}}", false},
        {"odd hex", "{\\rtf1 {\\pict\\pngblip 0g1}x\\'zz\\'4\\par}", true},
        {"negative size", "{\\rtf1\\fs-5 a\\fs0 b\\fs99999999999999999999 c\\par}", true},
        {"huge goal", "{\\rtf1 {\\pict\\pngblip\\picwgoal2147483647\\pichgoal-5\\picscalex99999 00}\\par}", true},
        {"bad unicode", "{\\rtf1\\u1114112?\\u-99999?\\u55296?\\uc-4\\uc999 x\\par}", true},
        {"long word", "{\\rtf1\\" + std::string(10000, 'a') + "1234567890123456789 x\\par}", true},
        {"lone backslash", "{\\rtf1 \\", true},
        {"control word at end", "{\\rtf1\\b", true},
    };
    for (const Case& c : cases) {
        const Document doc = read_rtf_bytes(c.rtf);
        EXPECT_EQ(doc.complete, c.complete) << c.name;
        for (const auto& p : doc.paragraphs)
            for (const auto& run : p.runs) {
                EXPECT_GE(run.format.half_points, 2) << c.name;
                EXPECT_LE(run.format.half_points, 3276) << c.name;
            }
        // Whatever was read can be written and read again.
        EXPECT_EQ(read_rtf_bytes(write_rtf(doc)).plain_text(), doc.plain_text()) << c.name;
    }
    EXPECT_EQ(read_rtf_bytes("{\\rtf1 a" + std::string(100000, '{') + "x" + std::string(100000, '}') + "b\\par}")
                  .plain_text(),
              "ab\n");
}

} // namespace
