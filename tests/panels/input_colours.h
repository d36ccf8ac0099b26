#pragma once
// The background the input panels give a field whose text is not accepted.
#include <wx/colour.h>

namespace qmtest {

inline const wxColour kErrorColour(255, 128, 128);

} // namespace qmtest
