#pragma once
// A question of a database chapter and, by reference, of the test. Two parts: 0 the
// question (test paper), 1 the solution (answer sheet); every size, break position,
// anchor and space is in millimetres. Questions are reference-counted (created with one
// reference, deleted by the last Release) and copies used in a test form a chain of
// variations.
#include <functional>
#include <vector>
#include <wx/string.h>

class QuestionDatabase;
class XmlWriter;
class wxGraphicsContext;
class wxXmlNode;

namespace Quizmint {

struct PartSize {
    double width = 0;
    double height = 0;
};

class Question {
public:
    // Not valid, marks 1, nothing measured.
    Question(QuestionDatabase* database, const wxString& uid);
    // From a catalogue or store element (ReadAttributes).
    Question(QuestionDatabase* database, const wxXmlNode* element);
    // Copies the database's view of the question; marks back to the default, no space,
    // no chain links, one reference.
    Question(const Question& other);
    Question& operator=(const Question&) = delete;

    virtual ~Question();
    virtual Question* Clone() const = 0;
    virtual void UpdateMarks() {}
    virtual void Load() = 0;
    virtual void Unload() = 0;
    virtual bool IsLoaded() const = 0;
    virtual void ComputeBreaks() {}
    // Draws the whole part with its top left corner at the origin.
    virtual void Draw(wxGraphicsContext* gc, int part) = 0;
    virtual PartSize GetSize(int part) = 0;
    virtual void SaveContents(XmlWriter& writer) { (void)writer; }
    // Why the question prints an error message in place of its text (a generated
    // question whose generation failed); empty when it prints as it should.
    virtual wxString GetFailure() const { return wxString(); }
    // Why the question's last generation failed, while it goes on showing the variation it
    // kept; empty when it made one or a saved one was restored since.
    virtual wxString GetFailedGeneration() const { return wxString(); }
    // The first Lua error its code reported, when it prints all the same (with what the
    // code failed to make left out); empty when none did or when it failed.
    virtual wxString GetCodeError() const { return wxString(); }

    void ReadAttributes(const wxXmlNode* element);
    // Valid from now on; empty break lists become the single position 0.
    void MarkValid();

    void AddRef() { ++m_refCount; }
    void Release();
    int GetRefCount() const { return m_refCount; }

    bool IsValid() const { return m_valid; }
    int GetMarks() const { return m_marks; }
    void SetMarks(int marks) { m_marks = marks; }
    int GetDefaultMarks() const { return m_defaultMarks; }
    void ResetMarks() { m_marks = m_defaultMarks; }
    double GetSpace() const { return m_space; }
    void SetSpace(double space);
    void ClearSpace() { m_space = 0; }
    double GetSuggestedSpace();

    const wxString& GetCode() const { return m_code; }
    const wxString& GetUid() const { return m_uid; }
    // A stand-in for a question of a saved test that its database lacks.
    void MarkMissing() { m_missing = true; }
    bool IsMissing() const { return m_missing; }
    // The code reports name the question by: its own, or for a missing question the uid
    // the test file gives it.
    const wxString& GetCodeInTest() const { return m_missing ? m_uid : m_code; }
    QuestionDatabase* GetDatabase() const { return m_database; }

    // Geometry; `piece` -1 means the whole part.
    int GetBreakCount(int part);
    double GetAnchor(int part);
    const std::vector<double>& GetBreaks(int part) const { return part == 0 ? m_qBreaks : m_sBreaks; }
    PartSize GetPartSize(int part, int piece);
    void DrawPart(wxGraphicsContext* gc, int part, int piece);
    double GetLayoutHeight(int part);

    // Chain of variations.
    int GetVariationIndex() const;
    int GetVariationCount() const;
    Question* LastVariation();
    Question* GetNextVariation() const { return m_next; }
    void LinkAfter(Question* other);
    Question* Unlink();

    // The question's element in a saved test.
    void SaveToTest(XmlWriter& writer);

protected:
    void SetDefaultMarksKeepingUserMarks(int marks);
    std::vector<double>& Breaks(int part) { return part == 0 ? m_qBreaks : m_sBreaks; }
    double& Anchor(int part) { return part == 0 ? m_qAnchor : m_sAnchor; }
    PartSize& CachedSize(int part) { return part == 0 ? m_qSize : m_sSize; }
    void ForgetCachedSizes();

private:
    QuestionDatabase* m_database = nullptr;
    bool m_valid = false;
    int m_marks = 1;
    int m_defaultMarks = 1;
    double m_qAnchor = 0;
    double m_sAnchor = 0;
    std::vector<double> m_qBreaks;
    std::vector<double> m_sBreaks;
    PartSize m_qSize{-1, -1};
    PartSize m_sSize{-1, -1};
    int m_refCount = 1;
    double m_space = 0;
    double m_suggestedSpace = 0;
    wxString m_code;
    wxString m_uid;
    bool m_missing = false;
    Question* m_prev = nullptr;
    Question* m_next = nullptr;
};

// Runs `work`, loading or saving questions, with the busy cursor of the user interaction
// in use (none without windows).
void WithQuestionBusyCursor(const std::function<void()>& work);

} // namespace Quizmint
