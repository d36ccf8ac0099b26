#include "quizmint/ui/go_to_text.h"

#include <cerrno>
#include <cstdlib>
#include <vector>

namespace Quizmint {

bool ParseWholeNumber(const wxString& text, long& value)
{
    const std::string narrow = text.ToStdString();
    if (narrow.empty())
        return false;
    errno = 0;
    char* end = nullptr;
    const long parsed = std::strtol(narrow.c_str(), &end, 10);
    if (end == narrow.c_str() || *end != '\0' || errno == ERANGE)
        return false;
    // strtol also takes a "0x" prefix only in base 0 or 16, so base 10 is exact here.
    value = parsed;
    return true;
}

GoToRequest ParseGoTo(const wxString& text)
{
    GoToRequest request;
    long number = 0;
    if (ParseWholeNumber(text, number)) {
        request.kind = GoToRequest::Position;
        request.position = number;
        return request;
    }
    if (!text.Contains("-"))
        return request;
    // Empty parts before or between hyphens count; an empty part after the last does not.
    std::vector<wxString> tokens;
    wxString rest = text;
    for (;;) {
        const int hyphen = rest.Find('-');
        if (hyphen == wxNOT_FOUND) {
            if (!rest.empty())
                tokens.push_back(rest);
            break;
        }
        tokens.push_back(rest.Left(hyphen));
        rest = rest.Mid(hyphen + 1);
    }
    long chapter = 0, question = 0;
    if (tokens.size() == 2 && ParseWholeNumber(tokens[0], chapter) && ParseWholeNumber(tokens[1], question)) {
        request.kind = GoToRequest::ChapterQuestion;
        request.chapter = chapter;
        request.question = question;
    }
    return request;
}

} // namespace Quizmint
