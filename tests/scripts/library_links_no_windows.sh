#!/bin/sh
# A library that draws on a graphics context but opens no window: the symbols it takes
# from elsewhere name no window, control, sizer, dialog, message box, progress dialog, file
# selector or busy cursor of wxWidgets (those belong to the question panels and the window
# layer).
# Usage: library_links_no_windows.sh LIBRARY.a
library="$1"
symbols=$(nm -C --undefined-only "$library") || exit 1
# What the library does take is listed: an empty list would mean the output was misread.
echo "$symbols" | grep -q "wxString" || { echo "no wxString among the undefined symbols of $library"; exit 1; }
# wxAppConsole is the application object of wxWidgets' base library, which holds no window.
windows=$(echo "$symbols" | grep -E "\bwx(Window|Control|Panel|TopLevelWindow|Frame|Dialog|PopupWindow|MessageBox|TextCtrl|TextEntry|CheckBox|RadioButton|ComboBox|Choice|ItemContainer|Notebook|BookCtrl|Sizer|BoxSizer|Button|StaticText|App|Menu|ProgressDialog|GenericProgressDialog|FileSelector|FileDialog|DirDialog|BusyCursor|BeginBusyCursor|EndBusyCursor|Yield)" |
    grep -v "wxAppConsole")
if [ -n "$windows" ]; then
    echo "$(basename "$library") refers to window code:"
    echo "$windows"
    exit 1
fi
