// Saving the test as "test" XML, enciphered as a whole, and replacing a test file safely.
#include "quizmint/app/testdoc/test_document.h"

#include "quizmint/app/database/des_cipher.h"
#include "quizmint/app/database/question_database.h"
#include "quizmint/app/questions/question.h"
#include "quizmint/app/testdoc/test_file_limits.h"
#include "util/replace_file.h"
#include "util/text_helpers.h"
#include "util/version_number.h"
#include "util/xml_reader.h"
#include "util/xml_writer.h"
#include "quizmint/quizmintcore/errors.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#include <wx/filename.h>
#include <wx/log.h>

// Runs WriteToBytes under the question busy cursor; the lambda returns nothing, so the result
// comes back through the captured flag.
bool TestDocument::SaveToBytes(std::vector<unsigned char>& bytes, bool encipher, wxString* error)
{
    bool saved = false;
    Quizmint::WithQuestionBusyCursor([&] { saved = WriteToBytes(bytes, encipher, error); });
    return saved;
}

// Builds the whole test tree in memory, checks it against the loader's bounds, serialises it into
// `bytes` and only then enciphers it. Every failure returns false and puts its message in `error`
// when one is given.
bool TestDocument::WriteToBytes(std::vector<unsigned char>& bytes, bool encipher, wxString* error)
{
    XmlWriter writer("test");
    writer.AddAttribute("version", kProgramVersionText);
    writer.OpenElement("database");
    QuestionDatabase* database = GetDatabase();
    // With no database the id and title are written empty, so the element is there in every saved
    // test.
    writer.AddAttribute("id", database != nullptr ? database->GetId() : wxString());
    writer.WriteText(database != nullptr ? database->GetTitle() : wxString());
    writer.OpenElement("showmarks");
    writer.WriteBool(showMarks);
    writer.OpenElement("showcodes");
    writer.WriteBool(showCodes);
    writer.OpenElement("autospace");
    writer.WriteLong(autospace);

    writer.OpenElement("paper");
    writer.BeginChildren();
    writer.OpenElement("size");
    // Any paper other than Letter is saved as "a4".
    writer.WriteText(GetPaper() == TestPaper::Letter ? "letter" : "a4");
    writer.OpenElement("firsttop");
    writer.WriteDouble(coverSheetTop);
    writer.OpenElement("margintop");
    writer.WriteDouble(topMargin);
    writer.OpenElement("marginbottom");
    writer.WriteDouble(bottomMargin);
    writer.EndChildren();

    writer.OpenElement("headers");
    writer.AddBoolAttribute("coversheet", coverSheet);
    writer.AddBoolAttribute("firstdifferent", firstPageDifferent);
    writer.BeginChildren();
    writer.OpenElement("front");
    writer.WriteText(base64_encode_string(frontHeader));
    writer.OpenElement("test");
    writer.WriteText(base64_encode_string(testHeader));
    writer.OpenElement("answer");
    writer.WriteText(base64_encode_string(answerHeader));
    writer.EndChildren();

    writer.OpenElement("questions");
    writer.BeginChildren();
    // The first question that throws SaveError stops the save: the questions after it are not
    // written, and no bytes are produced.
    try {
        for (Quizmint::Question* question : m_questions)
            question->SaveToTest(writer);
    } catch (const qm::SaveError& e) {
        const wxString message = wxString::Format("Could not save test (%s).", e.getMessage());
        wxLogError("%s", message);
        if (error != nullptr)
            *error = message;
        return false;
    }
    writer.EndChildren();

    // What the loader would refuse is not written: a test saved is a test that opens.
    const testfile::FileBounds& bounds = testfile::file_bounds();
    // limit_refusal gives an empty text when the tree's counts are within bounds.xml, and
    // otherwise the reason for refusing.
    wxString refused = qmutil::limit_refusal(qmutil::count_xml_tree(*writer.GetDocument().GetRoot()), bounds.xml);
    // The tree is serialised only when it passed the count check. A serialising failure returns
    // its own message and, unlike the other failures here, is not logged.
    if (refused.empty() && !writer.SaveToBytes(bytes)) {
        if (error != nullptr)
            *error = "Could not save test (the document could not be written).";
        return false;
    }
    // The byte size is known only after serialising, so it is checked here, on the plain XML
    // before any enciphering.
    if (refused.empty() && bytes.size() > bounds.fileBytes)
        refused = "The test file would be too large: " +
                  qmutil::size_against_most_text(bytes.size(), bounds.fileBytes) + ".";
    if (!refused.empty()) {
        // Cleared so that a refused test leaves no bytes a caller could still write out.
        bytes.clear();
        const wxString message = wxString::Format("Could not save test (it could not be opened again). %s", refused);
        wxLogError("%s", message);
        if (error != nullptr)
            *error = message;
        return false;
    }
    // Enciphers in place over the same length, after every check, so the size bound applies to the
    // plain bytes.
    if (encipher)
        des_encrypt_buffer(bytes.data(), bytes.size());
    return true;
}

bool TestDocument::Save(wxOutputStream& stream, bool encipher)
{
    std::vector<unsigned char> bytes;
    if (!SaveToBytes(bytes, encipher))
        return false;
    stream.Write(bytes.data(), bytes.size());
    // Success needs the stream to report every byte written; a short write returns false with no
    // message.
    return stream.LastWrite() == bytes.size();
}

// Files are always enciphered. The document counts as unmodified only after the file was replaced.
bool TestDocument::SaveFile(const wxString& path, wxString* error)
{
    std::vector<unsigned char> bytes;
    wxString why;
    if (!SaveToBytes(bytes, true, &why)) {
        if (error != nullptr)
            *error = why;
        return false;
    }
    // An empty path or a directory is refused before anything is written. `why` is still empty
    // then, so the message reads "Could not save test (not a file name)."; it reads the same when
    // replace_file_contents fails without a reason.
    if (path.empty() || wxFileName::DirExists(path) || !replace_file_contents(path, bytes.data(), bytes.size(), why)) {
        const wxString message = wxString::Format("Could not save test (%s).",
                                                  why.empty() ? wxString("not a file name") : why);
        wxLogError("%s", message);
        if (error != nullptr)
            *error = message;
        return false;
    }
    m_modified = false;
    return true;
}
