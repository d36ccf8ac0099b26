#include "program_fonts.h"

#include "platform/user_paths.h"
#include "quizmint/app/app_state.h"
#include "svg/gdiplus_renderer.h"
#include "tex/fonts/dvi_font.h"

#include <cstdio>
#include <filesystem>

#include <wx/filefn.h>

ProgramFonts::ProgramFonts(bool quiet)
{
    if (quiet && !std::filesystem::exists(platform::program_dir() / "fonts.dat"))
        return;
    const wxString cwd = wxGetCwd();
    {
        AppState state(wxString(), [](const wxString& message) {
            std::fprintf(stderr, "qmtool: %s\n", message.utf8_str().data());
        });
        for (const auto& [name, bytes] : state.GetFonts())
            fonts_.AddMemoryFont(bytes, name.ToStdString());
    }
    wxSetWorkingDirectory(cwd);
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
