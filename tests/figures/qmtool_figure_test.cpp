// qmtool figure: graph and geometry templates run like question items, written as SVG
// and PNG; --labels lists where the placement put each label.
#include "test_environment.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

// Runs the qmtool binary through /bin/sh so that "2>&1" folds its error stream into the captured
// output; the arguments are pasted into the shell line unchanged, so callers wrap each path in
// single quotes.
qmtest::RunResult figure(const std::string& arguments)
{
    return qmtest::run_program(
        {"/bin/sh", "-c", std::string("'") + QMTOOL_ALL_PATH + "' figure " + arguments + " 2>&1"});
}

TEST(QmtoolFigure, RunsAGraphTemplateIntoSvgAndPng)
{
    const fs::path dir = qmtest::make_temp_dir("figure");
    // The template is Lua-processed before it is read as XML: k is set to 2 and <?lua= k ?> prints
    // it into the series data.
    qmtest::write_file(dir / "g.xml", "<graph><?lua k = 2 ?><series d=\"0 0 1 <?lua= k ?>\"/></graph>");
    const std::string svg = (dir / "out.svg").string(), png = (dir / "out.png").string();
    // --png writes a raster copy next to the SVG from the same run.
    auto r = figure("graph '" + (dir / "g.xml").string() + "' '" + svg + "' --width 50 --height 40 --png '" + png +
                    "'");
    ASSERT_EQ(r.status, 0) << r.output;
    // The tool reports the figure size in millimetres with three decimals, so 50 and 40 come back
    // as "50.000 x 40.000 mm".
    EXPECT_NE(r.output.find("graph 50.000 x 40.000 mm"), std::string::npos) << r.output;
    EXPECT_GT(fs::file_size(svg), 500u);
    EXPECT_GT(fs::file_size(png), 500u);

    // The same run gives the same bytes.
    const std::string again = (dir / "again.svg").string();
    // A second run without --png must give byte-identical SVG, so the output is deterministic and
    // does not depend on whether a PNG is also written.
    ASSERT_EQ(figure("graph '" + (dir / "g.xml").string() + "' '" + again + "' --width 50 --height 40").status, 0);
    EXPECT_EQ(qmtest::read_file(svg), qmtest::read_file(again));
}

TEST(QmtoolFigure, RunsAGeometryTemplateAndListsItsLabels)
{
    const fs::path dir = qmtest::make_temp_dir("figure");
    // Point 1's x is computed by Lua as 6; each text is attached to a point, so the placement has
    // two labels to report.
    qmtest::write_file(dir / "f.xml",
                       "<geomfigure><point id=\"1\" x=\"<?lua= 3 * 2 ?>\" y=\"0\"/><point id=\"2\" x=\"-6\" y=\"4\"/>"
                       "<text id=\"3\" type=\"attached\" label=\"P\"><parent ref=\"1\"/></text>"
                       "<text id=\"4\" type=\"attached\" label=\"Q\"><parent ref=\"2\"/></text></geomfigure>");
    const std::string svg = (dir / "f.svg").string(), png = (dir / "f.png").string();
    // The run string is kept so the same figure can be run again at 148 without --labels and
    // --png, for comparison.
    const std::string run = "geom '" + (dir / "f.xml").string() + "' '" + svg +
                            "' --width 40 --height 30 --padding 5 --rot 0.5";
    auto r = figure(run + " --labels --png '" + png + "'");
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("label 'P' at "), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("label 'Q' at "), std::string::npos) << r.output;
    EXPECT_GT(fs::file_size(png), 300u);
    const std::string first = qmtest::read_file(svg);
    // This run writes over the same SVG file; equal text shows that --labels and --png leave the
    // SVG unchanged.
    ASSERT_EQ(figure(run).status, 0);
    EXPECT_EQ(qmtest::read_file(svg), first);

    // Padding, turns and labels belong to geometry figures.
    auto graph = figure("graph '" + (dir / "f.xml").string() + "' '" + svg + "' --padding 3");
    // Status 2 marks a usage error, distinct from the status 1 of a failed run.
    EXPECT_EQ(graph.status, 2);
    EXPECT_NE(graph.output.find("are for geometry figures"), std::string::npos) << graph.output;
}

TEST(QmtoolFigure, TexLabelsAreSetOnTheDatabaseFormat)
{
    // The format file comes from the data directory; without it there is nothing to typeset with,
    // so the test skips.
    const fs::path format = fs::path(QM_DATA_DIR) / "quizmint.fmt";
    if (!fs::exists(format))
        GTEST_SKIP() << "no TeX format in this build";
    const std::string figureXml = "<geomfigure><point id=\"1\" x=\"0\" y=\"0\"/>"
                                  "<text id=\"2\" type=\"attached\" label=\"$$x^2+1\"><parent ref=\"1\"/></text>"
                                  "</geomfigure>";
    // Two temporary databases: one holds the copied format at its root and the template in
    // subfolder q, the other holds only the template.
    const fs::path withFormat = qmtest::make_temp_dir("figuredb");
    fs::copy_file(format, withFormat / "quizmint.fmt");
    fs::create_directories(withFormat / "q");
    qmtest::write_file(withFormat / "q/f.xml", figureXml);
    const fs::path without = qmtest::make_temp_dir("figuredb");
    qmtest::write_file(without / "f.xml", figureXml);

    const std::string svg = (withFormat / "f.svg").string();
    // The template path is relative, so it is found through the --db folder.
    auto typeset = figure("geom q/f.xml '" + svg + "' --db '" + withFormat.string() + "' --labels");
    ASSERT_EQ(typeset.status, 0) << typeset.output;
    EXPECT_NE(typeset.output.find("label '$$x^2+1' at "), std::string::npos) << typeset.output;
    // A label that TeX has set must not report a zero size.
    EXPECT_EQ(typeset.output.find("size 0.0 x 0.0 px"), std::string::npos) << typeset.output;
    // The typeset label is embedded in the SVG as base64 DVI data.
    EXPECT_NE(qmtest::read_file(svg).find("data:application/x-dvi;base64,"), std::string::npos);

    // Without a format TeX fails; the figure is still made, without the typeset label.
    auto failed = figure("geom '" + (without / "f.xml").string() + "' '" + (without / "f.svg").string() + "' --labels");
    ASSERT_EQ(failed.status, 0) << failed.output;
    EXPECT_NE(failed.output.find("label '$$x^2+1' "), std::string::npos) << failed.output;
    EXPECT_EQ(qmtest::read_file(without / "f.svg").find("data:application/x-dvi;base64,"), std::string::npos);
}

TEST(QmtoolFigure, ReportsWhatItCannotDo)
{
    const fs::path dir = qmtest::make_temp_dir("figure");
    qmtest::write_file(dir / "text.xml", "no xml here");
    // Text that is not XML runs without error but yields no picture, which is a failure (status
    // 1), not a usage error.
    auto none = figure("graph '" + (dir / "text.xml").string() + "' '" + (dir / "o.svg").string() + "'");
    EXPECT_EQ(none.status, 1);
    EXPECT_NE(none.output.find("the template made no picture"), std::string::npos) << none.output;
    auto missing = figure("graph '" + (dir / "absent.xml").string() + "' '" + (dir / "o.svg").string() + "'");
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.output.find("Could not find absent.xml"), std::string::npos) << missing.output;
    // The Lua loop prints 20001 points, one more than the 20000-object limit checked below; i % 50
    // keeps the coordinates small.
    qmtest::write_file(dir / "many.xml",
                       "<geomfigure><?lua for i = 1, 20001 do print('<point x=\"' .. i % 50 .. '\" y=\"0\"/>') end "
                       "?></geomfigure>");
    auto many = figure("geom '" + (dir / "many.xml").string() + "' '" + (dir / "o.svg").string() + "'");
    EXPECT_EQ(many.status, 1);
    EXPECT_NE(many.output.find("qmtool figure: The figure has more than 20000 objects."), std::string::npos)
        << many.output;
    // "curve" is not a figure kind the tool knows, so it is rejected as a usage error.
    EXPECT_EQ(figure("curve a b").status, 2);
}

} // namespace
