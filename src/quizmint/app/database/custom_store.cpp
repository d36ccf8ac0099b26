// The user's custom-question store of the open database: a zip file named after the
// database's id in the user's data folder, holding the plain catalogue "custom.xml" and
// the enciphered metafiles of the custom questions.
#include "quizmint/app/database/archive_writer.h"
#include "quizmint/app/database/database_upgrades.h"
#include "quizmint/app/database/database_vocabulary.h"
#include "quizmint/app/database/question_database.h"
#include "quizmint/app/questions/custom_question.h"
#include "quizmint/app/questions/question_factory.h"
#include "util/replace_file.h"
#include "util/text_helpers.h"
#include "util/version_number.h"
#include "util/xml_reader.h"
#include "util/xml_writer.h"
#include "platform/user_paths.h"

#include <boost/uuid/random_generator.hpp>
#include <boost/uuid/uuid.hpp>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/xml/xml.h>

using Quizmint::CustomQuestion;
using Quizmint::Question;

namespace {

// A function-local static, so the override exists before first use; empty means the user's data
// folder.
wxString& store_dir_override()
{
    static wxString dir;
    return dir;
}

constexpr std::size_t kMaxStoreIdLength = 64;

// Walks every chapter of the database in map order and keeps only the questions that are
// CustomQuestion objects.
std::vector<CustomQuestion*> custom_questions(QuestionDatabase& database)
{
    std::vector<CustomQuestion*> found;
    for (auto& [key, chapter] : database.GetChapters())
        for (Question* question : chapter->GetQuestions())
            if (auto* custom = dynamic_cast<CustomQuestion*>(question))
                found.push_back(custom);
    return found;
}

// Builds the catalogue root with the program version as an attribute and one entry per custom
// question, in the order given.
std::vector<std::uint8_t> catalogue_bytes(const std::vector<CustomQuestion*>& questions)
{
    XmlWriter writer(dbvocab::kCustom);
    writer.AddAttributeCStr(dbvocab::kVersion, kProgramVersionText);
    writer.BeginChildren();
    for (CustomQuestion* question : questions)
        question->WriteCatalogueEntry(writer);
    writer.EndChildren();
    std::vector<std::uint8_t> bytes;
    writer.SaveToBytes(bytes);
    return bytes;
}

} // namespace

bool QuestionDatabase::IsSafeStoreId(const wxString& id)
{
    // An id must be 1 to 64 characters of ASCII letters, digits, '.', '_' or '-', not starting
    // with '.', so "bio-2" passes while "../x" and "a/b" cannot leave the store folder.
    if (id.empty() || id.length() > kMaxStoreIdLength || id[0] == '.')
        return false;
    for (wxUniChar c : id) {
        const auto v = c.GetValue();
        const bool ok = (v >= 'a' && v <= 'z') || (v >= 'A' && v <= 'Z') || (v >= '0' && v <= '9') || v == '.' ||
                        v == '_' || v == '-';
        if (!ok)
            return false;
    }
    return true;
}

wxString QuestionDatabase::GetCustomStoreDir()
{
    if (!store_dir_override().empty())
        return store_dir_override();
    return wxString(platform::user_data_dir().string());
}

void QuestionDatabase::SetCustomStoreDir(const wxString& dir)
{
    store_dir_override() = dir;
}

wxString QuestionDatabase::GetCustomStorePath(wxString* why) const
{
    // An unusable id yields an empty path, with the reason written to `why` when asked for.
    if (!IsSafeStoreId(m_id)) {
        if (why != nullptr)
            *why = wxString::Format("The database id \"%s\" cannot name a custom-question store, so this database "
                                    "has no custom questions.",
                                    m_id);
        return wxString();
    }
    return GetCustomStoreDir() + "/" + m_id + ".udb";
}

bool QuestionDatabase::LoadCustomQuestions()
{
    wxString why;
    const wxString path = GetCustomStorePath(&why);
    if (path.empty()) {
        wxLogWarning("%s", why);
        return false;
    }
    // A missing store is not an error: no warning, and the database simply has no custom
    // questions.
    if (!wxFileName::FileExists(path))
        return false;
    // The reader is kept in the database so the questions can read their metafiles later.
    m_customReader = std::make_unique<Quizmint::ZipFileReader>(path, false);
    std::unique_ptr<wxInputStream> stream = m_customReader->OpenEntry(dbvocab::kCustomCatalogueEntry, false,
                                                                      Quizmint::ZipFileReader::EntryKind::Catalogue);
    if (!stream)
        return false;
    const qmutil::XmlTree document = qmutil::read_xml(*stream);
    // The catalogue stream is closed before any question is built from the tree.
    stream.reset();
    if (!document.HasRoot(dbvocab::kCustom))
        return false;
    // Older catalogues are brought up to date in the tree before any question reads it.
    UpgradeCustomXml(document.GetRoot(), *this);
    Chapter* chapter = GetCustomChapter();
    for (wxXmlNode* item = document.GetRoot()->GetChildren(); item != nullptr; item = item->GetNext()) {
        if (!XmlIsElement(item, dbvocab::kQuestion))
            continue;
        Question* question = Quizmint::CreateQuestionFromXml(this, item, true);
        if (question == nullptr)
            continue;
        // Without a custom chapter the new question's reference is released at once.
        if (chapter != nullptr)
            chapter->GetQuestions().push_back(question);
        else
            question->Release();
    }
    return true;
}

bool QuestionDatabase::SaveCustomQuestions(wxString* error)
{
    auto fail = [error](const wxString& message) {
        if (error != nullptr)
            *error = message;
        return false;
    };
    wxString why;
    const wxString path = GetCustomStorePath(&why);
    if (path.empty())
        return fail(why);
    const wxString dir = GetCustomStoreDir();
    // Creates the folder with all missing parents before anything is written.
    if (!wxFileName::DirExists(dir) && !wxFileName::Mkdir(dir, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL))
        return fail(wxString::Format("The folder \"%s\" could not be created.", dir));

    // Every metafile is read (through the old store, if any) before the store is replaced.
    const std::vector<CustomQuestion*> questions = custom_questions(*this);
    std::vector<Quizmint::ArchiveEntry> entries;
    // The catalogue is the first entry and stays plain; each question then appends its own
    // enciphered metafiles.
    entries.push_back({dbvocab::kCustomCatalogueEntry, catalogue_bytes(questions), false});
    for (CustomQuestion* question : questions)
        question->WriteMetafiles(entries);

    // Written whole in memory, then put in place of the old store in one step; the store
    // keeps its permissions, and a link to it stays a link.
    wxMemoryOutputStream archive;
    if (!Quizmint::WriteArchive(archive, entries))
        return fail(wxString::Format("The custom questions could not be written to \"%s\".", path));
    // Copies the memory stream into a plain buffer for replace_file_contents; an empty archive
    // skips the copy.
    std::vector<char> bytes(static_cast<std::size_t>(archive.GetLength()));
    if (!bytes.empty())
        archive.CopyTo(bytes.data(), bytes.size());
    if (!replace_file_contents(path, bytes.data(), bytes.size(), why))
        return fail(wxString::Format("The custom-question store \"%s\" could not be replaced (%s).", path, why));
    // The reader follows the new file.
    m_customReader = std::make_unique<Quizmint::ZipFileReader>(path, false);
    return true;
}

wxString QuestionDatabase::NewCustomUid()
{
    // One generator for the whole program, created on the first call.
    static boost::uuids::random_generator generator;
    const boost::uuids::uuid uuid = generator();
    const wxString encoded = base64_encode_bytes(uuid.data, static_cast<unsigned>(uuid.size()));
    // Sixteen UUID bytes encode to 24 base64 characters ending in "=="; cutting at the first '='
    // leaves 22, so each id is "cstm_" plus 22 characters.
    return "cstm_" + encoded.BeforeFirst('=');
}

namespace Quizmint {

CustomQuestion* CreateCustomQuestion(QuestionDatabase* database)
{
    auto* question = new CustomQuestion(database, QuestionDatabase::NewCustomUid());
    // The question's two metafile names are its uid followed by "a" and "b".
    question->SetFileNames(question->GetUid() + "a", question->GetUid() + "b");
    question->MarkValid();
    return question;
}

} // namespace Quizmint
