#pragma once
// The program's fonts, loaded from "fonts.dat" of the program folder the way the program
// loads them, and installed for the DVI fonts while the object lives.
#include "platform/graphics/font.h"

class ProgramFonts {
public:
    ProgramFonts();
    ~ProgramFonts();
    ProgramFonts(const ProgramFonts&) = delete;
    ProgramFonts& operator=(const ProgramFonts&) = delete;
    int count() const { return fonts_.GetFamilyCount(); }

private:
    gfx::PrivateFontCollection fonts_;
};
