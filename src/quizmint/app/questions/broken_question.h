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
};

} // namespace Quizmint
