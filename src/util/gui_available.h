#pragma once
// Whether the program runs as a GUI application (GTK initialised) rather than with
// wxWidgets' base library only (qmtool, headless tests) or before its application object.
bool gui_available();
