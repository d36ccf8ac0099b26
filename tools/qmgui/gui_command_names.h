#pragma once
#include <string>

namespace qmgui {

// A command identifier from its number or its name ("ID_INSERT_QUESTION",
// "INSERT_QUESTION", "wxID_NEW"); -1 when unknown.
int command_id(const std::string& text);

} // namespace qmgui
