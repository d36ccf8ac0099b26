// qmtool catalogue: opens a question database the way the program does and prints its
// header, chapters and questions.
#include "command_registry.h"

#include "quizmint/app/database/question_database.h"
#include "quizmint/app/questions/custom_question.h"
#include "quizmint/app/questions/dynamic_question.h"
#include "quizmint/app/questions/wmf_question.h"

#include <cstdio>
#include <wx/log.h>

namespace {

// Converts a wxString to a UTF-8 std::string so it can be passed to printf with %s.
std::string u8(const wxString& s)
{
    return s.utf8_string();
}

// Custom is tested before wmf, so a question that is both reports "custom"; anything matching none
// of the three reports "other".
const char* kind_of(const Quizmint::Question* q)
{
    if (dynamic_cast<const Quizmint::CustomQuestion*>(q) != nullptr)
        return "custom";
    if (dynamic_cast<const Quizmint::WmfQuestion*>(q) != nullptr)
        return "wmf";
    if (dynamic_cast<const Quizmint::DynamicQuestion*>(q) != nullptr)
        return "dynamic";
    return "other";
}

// An empty name prints "-"; a named file that is absent from the reader, or has no reader at all,
// keeps its name and gets " (missing)" appended.
std::string file_text(Quizmint::ZipFileReader* reader, const wxString& name)
{
    if (name.empty())
        return "-";
    std::string text = u8(name);
    if (reader == nullptr || !reader->HasEntry(name))
        text += " (missing)";
    return text;
}

int run_catalogue(const std::vector<std::string>& args)
{
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: qmtool catalogue IN.qmx\n");
        return 2;
    }
    // wx log messages go to stderr only while the database opens; the previous target is restored
    // before anything is printed.
    wxLogStderr toStderr;
    wxLog* previous = wxLog::SetActiveTarget(&toStderr);
    QuestionDatabase db;
    const wxString path = wxString::FromUTF8(args[1]);
    const bool opened = db.Open(std::make_unique<Quizmint::ZipFileReader>(path, false), false);
    wxLog::SetActiveTarget(previous);
    // The refusal reason is appended only when the database gave one; otherwise the message ends
    // after "database". Exit status is 1 here, 2 for bad usage, 0 on success.
    if (!opened) {
        const wxString refusal = db.GetCatalogueRefusal();
        std::fprintf(stderr, "catalogue: '%s' cannot be opened as a question database%s\n", args[1].c_str(),
                     refusal.empty() ? "" : (": " + refusal).utf8_str().data());
        return 1;
    }
    std::printf("title: %s\nid: %s\nversion: %s\nminversion: %s\n", u8(db.GetTitle()).c_str(), u8(db.GetId()).c_str(),
                u8(db.GetVersion()).c_str(), u8(db.GetMinVersion()).c_str());
    for (const auto& [key, chapter] : db.GetChapters()) {
        std::printf("chapter %s: %s\n", u8(key).c_str(), u8(chapter->GetTitle()).c_str());
        for (const Quizmint::Question* q : chapter->GetQuestions()) {
            std::printf("  %s uid=%s marks=%d", kind_of(q), u8(q->GetUid()).c_str(), q->GetDefaultMarks());
            // Dynamic is tested first, so such a question prints only its question file, never a
            // solution file.
            if (const auto* dyn = dynamic_cast<const Quizmint::DynamicQuestion*>(q)) {
                std::printf(" qfile=%s\n", file_text(db.GetReader(), dyn->GetQuestionFile()).c_str());
            } else if (const auto* wmf = dynamic_cast<const Quizmint::WmfQuestion*>(q)) {
                // A custom question's files are looked up in the database's custom reader; every
                // other wmf question uses the main reader.
                Quizmint::ZipFileReader* reader = dynamic_cast<const Quizmint::CustomQuestion*>(q) != nullptr
                                                      ? db.GetCustomReader()
                                                      : db.GetReader();
                std::printf(" qfile=%s sfile=%s\n", file_text(reader, wmf->GetQuestionFile()).c_str(),
                            file_text(reader, wmf->GetSolutionFile()).c_str());
            } else {
                std::printf("\n");
            }
        }
    }
    return 0;
}

} // namespace

QMTOOL_COMMAND("catalogue", "catalogue IN.qmx - print a database's header, chapters and questions", run_catalogue);
