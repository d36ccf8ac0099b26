#pragma once
// A chapter of the open database: its questions in catalogue order (one reference held
// for each), its title, number and position.
#include <vector>
#include <wx/string.h>

namespace Quizmint {
class Question;
}

// Order of chapter keys: keys that are whole base-10 integers come first, by value ("2"
// before "10"; "5" and "05" are the same key), then every other key by its text, code
// unit by code unit. This is a strict weak order, so no mixture of keys loses a chapter.
struct ChapterKeyLess {
    bool operator()(const wxString& a, const wxString& b) const;
};

// The whole text as a base-10 integer (an optional sign, then digits only); false when
// it is not one or does not fit.
bool ChapterKeyNumber(const wxString& key, long long& value);

class Chapter {
public:
    Chapter();
    ~Chapter();
    Chapter(const Chapter&) = delete;
    Chapter& operator=(const Chapter&) = delete;

    // Releases every question and empties the list.
    void Clear();

    const wxString& GetTitle() const { return m_title; }
    void SetTitle(const wxString& title) { m_title = title; }
    void SetNumber(int number) { m_number = number; }
    int GetPosition() const { return m_position; }
    void SetPosition(int position) { m_position = position; }
    std::vector<Quizmint::Question*>& GetQuestions() { return m_questions; }
    const std::vector<Quizmint::Question*>& GetQuestions() const { return m_questions; }

private:
    std::vector<Quizmint::Question*> m_questions;
    wxString m_title = "(Deleted chapter)";
    int m_number = 0;
    int m_position = 0;
};
