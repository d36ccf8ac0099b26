/*
 * Turns a TeX font's 8-bit codes into the UTF-16 codes of the host font that draws them, with one
 * function per kind of font. It also finds where the OT1 text layout holds a given Unicode
 * character by scanning ot1_to_unicode for that result. The Computer Modern and OT1 maps are plain
 * arithmetic and a switch. The Arabic map is a 256-entry table built at compile time from a sparse
 * list of code pairs.
 */
#include "tex/fonts/char_maps.h"

#include <array>
#include <utility>

std::uint16_t cm_to_unicode(std::uint8_t c)
{
    // Codes 0-9 move up by 161 (0 → 161, 9 → 170) and codes 10-32 move up by 163 (10 → 173, 32 →
    // 195), so 171 and 172 are never produced. Code 127 goes to 196 and every other code stays as
    // it is.
    if (c <= 9)
        return static_cast<std::uint16_t>(c + 161);
    if (c <= 32)
        return static_cast<std::uint16_t>(c + 163);
    if (c == 127)
        return 196;
    return c;
}

std::uint16_t ot1_to_unicode(std::uint8_t c)
{
    switch (c) {
    case 18: return 0x0060;
    case 19: return 0x00B4;
    case 22: return 0x00AF;
    case 23: return 0x00B0;
    case 24: return 0x00B8;
    case 25: return 0x00DF;
    case 26: return 0x00E6;
    case 27: return 0x0153;
    case 28: return 0x00F8;
    case 29: return 0x00C6;
    case 30: return 0x0152;
    case 31: return 0x00D8;
    case 34: return 0x201D;
    case 39: return 0x2019;
    case 60: return 0x00A1;
    case 62: return 0x00BF;
    case 92: return 0x201C;
    case 94: return 0x02C6;
    case 95: return 0x00B7;
    case 96: return 0x2018;
    case 123: return 0x2013;
    case 124: return 0x2014;
    case 126: return 0x02DC;
    case 127: return 0x00A8;
    default: break;
    }
    // The switch leaves out some codes below 33 (0-17, 20, 21 and 32), and also 125. These have no
    // character in this map and come back as '?', the same value as code 63 itself.
    if (c <= 32 || c == 125)
        return '?';
    return c;
}

int ot1_code_of(char32_t unicode)
{
    // The layout has 128 places; its empty ones read as "?", and only code 63 is one.
    for (int c = 0; c < 128; ++c) {
        const std::uint16_t there = ot1_to_unicode(static_cast<std::uint8_t>(c));
        // A '?' result counts only at c == 63, so a question mark finds 63 and not code 0. Any
        // other character takes its first code: U+2013 finds 123. '}' finds nothing because its
        // place 125 reads '?', and nothing above 0xFFFF can match a 16-bit result.
        if (there == unicode && (there != '?' || c == '?'))
            return c;
    }
    return -1;
}

namespace {

constexpr std::pair<std::uint8_t, std::uint16_t> kArabicCodes[] = {
    {0, 0xFE8D},   {1, 0xFE83},   {2, 0xFE84},   {3, 0xFE87},   {4, 0xFE88},   {5, 0xFE81},   {6, 0xFE82},
    {7, 0xFE91},   {9, 0xFE90},   {10, 0xFE8F},  {11, 0xFE97},  {13, 0xFE96},  {14, 0xFE95},  {15, 0xFE9B},
    {16, 0xFE9C},  {17, 0xFE9A},  {18, 0xFE99},  {19, 0xFE9F},  {20, 0xFEA0},  {21, 0xFE9E},  {22, 0xFE9D},
    {23, 0xFEA3},  {24, 0xFEA4},  {25, 0xFEA2},  {26, 0xFEA1},  {27, 0xFEA7},  {28, 0xFEA8},  {29, 0xFEA6},
    {30, 0xFEA5},  {32, 0x062F},  {33, 0x0021},  {34, 0x0652},  {35, 0x0023},  {36, 0x0024},  {37, 0x066A},
    {38, 0x0026},  {39, 0x0027},  {40, 0x0029},  {41, 0x0028},  {42, 0x066D},  {43, 0x0022},  {44, 0x060C},
    {45, 0x002D},  {46, 0x002E},  {47, 0x005C},  {48, 0x0660},  {49, 0x0661},  {50, 0x0662},  {51, 0x0663},
    {52, 0x0664},  {53, 0x0665},  {54, 0x0666},  {55, 0x0667},  {56, 0x0668},  {57, 0x0669},  {58, 0x003A},
    {59, 0x061B},  {60, 0x00BB},  {62, 0x00AB},  {63, 0x061F},  {64, 0xFEAC},  {65, 0xFE8E},  {67, 0xFEAD},
    {69, 0xFEAF},  {70, 0xFEB3},  {72, 0xFEB2},  {73, 0xFEF4},  {74, 0xFEB7},  {75, 0xFEB8},  {76, 0xFEB6},
    {77, 0xFEB5},  {79, 0xFEBC},  {80, 0xFEBA},  {81, 0xFEB9},  {82, 0xFEBF},  {83, 0xFEC0},  {84, 0xFE94},
    {85, 0xFEEE},  {86, 0xFEC3},  {87, 0xFEC4},  {88, 0xFEC2},  {89, 0xFEF0},  {90, 0xFEC7},  {91, 0xFD3F},
    {92, 0xFEC8},  {93, 0xFD3E},  {94, 0xFEC6},  {95, 0xFEC5},  {96, 0xFECC},  {97, 0x064E},  {98, 0xFE92},
    {100, 0xFEAA}, {102, 0xFED4}, {104, 0xFEEC}, {105, 0x0650}, {107, 0xFEDC}, {108, 0xFEE0}, {109, 0xFEE4},
    {110, 0xFEE8}, {113, 0xFED8}, {114, 0xFEAE}, {115, 0xFEB4}, {116, 0xFE98}, {117, 0x064F}, {119, 0xFEEE},
    {120, 0xFEB1}, {121, 0xFEF4}, {122, 0xFEB0}, {123, 0xFEBE}, {124, 0xFEBD}, {125, 0xFEBB}, {136, 0xFECB},
    {137, 0xFECA}, {138, 0xFEC9}, {139, 0xFECF}, {140, 0xFED0}, {141, 0xFECE}, {142, 0xFECD}, {143, 0xFED3},
    {144, 0xFED2}, {145, 0xFED1}, {146, 0xFED7}, {147, 0xFED6}, {148, 0xFED5}, {149, 0xFEDB}, {150, 0xFEDA},
    {151, 0xFED9}, {152, 0xFEDF}, {153, 0xFEDE}, {154, 0xFEDD}, {155, 0xFEE3}, {156, 0xFEE2}, {157, 0xFEE1},
    {158, 0xFEE7}, {159, 0xFEE6}, {160, 0xFEE5}, {161, 0xFEEB}, {162, 0xFEEA}, {163, 0xFEE9}, {164, 0xFEED},
    {165, 0xFE86}, {166, 0xFE85}, {167, 0xFEF3}, {168, 0xFEF2}, {169, 0xFEF1}, {170, 0xFEC1}, {171, 0xFEEF},
    {173, 0xFE93}, {174, 0xFEFC}, {175, 0xFEFB}, {176, 0xFEF8}, {177, 0xFEF7}, {178, 0xFEFA}, {179, 0xFEF9},
    {180, 0xFEF6}, {181, 0xFEF5}, {182, 0xFE8B}, {183, 0xFE8C}, {184, 0xFE8A}, {185, 0xFE89}, {186, 0x0621},
    {190, 0x064B}, {191, 0x064C}, {192, 0x064D}, {193, 0x064E}, {194, 0x064F}, {195, 0x0650}, {196, 0x0651},
    {197, 0x0652}, {204, 0x0651}, {208, 0xFEAB}, {252, 0xFDF2}, {254, 0x0640},
};

// Unlisted codes keep the zero from value-initialisation, which arabic_to_unicode reports as
// unused. A code listed twice would keep its last pair.
constexpr std::array<std::uint16_t, 256> make_arabic_table()
{
    std::array<std::uint16_t, 256> table{};
    for (const auto& [code, unicode] : kArabicCodes)
        table[code] = unicode;
    return table;
}

constexpr std::array<std::uint16_t, 256> kArabicTable = make_arabic_table();

} // namespace

std::uint16_t arabic_to_unicode(std::uint8_t c)
{
    // Any 8-bit c indexes the 256-entry table in range, so no bounds check is needed.
    return kArabicTable[c];
}
