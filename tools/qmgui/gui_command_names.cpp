/*
 * Turns a command given as text into its numeric identifier. A whole decimal number from 1 to
 * 32767 is taken as it is. Any other text is looked up in a fixed table that pairs names with the
 * wxWidgets stock identifiers and the program's own command constants. -1 means the text matched
 * neither.
 */
#include "gui_command_names.h"

#include "quizmint/ui/command_ids.h"

#include <cstdlib>
#include <utility>
#include <wx/defs.h>

namespace qmgui {

namespace {

using namespace Quizmint;

// Searched linearly in table order, and the first matching name wins.
const std::pair<const char*, int> kNames[] = {
    {"wxID_OPEN", wxID_OPEN},
    {"wxID_CLOSE", wxID_CLOSE},
    {"wxID_NEW", wxID_NEW},
    {"wxID_SAVE", wxID_SAVE},
    {"wxID_SAVEAS", wxID_SAVEAS},
    {"wxID_EXIT", wxID_EXIT},
    {"wxID_PRINT", wxID_PRINT},
    {"wxID_PAGE_SETUP", wxID_PAGE_SETUP},
    {"wxID_PREVIEW", wxID_PREVIEW},
    {"wxID_ABOUT", wxID_ABOUT},
    {"wxID_FILE1", wxID_FILE1},
    {"ID_NEW_FROM_TEMPLATE", ID_NEW_FROM_TEMPLATE},
    {"ID_TEST_WIZARD", ID_TEST_WIZARD},
    {"ID_SELECT_DATABASE", ID_SELECT_DATABASE},
    {"ID_SAVE_AS_TEMPLATE", ID_SAVE_AS_TEMPLATE},
    {"ID_PREFERENCES", ID_PREFERENCES},
    {"ID_GENERATE_ALL", ID_GENERATE_ALL},
    {"ID_REMOVE_QUESTION", ID_REMOVE_QUESTION},
    {"ID_INSERT_QUESTION", ID_INSERT_QUESTION},
    {"ID_INSERT_AT_BEGINNING", ID_INSERT_AT_BEGINNING},
    {"ID_INSERT_AT", ID_INSERT_AT},
    {"ID_SHIFT_UP", ID_SHIFT_UP},
    {"ID_SHIFT_DOWN", ID_SHIFT_DOWN},
    {"ID_SHIFT_TO", ID_SHIFT_TO},
    {"ID_CUSTOM_QUESTIONS", ID_CUSTOM_QUESTIONS},
    {"ID_TEST_HEADER", ID_TEST_HEADER},
    {"ID_TEST_PAPER", ID_TEST_PAPER},
    {"ID_ANSWER_SHEET", ID_ANSWER_SHEET},
    {"ID_LIMIT_TO_SELECTED", ID_LIMIT_TO_SELECTED},
    {"ID_VIEW_MANUAL", ID_VIEW_MANUAL},
    {"ID_SHOW_HELP", ID_SHOW_HELP},
    {"ID_CHECK_FOR_UPDATES", ID_CHECK_FOR_UPDATES},
    {"ID_REPORT_PROBLEM", ID_REPORT_PROBLEM},
    {"ID_CUSTOMER_FEEDBACK", ID_CUSTOMER_FEEDBACK},
    {"ID_PREVIOUS_QUESTION", ID_PREVIOUS_QUESTION},
    {"ID_NEXT_QUESTION", ID_NEXT_QUESTION},
    {"ID_SUGGESTED_MARKS", ID_SUGGESTED_MARKS},
    {"ID_SUGGESTED_MARKS_ALL", ID_SUGGESTED_MARKS_ALL},
    {"ID_INCLUDE_MARKS", ID_INCLUDE_MARKS},
    {"ID_AUTOSPACE", ID_AUTOSPACE},
    {"ID_SHOW_CODES", ID_SHOW_CODES},
    {"ID_NEXT_IN_TEST", ID_NEXT_IN_TEST},
    {"ID_PREVIOUS_IN_TEST", ID_PREVIOUS_IN_TEST},
    {"ID_AUTOSPACE_QUESTION", ID_AUTOSPACE_QUESTION},
    {"ID_GENERATE_QUESTION", ID_GENERATE_QUESTION},
    {"ID_DUPLICATE_VARIATION", ID_DUPLICATE_VARIATION},
    {"ID_REMOVE_VARIATION", ID_REMOVE_VARIATION},
};

} // namespace

int command_id(const std::string& text)
{
    if (text.empty())
        return -1;
    // The number is used only if strtol consumes the whole text. "12" gives 12, while "12a" stops
    // at 'a' and falls through to the name lookup, which returns -1 unless some name matches.
    char* end = nullptr;
    const long number = std::strtol(text.c_str(), &end, 10);
    if (end != text.c_str() && *end == '\0')
        return number > 0 && number < 32768 ? static_cast<int>(number) : -1;
    for (const auto& [name, id] : kNames)
        if (text == name || "ID_" + text == name)
            return id;
    return -1;
}

} // namespace qmgui
