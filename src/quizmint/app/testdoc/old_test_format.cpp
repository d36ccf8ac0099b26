// The line-based test files of earlier versions: marker lines, values at fixed distances
// after them, headers given by byte length and position, and a question list by index.
#include "quizmint/app/testdoc/old_test_format.h"

#include "quizmint/app/database/question_database.h"
#include "quizmint/app/questions/question.h"
#include "quizmint/app/testdoc/test_database_host.h"
#include "quizmint/app/testdoc/test_document.h"
#include "quizmint/app/user_interaction.h"
#include "quizmint/app/testdoc/test_file_limits.h"
#include "util/version_number.h"

#include <algorithm>
#include <utility>
#include <vector>
#include <wx/filename.h>
#include <wx/strconv.h>
#include <wx/stream.h>

using Quizmint::Question;

namespace {

// Old database file names and the ids of the databases that replaced them. No
// replacement is known to this build; names pass through as ids.
const std::pair<const char*, const char*> kOldDatabases[] = {{"", ""}};

// The first line of an old test file must equal this marker exactly; any other first line rejects
// the file.
const char* const kVersionMarker = "<--- Quizmint Version --->";

wxString from_code_page(const char* bytes, size_t length)
{
    // Bytes are decoded as Windows-1252, and ISO 8859-1 is used when that yields nothing for
    // non-empty input, since it maps every byte to a character.
    wxString text(bytes, wxCSConv("CP1252"), length);
    if (text.empty() && length > 0)
        text = wxString(bytes, wxConvISO8859_1, length);
    return text;
}

// The file's lines over its bytes; a line ends at LF, CR or CR LF.
class LineReader {
public:
    explicit LineReader(const std::vector<unsigned char>& bytes) : m_bytes(bytes)
    {
        // A UTF-8 byte order mark at the start is skipped, so the first line can compare equal to
        // the version marker.
        if (m_bytes.size() >= 3 && m_bytes[0] == 0xEF && m_bytes[1] == 0xBB && m_bytes[2] == 0xBF)
            m_pos = 3;
    }
    bool AtEnd() const { return m_pos >= m_bytes.size(); }
    // The next line; empty at the end of the file.
    wxString Next()
    {
        const size_t start = m_pos;
        // Scans to the next LF or CR; the terminator is not part of the line.
        while (m_pos < m_bytes.size() && m_bytes[m_pos] != '\n' && m_bytes[m_pos] != '\r')
            ++m_pos;
        const size_t end = m_pos;
        if (m_pos < m_bytes.size()) {
            // A CR directly followed by LF counts as one line end, so CR LF files do not produce
            // an empty line after every line.
            if (m_bytes[m_pos] == '\r' && m_pos + 1 < m_bytes.size() && m_bytes[m_pos + 1] == '\n')
                ++m_pos;
            ++m_pos;
        }
        const char* data = reinterpret_cast<const char*>(m_bytes.data()) + start;
        // Each line is tried as UTF-8 first; when that gives nothing for non-empty bytes, the
        // code-page decoding is used instead.
        wxString line = wxString::FromUTF8(data, end - start);
        if (line.empty() && end > start)
            line = from_code_page(data, end - start);
        return line;
    }
    void SkipTo(const wxString& marker)
    {
        // When the marker is absent, the reader stops at the end of the file, and every later Next
        // returns an empty line.
        while (!AtEnd())
            if (Next() == marker)
                return;
    }
    void Drop(int count)
    {
        for (int i = 0; i < count; ++i)
            Next();
    }

private:
    const std::vector<unsigned char>& m_bytes;
    size_t m_pos = 0;
};

// The header text of L bytes from 1-based byte position P; a length or position that does
// not describe bytes inside the file gives what lies inside it (nothing when none does).
wxString header_bytes(const std::vector<unsigned char>& bytes, long length, long position)
{
    // Rejects a non-positive length or position and a start past the end, and clips the count to
    // the file. For example, 10 bytes with position 8 and length 5 give the last three bytes.
    if (length <= 0 || position <= 0 || size_t(position - 1) >= bytes.size())
        return {};
    const size_t start = size_t(position - 1);
    const size_t count = std::min(size_t(length), bytes.size() - start);
    return from_code_page(reinterpret_cast<const char*>(bytes.data()) + start, count);
}

} // namespace

wxString OldDatabaseNameToId(const wxString& fileName)
{
    // Names are compared exactly, and the first matching entry gives the id.
    for (const auto& [name, id] : kOldDatabases)
        if (*name != '\0' && fileName == wxString::FromUTF8(name))
            return wxString::FromUTF8(id);
    return fileName;
}

Question* GetQuestionByIndex(QuestionDatabase* database, long index)
{
    if (database == nullptr || index < 0)
        return nullptr;
    // Chapters are walked in the map's order, and the index is reduced by each chapter's question
    // count until it falls within one. For example, with chapters of 5 and 3 questions, index 6
    // picks the second question of the second chapter.
    for (auto& [key, chapter] : database->GetChapters()) {
        (void)key;
        const long count = long(chapter->GetQuestions().size());
        if (index < count)
            return chapter->GetQuestions()[size_t(index)];
        index -= count;
    }
    return nullptr;
}

bool TestDocument::LoadOldFormat(wxInputStream& stream, bool asTemplate, Quizmint::ProgressReport* progress)
{
    std::vector<unsigned char> bytes;
    unsigned char chunk[4096];
    // Reads in 4096-byte chunks and stops once more than the size limit has been read; such a file
    // is then refused rather than read in part.
    while (bytes.size() <= testfile::kMaxTestFileSize) {
        stream.Read(chunk, sizeof chunk);
        const size_t n = stream.LastRead();
        if (n == 0)
            break;
        bytes.insert(bytes.end(), chunk, chunk + n);
    }
    if (bytes.size() > testfile::kMaxTestFileSize)
        return false;
    LineReader lines(bytes);
    // The second line holds the version, which decides below which lines each question entry has.
    if (lines.Next() != kVersionMarker)
        return false;
    const VersionNumber version(lines.Next());

    long length[3] = {0, 0, 0};
    long position[3] = {0, 0, 0};
    const char* const sections[4][2] = {
        {"<--- Start Test Header --->", "<--- End Test Header --->"},
        {"<--- Start Test First Page Header --->", "<--- End Test First Page Header --->"},
        {"<--- Start Solution Header --->", "<--- End Solution Header --->"},
        {"<--- Start Solution First Page Header --->", "<--- End Solution First Page Header --->"}};
    // Each of the four header sections gives a byte length and a 1-based byte position in the
    // file; the fourth section is read only to move past it, and its values are dropped.
    for (int s = 0; s < 4; ++s) {
        lines.SkipTo(sections[s][0]);
        const long l = testfile::read_long(lines.Next());
        const long p = testfile::read_long(lines.Next());
        if (s < 3) {
            length[s] = l;
            position[s] = p;
        }
        lines.SkipTo(sections[s][1]);
    }
    if (progress != nullptr)
        progress->Update(20);

    lines.SkipTo("<--- Start Margins --->");
    lines.SkipTo("<--- Test Paper --->");
    // The layout values sit at fixed distances after their markers: nine lines come before the
    // three flags, and four more before the autospace flag.
    lines.Drop(9);
    // A flag is on only when its line reads exactly "True"; any other text turns it off.
    showMarks = lines.Next() == "True";
    firstPageDifferent = lines.Next() == "True";
    coverSheet = lines.Next() == "True";
    lines.Drop(4);
    const bool autospaceOn = lines.Next() == "True";
    lines.Drop(1);
    lines.SkipTo("<--- Answer Sheet --->");
    // The answer sheet's 16 lines are skipped unread.
    lines.Drop(16);
    if (progress != nullptr)
        progress->Update(50);

    // A template load takes only the layout and the headers; no database is opened and no
    // questions are added.
    if (!asTemplate) {
        lines.SkipTo("<--- Database Data Source --->");
        const wxString oldPath = lines.Next();
        // Only the file name is kept, cut after the last backslash or slash, so stored paths in
        // either style work.
        wxString fileName = oldPath.AfterLast('\\').AfterLast('/');
        const wxString id = OldDatabaseNameToId(fileName);
        wxString path = GetDatabaseHost() != nullptr ? GetDatabaseHost()->FindDatabaseById(id) : wxString();
        // When no known database has the id, the stored path itself is tried. A missing file fails
        // the load with an error shown through the host and kept as the load error.
        if (path.empty()) {
            path = oldPath;
            if (path.empty() || !wxFileName::FileExists(path)) {
                const wxString message = wxString::Format("Could not find database %s", oldPath);
                if (GetDatabaseHost() != nullptr)
                    GetDatabaseHost()->ShowError(message, "Loading Error");
                SetLoadError(message);
                return false;
            }
        }
        if (GetDatabaseHost() == nullptr || !GetDatabaseHost()->OpenDatabase(path)) {
            SetLoadError(wxString::Format("Could not open the database %s", path));
            return false;
        }
        lines.SkipTo("<--- Selected Chapter --->");
        lines.Drop(1);
        if (progress != nullptr)
            progress->Update(60);
        lines.SkipTo("<--- Start Question ID List --->");

        QuestionDatabase* database = GetDatabase();
        // Marks lines exist from version 1.0.2 on and a space line from 1.1.3, so each question
        // entry takes two, three or four lines.
        const bool hasMarks = !(version < VersionNumber(1, 0, 2));
        const bool hasSpaceLine = !(version < VersionNumber(1, 1, 3));
        size_t entries = 0;
        // Every entry counts toward the limit, found or not, so at most that many entries are
        // read.
        while (!lines.AtEnd() && entries++ < testfile::kMaxQuestions) {
            const wxString indexLine = lines.Next();
            if (lines.AtEnd())
                break; // an index line that ends the file has no entry behind it
            const long index = testfile::read_long(indexLine);
            const long where = testfile::read_long(lines.Next());
            Question* question = GetQuestionByIndex(database, index);
            // An index with no question behind it is skipped, but its remaining lines are still
            // read so that the next entry starts in the right place.
            if (question != nullptr) {
                AddQuestion(question, -1, true);
                MoveTo(question, int(where));
            }
            if (hasMarks) {
                const long marks = testfile::read_marks(lines.Next());
                if (question != nullptr)
                    question->SetMarks(int(marks));
            }
            if (hasSpaceLine) {
                lines.Drop(1);
                if (question != nullptr)
                    question->SetSpace(0);
            }
        }
    }
    // Autospace is set from the file for templates as well.
    SetAutospace(autospaceOn ? 1 : 0);
    if (progress != nullptr)
        progress->Update(80);

    // The first three sections, in order, give the test, front and answer headers, which are cut
    // from the raw bytes.
    testHeader = header_bytes(bytes, length[0], position[0]);
    frontHeader = header_bytes(bytes, length[1], position[1]);
    answerHeader = header_bytes(bytes, length[2], position[2]);
    UpdatePageGeometry();
    RenderHeaders();
    if (progress != nullptr)
        progress->Update(90);
    // The freshly loaded document starts unmodified.
    SetModified(false);
    return true;
}
