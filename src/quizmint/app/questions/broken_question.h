#pragma once
// Stands in a test for a question that the test names and the database lacks.
#include "quizmint/app/questions/question.h"

namespace Quizmint {

class BrokenQuestion : public Question {
public:
    using Question::Question;
    BrokenQuestion(const BrokenQuestion& other) = default;

    Question* Clone() const override { return new BrokenQuestion(*this); }
    void Load() override {}
    void Unload() override {}
    bool IsLoaded() const override { return true; }
    void Draw(wxGraphicsContext* gc, int part) override;
    PartSize GetSize(int part) override;
    // It prints this in place of a text.
    wxString GetFailure() const override { return kNotAvailable; }

    static constexpr const char* kNotAvailable = "Custom question not available.";
};

} // namespace Quizmint
