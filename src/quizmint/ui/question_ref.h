#pragma once
// A counted reference to a question: holds one reference of its own for as long as it
// points at the question, so that what the browser lists, shows and edits cannot be
// deleted under it by the database, the test or another window.
#include "quizmint/app/questions/question.h"

#include <utility>

namespace Quizmint {

class QuestionRef {
public:
    QuestionRef() = default;
    QuestionRef(Question* question) : m_question(question) // NOLINT: implicit on purpose
    {
        if (m_question != nullptr)
            m_question->AddRef();
    }
    QuestionRef(const QuestionRef& other) : QuestionRef(other.m_question) {}
    QuestionRef(QuestionRef&& other) noexcept : m_question(std::exchange(other.m_question, nullptr)) {}
    QuestionRef& operator=(QuestionRef other) noexcept
    {
        std::swap(m_question, other.m_question);
        return *this;
    }
    ~QuestionRef() { reset(); }

    void reset()
    {
        if (Question* old = std::exchange(m_question, nullptr))
            old->Release();
    }
    Question* get() const { return m_question; }
    Question* operator->() const { return m_question; }
    explicit operator bool() const { return m_question != nullptr; }
    friend bool operator==(const QuestionRef& a, const Question* b) { return a.m_question == b; }

private:
    Question* m_question = nullptr;
};

} // namespace Quizmint
