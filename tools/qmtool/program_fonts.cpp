#include "program_fonts.h"

#include "quizmint/app/app_state.h"
#include "tex/fonts/dvi_font.h"

#include <cstdio>
#include <wx/filefn.h>

ProgramFonts::ProgramFonts()
{
    const wxString cwd = wxGetCwd();
    AppState state(wxString(), [](const wxString& message) {
        std::fprintf(stderr, "qmtool: %s\n", message.utf8_str().data());
    });
    wxSetWorkingDirectory(cwd);
    for (const auto& [name, bytes] : state.GetFonts())
        fonts_.AddMemoryFont(bytes.data(), bytes.size(), name.ToStdString());
    set_font_collection(&fonts_);
}

ProgramFonts::~ProgramFonts()
{
    set_font_collection(nullptr);
}
