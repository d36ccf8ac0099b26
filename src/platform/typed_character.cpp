#include "platform/typed_character.h"

#include <gdk/gdk.h>
#include <wx/event.h>

namespace platform {

int typed_character(const wxKeyEvent& event)
{
    // On GTK the raw key code is the event's key symbol, already shifted: a French layout's
    // Shift+& gives "1" here, while the key code says "&".
    return static_cast<int>(gdk_keyval_to_unicode(static_cast<guint>(event.GetRawKeyCode())));
}

} // namespace platform
