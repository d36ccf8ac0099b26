// Loading a saved test or template: the enciphered "test" XML, the same XML plain, or the
// older line-based format, tried in that order.
#include "quizmint/app/testdoc/test_document.h"

#include "quizmint/app/database/database_upgrades.h"
#include "quizmint/app/database/des_cipher.h"
#include "quizmint/app/database/question_database.h"
#include "quizmint/app/questions/dynamic_question.h"
#include "quizmint/app/questions/question.h"
#include "quizmint/app/questions/question_factory.h"
#include "quizmint/app/questions/question_failures.h"
#include "quizmint/app/testdoc/page_margins.h"
#include "quizmint/app/testdoc/test_database_host.h"
#include "quizmint/app/testdoc/test_file_limits.h"
#include "quizmint/quizmintcore/errors.h"
#include "quizmint/quizmintcore/lua_budget.h"
#include "util/c_locale_number.h"
#include "util/log_level_scope.h"
#include "util/text_helpers.h"
#include "util/version_number.h"
#include "util/xml_reader.h"
#include "quizmint/app/user_interaction.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <map>
#include <memory>
#include <wx/filename.h>
#include <wx/wfstream.h>
#include <wx/xml/xml.h>

using Quizmint::Question;

namespace testfile {

// Skips leading spaces and tabs, takes one optional sign, then decimal digits up to the first
// other character. Text with no digits gives 0, and the magnitude is held at kMaxNumber, so "
// -2500000x" gives -1000000.
long read_long(const wxString& text)
{
    const std::string s = text.utf8_string();
    size_t i = 0;
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t'))
        ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '-' || s[i] == '+'))
        negative = s[i++] == '-';
    long long value = 0;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
        value = value * 10 + (s[i] - '0');
        // Clamping at every digit keeps value * 10 far inside long long, however long the digit
        // run is.
        if (value > kMaxNumber)
            value = kMaxNumber;
        ++i;
    }
    return long(negative ? -value : value);
}

// Unlike read_length, an infinite or NaN result counts as no number and gives 0, so callers can
// rely on a finite value.
double read_real(const wxString& text)
{
    double value = 0;
    if (!qmutil::parse_double(text, value) || !std::isfinite(value))
        return 0;
    return value;
}

// Infinity and NaN are passed on as parsed; the margins read this way reach the document only
// through SafeMargins in LoadXmlTree.
double read_length(const wxString& text)
{
    double value = 0;
    return qmutil::parse_double(text, value) ? value : 0;
}

// True when the text begins as a test file does: a "test" element within its first
// kilobyte (after the XML declaration and any comments).
bool begins_as_test(const unsigned char* data, std::size_t size)
{
    // Only the first 1024 bytes are searched, so a test element later in the text is not seen.
    const std::string_view start(reinterpret_cast<const char*>(data), std::min<std::size_t>(size, 1024));
    for (std::size_t at = start.find("<test"); at != std::string_view::npos; at = start.find("<test", at + 1)) {
        const std::size_t after = at + 5;
        // The character after "<test" must be whitespace, '>' or '/', so "<tests" does not match;
        // a "<test" that ends the window exactly (after == size) is not taken either.
        if (after < start.size() && std::string_view(" \t\r\n>/").find(start[after]) != std::string_view::npos)
            return true;
    }
    return false;
}

// Why a text that begins as a test file does not read as one: cut short (it ends inside
// the document) or damaged, with the reader's line and reason.
wxString unreadable_test(const qmutil::XmlTree& document, bool endsEarly)
{
    // Either way the reader's own error text is kept in the message.
    if (endsEarly)
        return "The test file is cut short: it ends inside the test (" + document.GetError() + ").";
    return "The test file is damaged (" + document.GetError() + ").";
}

void set_gauge(Quizmint::ProgressReport* progress, int value)
{
    if (progress != nullptr)
        progress->Update(value);
}

void pulse(Quizmint::ProgressReport* progress)
{
    if (progress != nullptr)
        progress->Pulse();
}

} // namespace testfile

// Only the first message of a load is kept, so a later, more general text (such as LoadFile's
// closing one) cannot hide the first reason; LoadFile clears it before each load.
void TestDocument::SetLoadError(const wxString& message)
{
    if (m_loadError.empty())
        m_loadError = message;
}

wxString TestDocument::WithLoadRefusal(const wxString& message) const
{
    // The refusal follows the message after one space; with no refusal the message is returned
    // unchanged.
    return m_loadRefusal.empty() ? message : message + " " + m_loadRefusal;
}

bool TestDocument::LoadFile(const wxString& path, bool asTemplate)
{
    // The questions generated while the test opens are one step: after a runaway the
    // rest get the short clock.
    const qm::LuaStepScope step;
    // Message, refusal and counts are cleared first so that what remains afterwards describes only
    // this file.
    m_loadError.clear();
    m_loadRefusal.clear();
    m_fileCounts.reset();
    if (!wxFileName::FileExists(path)) {
        SetLoadError("Could not load test file.");
        return false;
    }
    const std::unique_ptr<Quizmint::ProgressReport> progress = Quizmint::user_interaction().ShowProgress(
        Quizmint::ProgressRequest::Modal("Loading test...", "Please wait while loading test..."));
    testfile::set_gauge(progress.get(), 5);
    wxFFileInputStream stream(path, "rb");
    if (!stream.IsOk()) {
        SetLoadError("Could not load test file.");
        return false;
    }
    bool loaded = false;
    {
        // The questions are counted against the test's bounds once all are in. A file
        // refused at a bound is not read again in another format.
        m_loading = true;
        // The deleter sets m_loading back to false when the block ends, even if a loader throws.
        const std::unique_ptr<bool, void (*)(bool*)> loading(&m_loading, [](bool* flag) { *flag = false; });
        loaded = LoadFromStream(stream, asTemplate, progress.get());
        // Each fallback needs the stream rewound to its start, and is skipped once m_loadRefusal
        // is set, which happens both at a size or XML limit and when a file that starts as a test
        // is damaged or cut short.
        if (!loaded && m_loadRefusal.empty() && stream.SeekI(0) == 0)
            loaded = LoadXml(stream, asTemplate, progress.get());
        if (!loaded && m_loadRefusal.empty() && stream.SeekI(0) == 0)
            loaded = LoadOldFormat(stream, asTemplate, progress.get());
    }
    if (!loaded) {
        // Counts gathered by a failed attempt are dropped, so no later save compares itself
        // against a file that did not load.
        m_fileCounts.reset();
        SetLoadError(WithLoadRefusal("The file specified is not recognized as a test file."));
        return false;
    }
    // Counts exist only for a test, never a template (LoadXmlTree takes them only when asTemplate
    // is false), so only then are the headers kept for KeepWithinBounds to tell unchanged headers
    // from edited ones.
    if (m_fileCounts) {
        // The tree counts a character the writer may escape at its longest escape: the
        // file's own size is the exact count.
        if (const wxULongLong size = wxFileName::GetSize(path); size != wxInvalidSize)
            m_fileCounts->bytes = std::min<std::size_t>(m_fileCounts->bytes, std::size_t(size.GetValue()));
        m_fileHeaders[0] = frontHeader;
        m_fileHeaders[1] = testHeader;
        m_fileHeaders[2] = answerHeader;
    }
    // Runs once every question is in, with no newcomer, so questions are counted in test order.
    KeepWithinBounds();
    // A format tried and failed before the one that worked may have left a message; the opened
    // test is also marked unmodified, whatever the loading steps set.
    m_loadError.clear();
    SetModified(false);
    return true;
}

bool TestDocument::LoadFromStream(wxInputStream& stream, bool asTemplate, Quizmint::ProgressReport* progress)
{
    // GetLength is negative when the stream cannot tell its size; that case is read in chunks
    // below.
    const wxFileOffset size = stream.GetLength();
    std::vector<unsigned char> bytes;
    const std::size_t most = testfile::file_bounds().fileBytes;
    // The size with the figures, for the message box and the tools alike.
    auto tooLarge = [&](std::size_t bytes) {
        m_loadRefusal = "The test file is too large: " + qmutil::size_against_most_text(bytes, most) + ".";
        SetLoadError(m_loadRefusal);
        return false;
    };
    if (size >= 0) {
        // A known size over the bound is refused before anything is read.
        if (size > wxFileOffset(most))
            return tooLarge(std::size_t(size));
        bytes.resize(size_t(size));
        if (!bytes.empty()) {
            stream.Read(bytes.data(), bytes.size());
            // A short read leaves only the bytes actually read.
            bytes.resize(stream.LastRead());
        }
    } else {
        unsigned char chunk[4096];
        // Reading stops once the buffer passes the bound, so at most one chunk beyond it is held,
        // and the refusal then reports that partial count rather than the stream's full size.
        while (!stream.Eof() && bytes.size() <= most) {
            stream.Read(chunk, sizeof chunk);
            if (stream.LastRead() == 0)
                break;
            bytes.insert(bytes.end(), chunk, chunk + stream.LastRead());
        }
        if (bytes.size() > most)
            return tooLarge(bytes.size());
    }
    // Deciphered in place; a plain-XML file does not read as XML after this, fails here, and is
    // read again through LoadXml.
    des_decrypt_buffer(bytes.data(), bytes.size());
    // Read in place; the text is let go before the questions are made from the tree.
    qmutil::XmlTree document = qmutil::read_xml(bytes.data(), bytes.size(), testfile::file_bounds().xml);
    // Only a failure below every limit whose deciphered text still begins as a test is judged
    // damaged; anything else goes on to LoadXmlTree, which refuses it for lack of a "test" root
    // and records any limit reason.
    if (!document.IsOk() && !document.ExceedsLimit() && testfile::begins_as_test(bytes.data(), bytes.size())) {
        // The cipher leaves the bytes past the last whole block as they are: a file cut
        // inside a block ends in bytes that were never deciphered.
        const std::size_t deciphered = bytes.size() - bytes.size() % kDesBlockBytes;
        const bool cut = document.EndedEarly() || (deciphered < bytes.size() && document.ErrorOffset() >= deciphered);
        m_loadRefusal = testfile::unreadable_test(document, cut);
        return false;
    }
    // Swapping with an empty vector gives back the buffer's memory, up to the file bound, where
    // clear would keep the capacity.
    std::vector<unsigned char>().swap(bytes);
    return LoadXmlTree(document, asTemplate, progress);
}

bool TestDocument::LoadXml(wxInputStream& stream, bool asTemplate, Quizmint::ProgressReport* progress)
{
    qmutil::XmlTree document = qmutil::read_xml(stream, testfile::file_bounds().xml);
    // After a failure below the limits, the start of the raw stream is checked; if the rewind
    // fails or the start is no test, the failed tree goes on to LoadXmlTree and is refused there.
    if (!document.IsOk() && !document.ExceedsLimit() && stream.SeekI(0) == 0) {
        unsigned char start[1024];
        stream.Read(start, sizeof start);
        if (testfile::begins_as_test(start, stream.LastRead())) {
            m_loadRefusal = testfile::unreadable_test(document, document.EndedEarly());
            return false;
        }
    }
    return LoadXmlTree(document, asTemplate, progress);
}

bool TestDocument::LoadXmlTree(qmutil::XmlTree& document, bool asTemplate, Quizmint::ProgressReport* progress)
{
    // Logging is held to fatal errors for the whole load, so failures along the way reach the
    // caller as messages instead of log output.
    LogLevelScope quiet(wxLOG_FatalError);
    if (!document.HasRoot("test")) {
        // Only a limit refusal is recorded, and only when none was recorded before; a tree that is
        // simply not a test gives no refusal, so LoadFile still tries the other formats.
        if (document.ExceedsLimit() && m_loadRefusal.empty())
            m_loadRefusal = document.GetError();
        return false;
    }
    wxXmlNode* root = document.GetRoot();
    // Upgraded before counting, so the counts describe the tree as it will be saved again.
    UpgradeTestXml(root);
    // Counted before the questions take their elements out of the tree.
    if (!asTemplate)
        m_fileCounts = qmutil::count_xml_tree(*root);

    const VersionNumber version(root->GetAttribute("version", "1.0"));
    if (version > ProgramVersion()) {
        const wxString message = wxString::Format("Test saved in v%s which is newer than current version (v%s).",
                                                  version.Describe(), ProgramVersion().ToString());
        // The level is opened only around this one error so it reaches the log, then put back.
        quiet.SetLevel(1000);
        wxLogError("%s", message);
        quiet.SetLevel(wxLOG_FatalError);
        // Assigned directly so it replaces any earlier message; because SetLoadError keeps the
        // first message, LoadFile's closing text will not displace it.
        m_loadError = message;
        return false;
    }

    // Filled by the database element; the questions element needs it, so a test whose questions
    // come before its database element fails to load.
    wxString savedId;
    // Margins are taken once the headers they leave room for are known.
    Quizmint::Margins margins{topMargin, bottomMargin, coverSheetTop};
    for (wxXmlNode* child = root->GetChildren(); child != nullptr; child = child->GetNext()) {
        if (child->GetType() != wxXML_ELEMENT_NODE)
            continue;
        const wxString name = child->GetName();
        if (name == "database") {
            if (!asTemplate) {
                if (!LoadDatabaseElement(child, savedId))
                    return false;
                testfile::set_gauge(progress, 20);
            }
        } else if (name == "showmarks") {
            // Anything but exactly "true", including empty content, turns the flag off.
            showMarks = child->GetNodeContent() == "true";
        } else if (name == "showcodes") {
            showCodes = child->GetNodeContent() == "true";
        } else if (name == "autospace") {
            // Modes are 0, 1 and 2; anything else is taken as off.
            const long mode = testfile::read_long(child->GetNodeContent());
            // "2" gives mode 2; "5" or "-1" gives 0.
            autospace = mode >= 0 && mode <= 2 ? int(mode) : 0;
        } else if (name == "paper") {
            for (wxXmlNode* item = child->GetChildren(); item != nullptr; item = item->GetNext()) {
                if (item->GetType() != wxXML_ELEMENT_NODE)
                    continue;
                const wxString text = item->GetNodeContent();
                if (item->GetName() == "size")
                    SetPaper(text == "letter" ? TestPaper::Letter : TestPaper::A4);
                else if (item->GetName() == "firsttop")
                    margins.coverTop = testfile::read_length(text);
                else if (item->GetName() == "margintop")
                    margins.top = testfile::read_length(text);
                else if (item->GetName() == "marginbottom")
                    margins.bottom = testfile::read_length(text);
            }
        } else if (name == "headers") {
            coverSheet = child->GetAttribute("coversheet", "false") == "true";
            firstPageDifferent = child->GetAttribute("firstdifferent", "false") == "true";
            for (wxXmlNode* item = child->GetChildren(); item != nullptr; item = item->GetNext()) {
                if (item->GetType() != wxXML_ELEMENT_NODE)
                    continue;
                // Headers are stored base64-encoded; elements with other names are ignored.
                if (item->GetName() == "front")
                    frontHeader = base64_decode_string(item->GetNodeContent());
                else if (item->GetName() == "test")
                    testHeader = base64_decode_string(item->GetNodeContent());
                else if (item->GetName() == "answer")
                    answerHeader = base64_decode_string(item->GetNodeContent());
            }
            testfile::set_gauge(progress, 40);
        } else if (name == "questions") {
            if (!asTemplate && !LoadQuestionsElement(child, savedId, progress))
                return false;
        }
        testfile::set_gauge(progress, 90);
    }
    // Geometry is worked out with the current margins so the headers can be rendered and the
    // tallest one measured; SafeMargins then weighs the file's margins against the page height and
    // that header, the result is applied, geometry is worked out again, and spaces are set last on
    // the final geometry.
    UpdatePageGeometry();
    RenderHeaderPictures();
    // Margins the page setup would not take give way to a new test's.
    const Quizmint::Margins safe =
        Quizmint::SafeMargins(margins, Quizmint::Margins(), pageHeight, GetTallestHeader()).margins;
    topMargin = safe.top;
    bottomMargin = safe.bottom;
    coverSheetTop = safe.coverTop;
    UpdatePageGeometry();
    AutospaceAll();
    return true;
}

bool TestDocument::LoadDatabaseElement(const wxXmlNode* element, wxString& savedId)
{
    const wxString title = element->GetNodeContent();
    const wxString id = element->GetAttribute("id", wxString());
    // Without a host no database can be found, so the test cannot load its questions.
    if (GetDatabaseHost() == nullptr) {
        SetLoadError(wxString::Format("Can't find the database '%s'.", title));
        return false;
    }
    // A database known by its id is tried first; only when that fails is it looked for by title
    // and id.
    wxString path = GetDatabaseHost()->FindDatabaseById(id);
    if (path.empty()) {
        path = GetDatabaseHost()->LocateDatabase(title, id);
        if (path.empty()) {
            SetLoadError(wxString::Format("Can't find the database '%s'.", title));
            return false;
        }
    }
    {
        // Opening logs at error level, though the surrounding load is held to fatal errors.
        LogLevelScope errors(wxLOG_Error);
        if (!GetDatabaseHost()->OpenDatabase(path)) {
            SetLoadError(wxString::Format("Could not open the database '%s'.", title));
            return false;
        }
    }
    // Set only once the database is open, so a non-empty savedId means the questions can be looked
    // up.
    savedId = id;
    SetModified(false);
    return true;
}

void TestDocument::AppendLoadedQuestion(Question* question, bool fromDatabase, long marks, double space)
{
    // Only a question taken from the database gets a reference added; placeholders made for
    // unknown uids do not.
    AddQuestion(question, -1, fromDatabase);
    question->SetMarks(int(marks));
    // A negative space keeps the question's own space; larger spaces are cut to kMaxSpace (1000
    // mm). NaN cannot arrive, since read_real gives 0 for it.
    if (space >= 0)
        question->SetSpace(std::min(space, testfile::kMaxSpace));
}

bool TestDocument::LoadQuestionsElement(const wxXmlNode* element, const wxString& savedId,
                                        Quizmint::ProgressReport* progress)
{
    QuestionDatabase* database = GetDatabase();
    if (savedId.empty() || database == nullptr) {
        SetLoadError("The test names no database for its questions.");
        return false;
    }
    // Questions are looked up by uid across every chapter; where two share a uid, emplace keeps
    // the first one met.
    std::map<wxString, Question*> byUid;
    for (auto& [key, chapter] : database->GetChapters()) {
        (void)key;
        for (Question* question : chapter->GetQuestions())
            byUid.emplace(question->GetUid(), question);
    }
    testfile::set_gauge(progress, 50);
    size_t count = 0;
    for (wxXmlNode* child = element->GetChildren(); child != nullptr; child = child->GetNext()) {
        // The gauge pulses for every child, text nodes included, so it moves even through long
        // runs of skipped content.
        testfile::pulse(progress);
        if (child->GetType() != wxXML_ELEMENT_NODE || child->GetName() != "question")
            continue;
        // Question elements past kMaxQuestions are dropped and the load still succeeds; other
        // children do not count toward the limit.
        if (++count > testfile::kMaxQuestions)
            break;
        const wxString uid = child->GetAttribute("uid", wxString());
        // A question without marks gets 1 and one without space gets 0, which AppendLoadedQuestion
        // applies as a space of 0 mm.
        const long marks = testfile::read_marks(child->GetAttribute("marks", "1"));
        const double space = testfile::read_real(child->GetAttribute("space", "0"));
        const wxString type = child->GetAttribute("type", wxString());

        Question* question = nullptr;
        bool fromDatabase = true;
        if (auto it = byUid.find(uid); it != byUid.end()) {
            question = it->second;
        } else {
            fromDatabase = false;
            // An unknown uid becomes an empty dynamic question or a broken one; when neither can
            // be made, the entry is skipped.
            if (type == "dynamic")
                question = Quizmint::CreateEmptyDynamicQuestion(database, uid);
            else
                question = Quizmint::CreateBrokenQuestion(database, uid);
            if (question == nullptr)
                continue;
        }
        if (auto* dynamic = dynamic_cast<Quizmint::DynamicQuestion*>(question)) {
            // Its code runs as the question it will be in the test.
            const qm::LuaStepQuestion named(
                Quizmint::QuestionName(int(m_questions.size()) + 1, question->GetCodeInTest()));
            dynamic->Load();
            // A database question already in the test gets a duplicate linked after its last
            // variation, so each occurrence keeps its own saved variation; if no duplicate is
            // made, the same question is added again.
            if (fromDatabase && Contains(question)) {
                Question* last = question->LastVariation();
                Question* copy = database->DuplicateQuestion(last);
                if (copy != nullptr) {
                    copy->LinkAfter(last);
                    question = copy;
                }
            }
            // The saved variation replaces the one generated while loading; its elements
            // are kept even where the engine cannot read them.
            if (auto* added = dynamic_cast<Quizmint::DynamicQuestion*>(question)) {
                try {
                    added->RestoreSaved(*child);
                } catch (const qm::LoadError& e) {
                    wxLogWarning("%s", e.getMessage());
                }
            }
        }
        AppendLoadedQuestion(question, fromDatabase, marks, space);
    }
    // Skipped entries do not fail the load; only a missing database does.
    return true;
}
