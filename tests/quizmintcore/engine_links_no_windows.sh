#!/bin/sh
# The question engine draws on a graphics context but opens no window: the symbols its
# library takes from elsewhere name no window, control, sizer, dialog or message box of
# wxWidgets (those belong to the question panels).
library="$1"
symbols=$(nm -C --undefined-only "$library") || exit 1
# What the engine does take is listed: an empty list would mean the output was misread.
echo "$symbols" | grep -q "wxString" || { echo "no wxString among the undefined symbols of $library"; exit 1; }
windows=$(echo "$symbols" | grep -E "\bwx(Window|Control|Panel|TopLevelWindow|Frame|Dialog|PopupWindow|MessageBox|TextCtrl|TextEntry|CheckBox|RadioButton|ComboBox|Choice|ItemContainer|Notebook|BookCtrl|Sizer|BoxSizer|Button|StaticText|App)")
if [ -n "$windows" ]; then
    echo "the question engine refers to window code:"
    echo "$windows"
    exit 1
fi
