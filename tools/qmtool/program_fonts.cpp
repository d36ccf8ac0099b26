/*
 * Loads the fonts archive from the program folder into a private collection, each font keyed by
 * its TeX name, and installs that collection for the DVI and SVG renderers. The destructor
 * uninstalls it only from renderers that still point at it, so any collection installed since is
 * left untouched.
 */
#include "program_fonts.h"

#include "platform/user_paths.h"
#include "svg/gdiplus_renderer.h"
#include "tex/fonts/dvi_font.h"
#include "util/data_archive.h"

#include <cstdio>
#include <filesystem>

ProgramFonts::ProgramFonts(bool quiet)
{
    const std::filesystem::path file = platform::program_dir() / "fonts.dat";
    // When quiet and there is no archive, nothing is loaded or installed, so the destructor
    // changes nothing.
    if (quiet && !std::filesystem::exists(file))
        return;
    // The program's own reader, without the rest of its state (which would bring the
    // windowing libraries into the lean front of qmtool).
    const bool opened = qmutil::read_font_archive(wxString(file.string()),
                                                  [this](const wxString& tex_name, qmutil::FontBytes bytes) {
                                                      fonts_.AddMemoryFont(std::move(bytes), tex_name.ToStdString());
                                                  });
    // A failed read is only reported; the collection is installed regardless.
    if (!opened)
        std::fprintf(
            stderr,
            "qmtool: Can't load required fonts from the file 'fonts.dat'.\nSome features might be unavailable.\n");
    set_font_collection(&fonts_);
    SVG::set_svg_font_collection(&fonts_);
}

ProgramFonts::~ProgramFonts()
{
    if (font_collection() == &fonts_)
        set_font_collection(nullptr);
    if (SVG::svg_font_collection() == &fonts_)
        SVG::set_svg_font_collection(nullptr);
}
