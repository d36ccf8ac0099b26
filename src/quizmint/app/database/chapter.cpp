/*
 * Parses chapter keys as integers, orders keys by that parse, and releases a chapter's question
 * references.
 */
#include "quizmint/app/database/chapter.h"

#include "quizmint/app/questions/question.h"

#include <climits>

bool ChapterKeyNumber(const wxString& key, long long& value)
{
    std::size_t i = 0;
    const std::size_t n = key.length();
    bool negative = false;
    if (i < n && (key[i] == '+' || key[i] == '-')) {
        negative = key[i] == '-';
        ++i;
    }
    // An empty key, or a lone "+" or "-", is not a number.
    if (i == n)
        return false;
    long long result = 0;
    for (; i < n; ++i) {
        const auto c = key[i].GetValue();
        if (c < '0' || c > '9')
            return false;
        const int digit = static_cast<int>(c - '0');
        // Checked before multiplying: with result 922337203685477580, digit 7 still fits (giving
        // LLONG_MAX) but digit 8 exceeds (LLONG_MAX - 8) / 10 and is rejected.
        if (result > (LLONG_MAX - digit) / 10)
            return false;
        result = result * 10 + digit;
    }
    value = negative ? -result : result;
    return true;
}

bool ChapterKeyLess::operator()(const wxString& a, const wxString& b) const
{
    long long na = 0;
    long long nb = 0;
    const bool aNumber = ChapterKeyNumber(a, na);
    const bool bNumber = ChapterKeyNumber(b, nb);
    if (aNumber && bNumber)
        return na < nb;
    // When exactly one key is numeric, that key sorts first.
    if (aNumber != bNumber)
        return aNumber;
    return a.compare(b) < 0;
}

Chapter::Chapter() = default;

Chapter::~Chapter()
{
    Clear();
}

void Chapter::Clear()
{
    // Swapped out first, so m_questions is already empty while the questions are released.
    std::vector<Quizmint::Question*> questions;
    questions.swap(m_questions);
    for (Quizmint::Question* question : questions)
        question->Release();
}
