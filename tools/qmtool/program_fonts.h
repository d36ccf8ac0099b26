#pragma once
// The program's fonts for the drawing commands: loaded from "fonts.dat" of the program
// folder the way the program loads them, and installed for the DVI and SVG renderers
// while the object lives.
#include "platform/graphics/font.h"

class ProgramFonts {
public:
    // quiet: say nothing when there is no "fonts.dat" (the SVG renderer then takes every
    // family from the installed fonts).
    explicit ProgramFonts(bool quiet = false);
    ~ProgramFonts();
    ProgramFonts(const ProgramFonts&) = delete;
    ProgramFonts& operator=(const ProgramFonts&) = delete;
    int count() const { return fonts_.GetFamilyCount(); }

private:
    gfx::PrivateFontCollection fonts_;
};
