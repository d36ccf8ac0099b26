/*
 * Tests how coordSys settings are read from XML, written back as text, and saved to or loaded from
 * files. read_xml parses a UTF-8 string into a wxXmlDocument and passes its root to
 * readProperties. The ReadCase table pairs one document with checks on a fresh graph, so each case
 * sees the defaults plus only its own XML. The writer tests round-trip changed_graph through
 * writeProperties and read_xml, compare field by field with expect_same_settings, pin parts of the
 * default text, and check that numbers ignore a decimal-comma locale. The file tests drive
 * saveProperties and loadProperties in temporary directories, covering overwrite refusal, hostile
 * documents and failures.
 */
#include "graph/coord_sys.h"
#include "hostile_xml.h"
#include "test_environment.h"

#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <wx/sstream.h>
#include <wx/xml/xml.h>

namespace {

void read_xml(coordSys& cs, const std::string& xml)
{
    // The XML goes in as UTF-8 text, and Load is told the same encoding.
    wxStringInputStream in(wxString::FromUTF8(xml));
    wxXmlDocument doc;
    // A fatal assertion in this void helper only returns from read_xml. The calling test still
    // fails, but its later checks run against the graph's unchanged defaults.
    ASSERT_TRUE(doc.Load(in, "UTF-8")) << xml;
    cs.readProperties(doc.GetRoot());
}

std::string grid(const std::string& children)
{
    // The settings element is wrapped in a graph root, matching the layout of the sample files.
    return "<graph><gridProperties>" + children + "</gridProperties></graph>";
}

// No name generator is given below, so gtest labels these cases by index; name only documents each
// case for readers. check receives the graph after reading.
struct ReadCase {
    const char* name;
    std::string xml;
    std::function<void(const coordSys&)> check;
};

class SettingsReader : public testing::TestWithParam<ReadCase> {};

TEST_P(SettingsReader, AppliesTheSettings)
{
    // A new graph per case, so each check compares against defaults: view -5 to 5, font size 12.
    coordSys cs;
    read_xml(cs, GetParam().xml);
    GetParam().check(cs);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsReader,
    testing::Values(
        ReadCase{"view", grid("<xmin>-1.5</xmin><xmax>6</xmax><ymin> -2e1</ymin><ymax>+3</ymax>"),
                 [](const coordSys& cs) { EXPECT_EQ(cs.getView(), viewRect(-1.5, 6, -20, 3)); }},
        ReadCase{"view values are clamped", grid("<xmin>-1e300</xmin><ymax>1e-200</ymax>"),
                 [](const coordSys& cs) {
                     // -1e300 is clamped to -1e150, and the tiny 1e-200 is raised to 1e-150.
                     EXPECT_EQ(cs.getViewXMin(), -1e150);
                     EXPECT_EQ(cs.getViewYMax(), 1e-150);
                 }},
        ReadCase{"non-numbers and NaN", grid("<xmin>abc</xmin><xmax>nan</xmax><fontSize>abc</fontSize>"),
                 [](const coordSys& cs) {
                     EXPECT_EQ(cs.getViewXMin(), 0); // no number reads as 0
                     EXPECT_EQ(cs.getViewXMax(), 5); // NaN refused
                     EXPECT_EQ(cs.getFontSize(), 12);
                 }},
        ReadCase{"nested in another element",
                 "<root><a><gridProperties><fontSize>14</fontSize></gridProperties></a></root>",
                 [](const coordSys& cs) { EXPECT_EQ(cs.getFontSize(), 14); }},
        ReadCase{"settings element nested in a settings element is not looked at",
                 grid("<gridProperties><fontSize>20</fontSize></gridProperties><gridStyle>1</gridStyle>"),
                 [](const coordSys& cs) {
                     // The inner settings element is skipped, so the font stays 12. Its sibling
                     // gridStyle still applies.
                     EXPECT_EQ(cs.getFontSize(), 12);
                     EXPECT_EQ(cs.gridStyle, 1);
                 }},
        ReadCase{"names are case-sensitive",
                 "<r><gridproperties><gridProperties><xShowTicks>0</xShowTicks><xshowTicks>0</xshowTicks>"
                 "<yshowTicks>0</yshowTicks></gridProperties></gridproperties></r>",
                 [](const coordSys& cs) {
                     // The outer lower-case element is not a settings element, but the one nested
                     // in it is found. Inside it, only the exactly spelled xShowTicks takes
                     // effect, so y keeps its default of true.
                     EXPECT_FALSE(cs.xAxis.showTicks);
                     EXPECT_TRUE(cs.yAxis.showTicks);
                 }},
        ReadCase{"integers truncate, booleans are integers",
                 grid("<gridStyle>2.9</gridStyle><equalScaling>0.5</equalScaling>"
                      "<originAlwaysViewable>-3</originAlwaysViewable>"),
                 [](const coordSys& cs) {
                     // 2.9 truncates to 2, 0.5 truncates to 0 and so false, and -3 is non-zero and
                     // so true.
                     EXPECT_EQ(cs.gridStyle, 2);
                     EXPECT_FALSE(cs.equalScaling);
                     EXPECT_TRUE(cs.originAlwaysViewable);
                 }},
        ReadCase{"custom x labels with nbsp and rotation",
                 grid("<customXTickLabels><label>A</label><label>nbsp</label><rotate>45</rotate></customXTickLabels>"),
                 [](const coordSys& cs) {
                     ASSERT_TRUE(cs.getHasCustomXTickLabels());
                     // A label reading nbsp becomes an empty string, mirroring the writer, which
                     // writes an empty label as nbsp.
                     EXPECT_EQ(cs.getCustomXTickLabels(), (std::vector<wxString>{"A", ""}));
                     EXPECT_EQ(cs.getXTickLabelRotation(), 45);
                 }},
        ReadCase{"empty custom labels keep the previous ones",
                 grid("<customYTickLabels><label>p</label></customYTickLabels><customYTickLabels/>"
                      "<customXTickLabels><rotate>-10</rotate></customXTickLabels>"),
                 [](const coordSys& cs) {
                     // The empty second element leaves "p" in place. The x element holds only a
                     // rotation and no labels, so x gets no custom labels and the rotation stays
                     // 0.
                     EXPECT_EQ(cs.getCustomYTickLabels(), (std::vector<wxString>{"p"}));
                     EXPECT_FALSE(cs.getHasCustomXTickLabels());
                     EXPECT_EQ(cs.getXTickLabelRotation(), 0);
                 }},
        ReadCase{"y rotation is ignored",
                 grid("<customYTickLabels><label>a</label><rotate>30</rotate></customYTickLabels>"),
                 [](const coordSys& cs) { EXPECT_EQ(cs.getXTickLabelRotation(), 0); }},
        ReadCase{"axis intersection with one child", grid("<axisIntersection><y>2</y><z>9</z></axisIntersection>"),
                 [](const coordSys& cs) { EXPECT_EQ(cs.axisIntersection, wxRealPoint(0, 2)); }},
        ReadCase{"absurd axis intersection", grid("<axisIntersection><x>inf</x><y>1e200</y></axisIntersection>"),
                 [](const coordSys& cs) { EXPECT_EQ(cs.axisIntersection, wxRealPoint(0, 1e150)); }},
        ReadCase{"axis labels are raw text", grid("<xAxisLabel>t &lt;s&gt;</xAxisLabel><yAxisLabel>12</yAxisLabel>"),
                 [](const coordSys& cs) {
                     // The entity is decoded by the XML parser and the text is kept as it is; "12"
                     // stays text and is not read as a number.
                     EXPECT_EQ(cs.getXAxisLabel(), "t <s>");
                     EXPECT_EQ(cs.getYAxisLabel(), "12");
                 }},
        ReadCase{"refused tick settings",
                 grid("<xMaxTicks>1</xMaxTicks><yMaxTicks>1e12</yMaxTicks><xTickUnit>0</xTickUnit>"
                      "<yMinorTickUnit>-2</yMinorTickUnit><xMaxMinorTicks>7</xMaxMinorTicks>"),
                 [](const coordSys& cs) {
                     // Both 1 and 1e12 are refused and leave the default of 10. Units of 0 and -2
                     // are refused, so the units stay positive. A minor-tick count of 7 is
                     // accepted.
                     EXPECT_EQ(cs.getXMaxTicks(), 10);
                     EXPECT_EQ(cs.getYMaxTicks(), 10);
                     EXPECT_EQ(cs.xAxis.getMaxMinorTicks(), 7);
                     EXPECT_GT(cs.getXTickUnit(), 0);
                     EXPECT_GT(cs.yAxis.getMinorTickUnit(), 0);
                 }},
        ReadCase{"auto scale flags", grid("<xAutoScale>0</xAutoScale><yMinorAutoScale>0</yMinorAutoScale>"),
                 [](const coordSys& cs) {
                     // xAutoScale of 0 clears both x flags. yMinorAutoScale affects only the y
                     // minor flag.
                     EXPECT_FALSE(cs.xAxis.autoScale);
                     EXPECT_FALSE(cs.xAxis.minorAutoScale);
                     EXPECT_TRUE(cs.yAxis.autoScale);
                     EXPECT_FALSE(cs.yAxis.minorAutoScale);
                 }},
        ReadCase{"positions and axes style",
                 grid("<xTickLabelPosition>3</xTickLabelPosition><yTickLabelPosition>8</yTickLabelPosition>"
                      "<xAxisLabelPosition>5</xAxisLabelPosition><yAxisLabelPosition>16</yAxisLabelPosition>"
                      "<axesStyle>2</axesStyle>"),
                 [](const coordSys& cs) {
                     // The x tick-label position 3 reads back as 2, and the y axis-label position
                     // 16 reads back as 10; the other values pass through unchanged.
                     EXPECT_EQ(cs.getXTickLabelPosition(), 2);
                     EXPECT_EQ(cs.getYTickLabelPosition(), 8);
                     EXPECT_EQ(cs.getXAxisLabelPosition(), 5);
                     EXPECT_EQ(cs.getYAxisLabelPosition(), 10);
                     EXPECT_EQ(cs.getAxesStyle(), 2);
                 }},
        ReadCase{"huge integers are clamped, not undefined",
                 grid("<drawingTime>1e300</drawingTime><gridStyle>-1e300</gridStyle>"),
                 [](const coordSys& cs) {
                     // Huge values are clamped to the 32-bit int range. The minimum is written as
                     // -2147483647 - 1 because the literal 2147483648 does not fit in an int.
                     EXPECT_EQ(cs.drawingTime, 2147483647);
                     EXPECT_EQ(cs.gridStyle, -2147483647 - 1);
                 }},
        ReadCase{"default zoom captures the view read so far",
                 grid("<xmin>-2</xmin><setDefaultZoom>1</setDefaultZoom><xmax>9</xmax>"),
                 [](const coordSys& cs) {
                     // setDefaultZoom 1 snapshots the view as read so far: xmin is -2 but xmax is
                     // still the default 5. The later xmax of 9 changes only the view.
                     EXPECT_EQ(cs.defaultZoom, viewRect(-2, 5, -5, 5));
                     EXPECT_EQ(cs.getViewXMax(), 9);
                 }},
        ReadCase{"default zoom of 0 changes nothing", grid("<xmin>-2</xmin><setDefaultZoom>0</setDefaultZoom>"),
                 [](const coordSys& cs) { EXPECT_EQ(cs.defaultZoom, viewRect(-5, 5, -5, 5)); }},
        ReadCase{"trig flags",
                 grid("<xTrigScale>1</xTrigScale><yTrigScale>0</yTrigScale><xmin>-2</xmin>"
                      "<setDefaultZoom>1</setDefaultZoom>"),
                 [](const coordSys& cs) {
                     EXPECT_TRUE(cs.xTrigScale);
                     // With the trig scale on, the snapshot's xmin is -2 * pi, about -6.283,
                     // rather than -2.
                     EXPECT_DOUBLE_EQ(cs.defaultZoom.xmin, -2 * M_PI); // world units
                 }},
        ReadCase{"two settings elements apply in document order",
                 "<r><gridProperties><fontSize>9</fontSize></gridProperties><x><gridProperties><fontSize>11</fontSize>"
                 "</gridProperties></x></r>",
                 [](const coordSys& cs) { EXPECT_EQ(cs.getFontSize(), 11); }}));

TEST(SettingsReader, NullNodeAndDeepNestingAreHarmless)
{
    coordSys cs;
    // A null root must return without touching the graph.
    cs.readProperties(nullptr);
    std::string deep;
    for (int i = 0; i < 1000; ++i)
        deep += "<a>";
    deep += "<gridProperties><fontSize>30</fontSize></gridProperties>";
    for (int i = 0; i < 1000; ++i)
        deep += "</a>";
    // The same graph is reused, so a font size of 30 can only come from the second, shallow read.
    // Three levels of nesting are still accepted.
    read_xml(cs, deep);
    EXPECT_EQ(cs.getFontSize(), 12); // too deep to be a settings element of a graph
    read_xml(cs, "<a><b><gridProperties><fontSize>30</fontSize></gridProperties></b></a>");
    EXPECT_EQ(cs.getFontSize(), 30);
}

// A graph with every written setting changed from its default.
coordSys changed_graph()
{
    coordSys cs;
    cs.setXMin(-2.5);
    cs.setXMax(7.25);
    cs.setYMin(-0.001);
    cs.setYMax(123456);
    cs.xTrigScale = true;
    cs.xAxis.setMaxTicks(7);
    cs.yAxis.setMaxTicks(12);
    cs.xAxis.setMaxMinorTicks(20);
    cs.yAxis.setMaxMinorTicks(30);
    cs.setXAutoScale(false);
    cs.yAxis.minorAutoScale = false;
    cs.xAxis.setTickUnit(0.5);
    cs.yAxis.setTickUnit(2);
    cs.xAxis.setMinorTickUnit(0.125);
    cs.yAxis.setMinorTickUnit(0.25);
    cs.xAxis.showTicks = false;
    cs.yAxis.showMinorTicks = false;
    cs.xAxis.showTickLabels = false;
    // The labels include an empty one, markup characters and UTF-8 bytes, so writing must escape
    // them and turn the empty one into nbsp.
    cs.setCustomXTickLabels({"Mon", "", "a < b & c", "\xC3\xA9t\xC3\xA9"});
    cs.setCustomYTickLabels({"\"q\" 'r'"});
    cs.setXAxisLabel("time <s>");
    // FromUTF8 gives the non-ASCII label as wide text, together with an ampersand that must be
    // escaped.
    cs.setYAxisLabel(wxString::FromUTF8("\xCF\x80 & co"));
    cs.axisIntersection = wxRealPoint(1.5, -2);
    cs.gridStyle = 4;
    cs.setAxesStyle(1);
    cs.equalScaling = true;
    cs.originAlwaysViewable = true;
    cs.axesAlwaysViewable = false;
    cs.setXTickLabelPosition(2);
    cs.setYTickLabelPosition(8);
    cs.setXAxisLabelPosition(5);
    cs.setYAxisLabelPosition(9);
    cs.setFontSize(17);
    cs.drawingTime = 3500;
    return cs;
}

void expect_same_settings(const coordSys& a, const coordSys& b)
{
    EXPECT_EQ(a.getView(), b.getView());
    EXPECT_EQ(a.xTrigScale, b.xTrigScale);
    EXPECT_EQ(a.yTrigScale, b.yTrigScale);
    auto same_axis = [](const coordAxis& p, const coordAxis& q) {
        EXPECT_EQ(p.getMaxTicks(), q.getMaxTicks());
        EXPECT_EQ(p.getMaxMinorTicks(), q.getMaxMinorTicks());
        EXPECT_EQ(p.autoScale, q.autoScale);
        EXPECT_EQ(p.minorAutoScale, q.minorAutoScale);
        // Tick units are compared only when auto scale is off on that axis, so an auto-scaled axis
        // may read back a different unit.
        if (!p.autoScale) {
            EXPECT_EQ(p.getTickUnit(), q.getTickUnit());
        }
        if (!p.minorAutoScale) {
            EXPECT_EQ(p.getMinorTickUnit(), q.getMinorTickUnit());
        }
        EXPECT_EQ(p.showTicks, q.showTicks);
        EXPECT_EQ(p.showMinorTicks, q.showMinorTicks);
        EXPECT_EQ(p.showTickLabels, q.showTickLabels);
        EXPECT_EQ(p.shown, q.shown);
        EXPECT_EQ(p.label, q.label);
    };
    same_axis(a.xAxis, b.xAxis);
    same_axis(a.yAxis, b.yAxis);
    EXPECT_EQ(a.getCustomXTickLabels(), b.getCustomXTickLabels());
    EXPECT_EQ(a.getCustomYTickLabels(), b.getCustomYTickLabels());
    EXPECT_EQ(a.axisIntersection, b.axisIntersection);
    EXPECT_EQ(a.gridStyle, b.gridStyle);
    EXPECT_EQ(a.equalScaling, b.equalScaling);
    EXPECT_EQ(a.originAlwaysViewable, b.originAlwaysViewable);
    EXPECT_EQ(a.axesAlwaysViewable, b.axesAlwaysViewable);
    EXPECT_EQ(a.getXTickLabelPosition(), b.getXTickLabelPosition());
    EXPECT_EQ(a.getYTickLabelPosition(), b.getYTickLabelPosition());
    EXPECT_EQ(a.getXAxisLabelPosition(), b.getXAxisLabelPosition());
    EXPECT_EQ(a.getYAxisLabelPosition(), b.getYAxisLabelPosition());
    EXPECT_EQ(a.getFontSize(), b.getFontSize());
    EXPECT_EQ(a.drawingTime, b.drawingTime);
}

TEST(SettingsWriter, WrittenTextReadsBackToTheSameSettings)
{
    coordSys original = changed_graph();
    coordSys copy;
    // The written text is read with the same helper the reader tests use, so it must be
    // well-formed UTF-8 XML.
    read_xml(copy, original.writeProperties());
    expect_same_settings(original, copy);
    EXPECT_TRUE(copy.getHasCustomXTickLabels());
    EXPECT_EQ(copy.defaultZoom, viewRect(-5, 5, -5, 5)); // the original's default zoom is the default

    // Writing the copy gives the same text again.
    EXPECT_EQ(copy.writeProperties(), original.writeProperties());
}

TEST(SettingsWriter, DefaultGraphText)
{
    coordSys cs;
    const std::string text = cs.writeProperties();
    // rfind with position 0 is a starts-with check: the text must begin with the declaration, the
    // settings element and then xmin.
    EXPECT_EQ(text.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n  <gridProperties>\n    <xmin>-5</xmin>\n", 0),
              0u);
    // Even with no custom labels, an empty customXTickLabels element is written.
    EXPECT_NE(text.find("    <customXTickLabels>\n    </customXTickLabels>\n"), std::string::npos);
    EXPECT_NE(text.find("    <axisIntersection>\n      <x>0</x>\n      <y>0</y>\n    </axisIntersection>\n"),
              std::string::npos);
    EXPECT_NE(text.find("<xTickUnit>1</xTickUnit>"), std::string::npos);
    EXPECT_NE(text.find("<setDefaultZoom>0</setDefaultZoom>\n  </gridProperties>\n"), std::string::npos);
    // minorGridStyle is never written, so it cannot survive a round trip.
    EXPECT_EQ(text.find("minorGridStyle"), std::string::npos);

    // Any change to the default zoom, even to one bound, writes the flag as 1.
    cs.defaultZoom.ymax = 6;
    EXPECT_NE(cs.writeProperties().find("<setDefaultZoom>1</setDefaultZoom>"), std::string::npos);
    cs.setCustomXTickLabels({"", "b"});
    EXPECT_NE(cs.writeProperties().find("      <label>nbsp</label>\n      <label>b</label>\n"), std::string::npos);
}

// Only a flag is written for the default zoom. Because setDefaultZoom is the last element, the
// reader snapshots the whole written view, (-3, 5, -5, 5), rather than the original's (-1, 1, -1,
// 1).
TEST(SettingsWriter, WrittenDefaultZoomIsTheWrittenView)
{
    coordSys original;
    original.setXMin(-3);
    original.defaultZoom = viewRect(-1, 1, -1, 1);
    coordSys copy;
    read_xml(copy, original.writeProperties());
    EXPECT_EQ(copy.defaultZoom, viewRect(-3, 5, -5, 5));
}

// Switches LC_NUMERIC to a locale with a decimal comma, making one with localedef when
// none is installed; false when that cannot be done here.
bool use_comma_locale()
{
    // Installed locales are tried first; setlocale returns null for a name that is not available.
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8"})
        if (std::setlocale(LC_NUMERIC, name))
            return true;
    const auto dir = qmtest::make_temp_dir("locales");
    const auto target = (dir / "de_DE.UTF-8").string();
    // localedef compiles a German UTF-8 locale into the temporary directory, and LOCPATH then
    // makes setlocale look there.
    auto made = qmtest::run_program({"/usr/bin/localedef", "-i", "de_DE", "-f", "UTF-8", target});
    if (made.status != 0)
        return false;
    setenv("LOCPATH", dir.c_str(), 1);
    return std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
}

TEST(SettingsWriter, NumbersUseADecimalPointWhateverTheLocale)
{
    if (!use_comma_locale())
        GTEST_SKIP() << "no locale with a decimal comma can be had here";
    char probe[16];
    // If the locale is really in force, %g writes 2.5 as "2,5"; the check below confirms that.
    std::snprintf(probe, sizeof probe, "%g", 2.5);
    EXPECT_STREQ(probe, "2,5"); // the locale is really in force

    coordSys cs;
    cs.setXMin(-2.5);
    cs.xAxis.setRange(-0.5, 0.5);
    const std::string text = cs.writeProperties();
    coordSys copy;
    read_xml(copy, text);
    // Writing, reading and tick-label formatting all run while the comma locale is active. Only
    // after that is LC_NUMERIC set back to "C", before the checks, so the rest of the process runs
    // in "C".
    const wxString tick = cs.tickLabelText(0.25, false);
    std::setlocale(LC_NUMERIC, "C");

    EXPECT_NE(text.find("<xmin>-2.5</xmin>"), std::string::npos);
    // For the range -0.5 to 0.5, the x tick unit is written as 0.1 with a point, not a comma.
    EXPECT_NE(text.find("<xTickUnit>0.1</xTickUnit>"), std::string::npos);
    EXPECT_EQ(copy.getViewXMin(), -2.5);
    EXPECT_EQ(tick, "0.25");
}

TEST(SettingsFiles, SaveAndLoad)
{
    auto dir = qmtest::make_temp_dir("graph-settings");
    const auto path = dir / "settings.xml";
    coordSys original = changed_graph();
    // With overwriting off, saving still succeeds because the file does not exist yet. The file
    // must then hold exactly the text writeProperties gives.
    ASSERT_TRUE(original.saveProperties(path.string(), false));
    EXPECT_EQ(qmtest::read_file(path), original.writeProperties());

    coordSys loaded;
    ASSERT_TRUE(loaded.loadProperties(path.string()));
    expect_same_settings(original, loaded);

    // An existing file is kept unless overwriting is asked for.
    coordSys other;
    // The file now exists and overwriting is off, so saving fails and the file keeps the original
    // text.
    EXPECT_FALSE(other.saveProperties(path.string(), false));
    EXPECT_EQ(qmtest::read_file(path), original.writeProperties());
    EXPECT_TRUE(other.saveProperties(path.string(), true));
    EXPECT_EQ(qmtest::read_file(path), other.writeProperties());

    // No temporary files are left behind.
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        (void)entry;
        ++files;
    }
    // After two successful saves and one refused save, settings.xml must be the only entry in the
    // directory.
    EXPECT_EQ(files, 1);
}

TEST(SettingsFiles, HostileFilesAreRefusedOrReadQuickly)
{
    auto dir = qmtest::make_temp_dir("graph-settings-hostile");
    // Each case supplies a document and whether loading it should succeed. The name is traced so a
    // failure shows which document caused it.
    for (const hostile_xml::Case& c : hostile_xml::cases("gridProperties")) {
        SCOPED_TRACE(c.name);
        qmtest::write_file(dir / "s.xml", c.xml);
        coordSys cs;
        const double start = hostile_xml::cpu_seconds();
        EXPECT_EQ(cs.loadProperties((dir / "s.xml").string()), c.readable);
        // A guard against stalls, not a speed test.
        EXPECT_LT(hostile_xml::cpu_seconds() - start, hostile_xml::kStallSeconds);
        // Whether or not a hostile document loads, the font size must stay 12.
        EXPECT_EQ(cs.getFontSize(), 12);
    }
}

TEST(SettingsFiles, FailuresAreReported)
{
    auto dir = qmtest::make_temp_dir("graph-settings-bad");
    coordSys cs;
    // A save into a directory that does not exist fails, even with overwriting allowed.
    EXPECT_FALSE(cs.saveProperties((dir / "missing" / "s.xml").string(), true));
    EXPECT_FALSE(cs.loadProperties((dir / "none.xml").string()));
    qmtest::write_file(dir / "broken.xml", "<gridProperties><fontSize>20</fontSize>");
    // The unclosed element makes the load fail, and the font size of 20 inside it is not applied.
    EXPECT_FALSE(cs.loadProperties((dir / "broken.xml").string()));
    EXPECT_EQ(cs.getFontSize(), 12);
    qmtest::write_file(dir / "good.xml", "<gridProperties><fontSize>20</fontSize></gridProperties>");
    // The same graph then loads a well-formed file, and its font size of 20 does apply.
    EXPECT_TRUE(cs.loadProperties((dir / "good.xml").string()));
    EXPECT_EQ(cs.getFontSize(), 20);
}

} // namespace
