#pragma once
// A coordSys whose text measuring is a fixed rule (7 px per character, 10 px high, at any
// font size), so that margins and label positions can be computed by hand.
#include "graph/coord_sys.h"

class fixedMetricsSys : public coordSys {
public:
    static constexpr int charWidth = 7;
    static constexpr int lineHeight = 10;
    wxSize measureText(const wxString& text, const wxFont&) const override
    {
        return wxSize(static_cast<int>(text.length()) * charWidth, lineHeight);
    }
};
