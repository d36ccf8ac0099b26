#pragma once
// Fake questions with fixed part heights and break positions, and a test document with
// whole-millimetre geometry, for the test-document tests.
#include "quizmint/app/questions/question.h"
#include "quizmint/app/testdoc/test_document.h"

#include <string>
#include <vector>

namespace tdtest {

// A test file's bytes deciphered, and plain bytes enciphered, as the program stores tests.
std::string decipher(std::string bytes);
std::string encipher(std::string bytes);

struct FakeSpec {
    double height = 10;               // question part
    std::vector<double> breaks = {0}; // question part
    double solution = 20;             // solution part
    std::vector<double> solutionBreaks = {0};
    int marks = 1;
    std::string code;
    bool noSolutionPieces = false;
};

class FakeQuestion : public Quizmint::Question {
public:
    FakeQuestion(const std::string& uid, const FakeSpec& spec);
    Question* Clone() const override { return new FakeQuestion(*this); }
    void Load() override {}
    void Unload() override {}
    bool IsLoaded() const override { return true; }
    // Fills the part's box in grey, so that drawn pages show where it went.
    void Draw(wxGraphicsContext* gc, int part) override;
    Quizmint::PartSize GetSize(int part) override;
    void SetCode(const std::string& code);

    int draws[2] = {0, 0};

private:
    FakeSpec m_spec;
};

// Top margin 24, bottom 25, header heights 10 (front 30): on A4 the body runs from 40 to
// 265 mm on every page.
void use_round_geometry(TestDocument& doc);

// One placed item of a walk, with the question given by its index among `questions`
// (-1 for none).
struct Placed {
    int page;
    double y;
    int question;
    int piece;
    int column;
};
std::vector<Placed> trace(TestDocument& doc, const std::vector<Quizmint::Question*>& questions);
std::string describe(const std::vector<Placed>& items);

} // namespace tdtest
