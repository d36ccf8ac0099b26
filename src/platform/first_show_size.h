#pragma once
// A top-level window's first show under a window manager: the toolkit layer holds the show
// back until the manager says how wide its frame is, and meanwhile realizes the window at a
// placeholder size of 2 x 1 pixels, at which the window's menu bar and toolbar are laid out
// once when it shows (the toolkit warns of their negative widths).
class wxTopLevelWindow;

namespace platform {

// Lays the window, not yet shown, out at the size it is about to show at (measured and
// allocated through the toolkit's own sizing), so that it is realized at that size and its
// bars are never laid out at the placeholder. Call after sizing it.
void AllocateClientSizeBeforeFirstShow(wxTopLevelWindow& window);

} // namespace platform
