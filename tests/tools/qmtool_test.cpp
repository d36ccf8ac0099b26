#include "test_environment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

TEST(Qmtool, HelpListsSubcommandsAndUnknownOnesFail)
{
    auto help = qmtest::run_program({QMTOOL_PATH, "--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.output.find("version"), std::string::npos);

    auto unknown = qmtest::run_program({QMTOOL_PATH, "no-such-subcommand"});
    EXPECT_EQ(unknown.status, 2);

    auto none = qmtest::run_program({QMTOOL_PATH});
    EXPECT_EQ(none.status, 2);
}

// qmtool is a small front that typesets itself and hands every other subcommand, with
// its arguments and its exit status, to qmtool-all.
TEST(Qmtool, OtherSubcommandsGoToTheFullToolWithTheirArgumentsAndStatus)
{
    auto help = qmtest::run_program({QMTOOL_PATH, "--help"});
    EXPECT_NE(help.output.find("tex --fmt"), std::string::npos) << help.output;
    EXPECT_NE(help.output.find("render-dvi"), std::string::npos) << help.output;

    auto version = qmtest::run_program({QMTOOL_PATH, "version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_NE(version.output.find("Quizmint"), std::string::npos) << version.output;

    // A subcommand's own failure keeps its status through the hand-over.
    auto bad = qmtest::run_program({QMTOOL_PATH, "render-dvi", "/no/such/file.dvi", "/no/such/out.png"});
    EXPECT_NE(bad.status, 0);
    EXPECT_NE(bad.status, 2) << bad.output;

    // tex without its arguments: its own usage status.
    EXPECT_EQ(qmtest::run_program({QMTOOL_PATH, "tex"}).status, 2);
}

// The front starts as quickly as TeX or an SVG converter only while it loads no GUI
// toolkit: linking one object of a library that also holds window code (a unity batch
// that mixes both, say) brings in wxWidgets' GUI and GTK with their dozens of libraries.
TEST(Qmtool, FrontNeedsNoGuiLibrary)
{
    auto dynamic = qmtest::run_program({"readelf", "--dynamic", "--wide", QMTOOL_PATH});
    ASSERT_EQ(dynamic.status, 0) << dynamic.output;

    std::vector<std::string> needed;
    const std::string marker = "Shared library: [";
    for (std::size_t at = dynamic.output.find(marker); at != std::string::npos; at = dynamic.output.find(marker, at)) {
        at += marker.size();
        needed.push_back(dynamic.output.substr(at, dynamic.output.find(']', at) - at));
    }
    // What the front does need is listed: an empty list would mean the output was misread.
    ASSERT_NE(std::find(needed.begin(), needed.end(), "libcairo.so.2"), needed.end()) << dynamic.output;

    // wx's GUI and GTK; and gdk-pixbuf, which metafile pictures open only when they decode
    // one, since it brings GLib, GIO and half a dozen more.
    for (const char* refused : {"libwx_gtk3u_", "libgtk-3.", "libgdk-3.", "libgdk_pixbuf-2.0."}) {
        for (const auto& library : needed)
            EXPECT_NE(library.rfind(refused, 0), 0u) << "qmtool needs " << library;
    }
}
