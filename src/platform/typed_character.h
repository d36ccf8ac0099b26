#pragma once
// The character a key press types, read from the toolkit's raw key (the key symbol with
// Shift and the layout applied), before any input method has acted on it.
class wxKeyEvent;

namespace platform {

// The Unicode character of a key-down event, or 0 when the key types none (arrows,
// function keys, dead keys that an input method composes).
int typed_character(const wxKeyEvent& event);

} // namespace platform
