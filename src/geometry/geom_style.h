#pragma once
// The drawing style every geometry object holds by value, and the label alignment
// flags shared by objects, figure labels and the label placement.
#include <wx/colour.h>
#include <wx/font.h>
#include <wx/pen.h>
#include <wx/string.h>

enum geom_align : int {
    geom_align_top = 1,
    geom_align_left = 2,
    geom_align_hcentre = 4,
    geom_align_vcentre = 8,
    geom_align_right = 16,
    geom_align_bottom = 32,
    geom_align_acentre = 64,
    geom_align_leader = 128, // placed away from its anchor; drawn with a leader line
};

enum geom_linestyle : int { geom_solid = 100, geom_dotted = 101, geom_dashed = 103 };

inline wxPenStyle geom_pen_style(int linestyle)
{
    switch (linestyle) {
    case geom_dotted: return wxPENSTYLE_DOT;
    case geom_dashed: return wxPENSTYLE_SHORT_DASH;
    default: return wxPENSTYLE_SOLID;
    }
}
enum geom_decoration : int {
    geom_deco_none = 0,
    geom_deco_tick = 1,
    geom_deco_parallel = 2,
    geom_deco_paralleltick = 3,
    geom_deco_eqangle = 4,
    geom_deco_dynamicparallel = 5,
};
enum geom_end_decoration : int {
    geom_end_none = 0,
    geom_end_arrow = 1,
    geom_end_filledcircle = 2,
    geom_end_outlinecircle = 3
};

inline wxFont geom_default_label_font()
{
    return wxFont(11, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false, wxString(),
                  wxFONTENCODING_CP1252);
}

struct geom_style {
    bool visible = true;
    bool cangrab = true;
    wxString label;
    int labeldata = 0;
    wxFont labelfont = geom_default_label_font();
    int labeloffx = 0;
    int labeloffy = 0;
    int alignment = geom_align_top | geom_align_left;
    bool autoplace = true;
    wxColour colour = *wxBLACK; // the null colour: not shown
    int thickness = 1;
    int linestyle = geom_solid;
    int decoration = geom_deco_none;
    int tickcount = 1;
    int parallelcount = 1;
    bool trace = false;
    int eqanglemarker = 0;
    bool wraplabels = true;
    wxColour fill; // null: no fill
    int startdecoration = geom_end_none;
    int enddecoration = geom_end_none;
};
