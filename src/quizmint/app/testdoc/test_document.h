#pragma once
// The test being edited: the ordered question list with marks and spaces, the page
// geometry in millimetres, the three rich-text page headers with their rendered
// pictures, the display flags, the autospace mode and the modified flag; the walk that
// lays the test out on pages, page drawing, and saving and loading test files.
#include "quizmint/app/testdoc/page_body.h"
#include "util/xml_reader.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>
#include <wx/gdicmn.h>
#include <wx/string.h>

class QuestionDatabase;
class wxGraphicsContext;
class wxInputStream;
class wxOutputStream;
namespace Quizmint {
class ProgressReport;
}

namespace gfx {
class Metafile;
}
namespace qmutil {
class XmlTree;
}
namespace Quizmint {
class Question;
}

class TestDocument;
class TestDatabaseHost;

// One placed item of the walk: page from 1, y in page millimetres, question (none for the
// cover sheet), piece (-1 for a whole part), column (0 test pages, 1 and 2 the answer
// columns). Answers whether the walk goes on.
using PaginateCallback = bool (*)(TestDocument& document, int page, double y, Quizmint::Question* question, int piece,
                                  int column, void* userData);

// Paper of a test when no application state holds the print data.
enum class TestPaper { A4, Letter, Other };

class TestDocument {
public:
    static const wchar_t* const kBlankHeader;

    TestDocument();
    ~TestDocument();
    TestDocument(const TestDocument&) = delete;
    TestDocument& operator=(const TestDocument&) = delete;

    // Model.
    void Reset();
    void ClearQuestions();
    bool Contains(const Quizmint::Question* question) const;
    int AddQuestion(Quizmint::Question* question, int index = -1, bool addReference = true);
    void RemoveQuestion(Quizmint::Question* question, bool release);
    int IndexOf(const Quizmint::Question* question) const;
    int MoveUp(Quizmint::Question* question);
    int MoveDown(Quizmint::Question* question);
    int MoveTo(Quizmint::Question* question, int index);
    const std::vector<Quizmint::Question*>& GetQuestions() const { return m_questions; }
    int GetTotalMarks() const;
    bool IsModified() const { return m_modified; }
    void SetModified(bool modified) { m_modified = modified; }

    // Geometry.
    void UpdatePageGeometry();
    double GetBodyTop(int page) const;
    // Where the header, the body and the page number of a page (from 1) lie: the cover
    // sheet, the first page under the front header, a test page, or an answer page.
    Quizmint::PageBody GetPageBody(int page, bool answerPage = false) const;
    double GetTextWidth() const { return pageWidth - leftMargin - rightMargin; }
    // The tallest of the headers in use: the test and answer headers, and the front header
    // when the first page or the cover sheet has its own.
    Quizmint::HeaderExtent GetTallestHeader() const;
    // The paper: the application's print data when there is an application state, else
    // the document's own setting.
    TestPaper GetPaper() const;
    void SetPaper(TestPaper paper);

    // Spaces.
    void SetAutospace(int mode);
    int GetAutospace() const { return autospace; }
    void AutospaceQuestion(Quizmint::Question* question);
    void AutospaceAll();

    // Pagination (one full walk per call; nothing is cached).
    void Paginate(PaginateCallback callback, void* userData);
    int GetTestPageCount();
    int GetAnswerPageCount();
    int GetPageCount() { return GetTestPageCount() + GetAnswerPageCount(); }
    Quizmint::Question* QuestionAt(const wxRealPoint& point, int page);
    int GetPageOfQuestion(const Quizmint::Question* question);
    Quizmint::Question* GetFirstQuestionOnPage(int page);
    Quizmint::Question* GetLastQuestionOnPage(int page);
    wxRealPoint GetQuestionPosition(const Quizmint::Question* question);

    // Drawing one page (from 1) on a context whose unit is the millimetre and whose origin
    // is the paper's top-left corner. Leaves the origin moved to the left margin.
    bool DrawPage(wxGraphicsContext* gc, int page);
    static bool DrawPageItem(TestDocument& document, int page, double y, Quizmint::Question* question, int piece,
                             int column, void* userData);

    // Headers and regeneration.
    enum class Header { Front, Test, Answer };
    void RenderHeaders();
    // Whether the header's rich text was read only in part when the headers were last
    // rendered (it goes beyond a bound of the rich-text reader): its picture lacks what
    // lies beyond.
    bool IsHeaderReadInPart(Header header) const;
    // Whether the header's text was taller than the 1000 mm its picture holds when the
    // headers were last rendered: its height is then that of the picture, not its own.
    bool IsHeaderTallerThanItsPicture(Header header) const;
    // Whether the header heads a page of the test paper, or of the answer sheet.
    bool HeadsAPage(Header header, bool answerSheet);
    void RegenerateQuestions();
    // A saved test must open again: a question whose texts and pictures would take the
    // test past what the loader reads (testfile::file_bounds) fails by name and keeps
    // neither, so that the test stays whole. Questions are counted in order, `newcomer`
    // (one just added) last. Run whenever questions of the test get new variations.
    void KeepWithinBounds(const Quizmint::Question* newcomer = nullptr);
    const gfx::Metafile* GetTestHeaderPicture() const { return m_testPicture.get(); }

    // Saving: the "test" XML, enciphered when asked, written in one piece. False (with the
    // error logged) when a question cannot be saved; nothing is written then.
    bool Save(wxOutputStream& stream, bool encipher);
    // The enciphered document as bytes; false as Save.
    bool SaveToBytes(std::vector<unsigned char>& bytes, bool encipher, wxString* error = nullptr);
    // Replaces the file only once the whole document is written next to it; a failed
    // save leaves an earlier file as it was. Clears the modified flag on success.
    bool SaveFile(const wxString& path, wxString* error = nullptr);

    // Loading (the caller resets the test first; the loaders add to it).
    bool LoadFile(const wxString& path, bool asTemplate);
    bool LoadFromStream(wxInputStream& stream, bool asTemplate, Quizmint::ProgressReport* progress);
    bool LoadXml(wxInputStream& stream, bool asTemplate, Quizmint::ProgressReport* progress);
    // From a tree read already; the saved questions take their elements out of it.
    bool LoadXmlTree(qmutil::XmlTree& document, bool asTemplate, Quizmint::ProgressReport* progress);
    bool LoadOldFormat(wxInputStream& stream, bool asTemplate, Quizmint::ProgressReport* progress);
    // Why the last load failed, for callers without message boxes (tools, tests).
    const wxString& GetLoadError() const { return m_loadError; }
    // A message about the last load with, when the XML reader refused the file at one of
    // its limits (depth, size, count), the reader's reason after it.
    wxString WithLoadRefusal(const wxString& message) const;

    // The database the test works with, and how it is found and opened.
    void SetDatabaseHost(TestDatabaseHost* host) { m_host = host; }
    // The host set, else (with an application state) the application state's database.
    TestDatabaseHost* GetDatabaseHost() const;
    QuestionDatabase* GetDatabase() const;

    // Fields read and written directly by the dialogs and the files.
    double topMargin = 25.4;
    double bottomMargin = 25.4;
    double leftMargin = 20.0;
    double rightMargin = 20.0;
    double pageWidth = 210.0;
    double pageHeight = 297.0;
    double testHeaderTop = 25.4;
    double testBodyTop = 31.4;
    double testBodyBottom = 264.6;
    double pageBottom = 264.6;
    double answerHeaderTop = 25.4;
    double answerBodyTop = 31.4;
    double answerBodyBottom = 264.6;
    double answerColumnWidth = 105.0;
    double coverSheetTop = 25.4;
    wxString frontHeader;
    wxString testHeader;
    wxString answerHeader;
    bool firstPageDifferent = false;
    bool coverSheet = false;
    bool showMarks = true;
    bool showCodes = true;
    int autospace = 0;
    double testHeaderHeight = 0;
    double answerHeaderHeight = 0;
    double frontHeaderHeight = 0;
    // Where each rendered header may be cut between lines (millimetres from its top).
    std::vector<double> testHeaderCuts;
    std::vector<double> answerHeaderCuts;
    std::vector<double> frontHeaderCuts;

private:
    bool WriteToBytes(std::vector<unsigned char>& bytes, bool encipher, wxString* error);
    void RenderHeaderPictures();
    // Whether the header pictures hold all that a page `height` mm tall can show of them.
    bool HeadersDrawnFor(double height) const;
    bool LoadDatabaseElement(const class wxXmlNode* element, wxString& savedId);
    bool LoadQuestionsElement(const class wxXmlNode* element, const wxString& savedId,
                              Quizmint::ProgressReport* progress);
    void AppendLoadedQuestion(Quizmint::Question* question, bool fromDatabase, long marks, double space);
    void SetLoadError(const wxString& message);

    std::vector<Quizmint::Question*> m_questions;
    bool m_modified = false;
    TestPaper m_paper = TestPaper::A4;
    std::unique_ptr<gfx::Metafile> m_frontPicture;
    std::unique_ptr<gfx::Metafile> m_testPicture;
    std::unique_ptr<gfx::Metafile> m_answerPicture;
    bool m_headersReadWhole[3] = {true, true, true};            // by Header
    bool m_headersTallerThanPicture[3] = {false, false, false}; // by Header
    double m_headersShownTo = 0;                                // mm: the pictures are drawn down to there
    TestDatabaseHost* m_host = nullptr;
    wxString m_loadError;
    wxString m_loadRefusal; // the XML reader's reason, when a limit refused the file
    bool m_loading = false; // questions added while a test opens are counted once it has
    // What the file the test was opened from holds (its size in bytes), and its headers as
    // they were then: the part of the test still as the file had it keeps no more.
    std::optional<qmutil::XmlCounts> m_fileCounts;
    wxString m_fileHeaders[3];
};
