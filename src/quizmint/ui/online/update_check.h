#pragma once
// The update check of the program and its databases, run by the "/UPDATE" argument and
// by Tools > Check For Updates; answers whether updates were installed.
class wxWindow;

namespace Quizmint {

bool CheckForUpdates(wxWindow* parent, bool offerSameVersion);

} // namespace Quizmint
