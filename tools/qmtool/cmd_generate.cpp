// qmtool generate DB.qmx QUESTION_ID [--seed N] [--states UISTATE.xml] [--tex] OUT.png
// [--answers] [--dpi N]: opens a database, generates one variation of a dynamic question
// (its uid) and draws the question (or with --answers the solution) as a PNG. --states
// restores the input states of a saved "uistate" element first; --tex prints the TeX
// source the templates produced. A failed generation prints its message, exit status 1.
#include "command_registry.h"
#include "program_fonts.h"
#include "stderr_log.h"

#include "platform/graphics/image_canvas.h"
#include "quizmint/app/database/question_database.h"
#include "quizmint/app/database/zip_file_reader.h"
#include "quizmint/app/database/chapter.h"
#include "quizmint/app/questions/dynamic_question.h"
#include "quizmint/quizmintcore/dynamic_question.h"
#include "quizmint/quizmintcore/errors.h"
#include "quizmint/quizmintcore/generation_report.h"
#include "quizmint/quizmintcore/layout_instance.h"
#include "quizmint/quizmintcore/lua_engine.h"
#include "quizmint/quizmintcore/question_definition.h"
#include "quizmint/quizmintcore/question_xml.h"
#include "util/rng.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <wx/graphics.h>
#include <wx/log.h>
#include <wx/wfstream.h>

namespace {

const char* const kGenerateUsage =
    "usage: qmtool generate DB.qmx QUESTION_ID [--seed N] [--states UISTATE.xml] [--tex] OUT.png [--answers] "
    "[--dpi N]\n";

// Warnings go to stderr as they are.
Quizmint::DynamicQuestion* findDynamic(QuestionDatabase& db, const wxString& uid)
{
    // Stops at the first question with the given uid. If that question is not dynamic, the cast
    // makes the result null rather than searching on.
    for (auto& [number, chapter] : db.GetChapters()) {
        (void)number;
        for (Quizmint::Question* question : chapter->GetQuestions())
            if (question->GetUid() == uid)
                return dynamic_cast<Quizmint::DynamicQuestion*>(question);
    }
    return nullptr;
}

int run_generate(const std::vector<std::string>& args)
{
    std::vector<std::string> positional;
    std::optional<std::string> states;
    bool tex = false, answers = false;
    unsigned long long seed = 1;
    double dpi = 200;
    // Options may appear anywhere among the three positional arguments. A value-taking option that
    // comes last, with nothing after it, is kept as a positional argument.
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& a = args[i];
        const bool hasValue = i + 1 < args.size();
        if (a == "--seed" && hasValue) {
            char* end = nullptr;
            // The seed must be a complete decimal number; an empty or partly numeric value prints
            // the usage with status 2.
            seed = std::strtoull(args[++i].c_str(), &end, 10);
            if (end == nullptr || *end != '\0' || args[i].empty()) {
                std::fputs(kGenerateUsage, stderr);
                return 2;
            }
        } else if (a == "--states" && hasValue) {
            states = args[++i];
        } else if (a == "--dpi" && hasValue) {
            char* end = nullptr;
            dpi = std::strtod(args[++i].c_str(), &end);
            if (end == nullptr || *end != '\0' || !(dpi >= 10 && dpi <= 1200)) {
                std::fputs("generate: --dpi wants a number from 10 to 1200\n", stderr);
                return 2;
            }
        } else if (a == "--tex") {
            tex = true;
        } else if (a == "--answers") {
            answers = true;
        } else if (!a.empty() && a[0] == '-') {
            std::fputs(kGenerateUsage, stderr);
            return 2;
        } else {
            positional.push_back(a);
        }
    }
    if (positional.size() != 3) {
        std::fputs(kGenerateUsage, stderr);
        return 2;
    }
    StderrLog logTarget;
    wxLog* previousLog = wxLog::SetActiveTarget(&logTarget);
    // The destructor puts the previous log target back on every return path from here on.
    struct RestoreLog {
        wxLog* previous;
        ~RestoreLog() { wxLog::SetActiveTarget(previous); }
    } restoreLog{previousLog};

    ProgramFonts fonts;
    // Missing fonts only produce a warning; generation still goes ahead.
    if (fonts.count() == 0)
        std::fputs("generate: no fonts loaded from fonts.dat\n", stderr);
    QuestionDatabase db;
    if (!db.Open(std::make_unique<Quizmint::ZipFileReader>(wxString::FromUTF8(positional[0]), false), false)) {
        std::fprintf(stderr, "generate: cannot open the database %s\n", positional[0].c_str());
        return 2;
    }
    Quizmint::DynamicQuestion* entry = findDynamic(db, wxString::FromUTF8(positional[1]));
    if (entry == nullptr) {
        std::fprintf(stderr, "generate: %s is no dynamic question of the database\n", positional[1].c_str());
        return 2;
    }
    // A definition file that cannot be opened leaves an empty tree, so both a missing file and a
    // parse error fail the IsOk check.
    std::unique_ptr<wxInputStream> stream = db.GetReader()->Open(entry->GetQuestionFile());
    const qmutil::XmlTree definition = stream ? qm::parseQuestionXml(*stream) : qmutil::XmlTree();
    if (!definition.IsOk()) {
        std::fprintf(stderr, "generate: the definition %s cannot be read\n",
                     entry->GetQuestionFile().utf8_str().data());
        return 1;
    }

    wxString failure;
    // For as long as the reporter scope lives, each reported generation error overwrites failure,
    // so only the last message is kept and printed.
    const qm::GenerationErrorReporterScope reporter([&](const wxString& message) { failure = message; });

    // Seeding before the question is built makes a given seed reproduce the same variation.
    rng_seed(seed);
    qm::DynamicQuestion question(db.GetReader(), definition.GetRoot());
    if (question.getDefinition() == nullptr) {
        std::fprintf(stderr, "generate: the definition of %s could not be read\n", positional[1].c_str());
        return 1;
    }
    if (states) {
        wxFileInputStream file(wxString::FromUTF8(*states));
        const qmutil::XmlTree saved = file.IsOk() ? qm::parseQuestionXml(file) : qmutil::XmlTree();
        if (!saved.IsOk()) {
            std::fprintf(stderr, "generate: cannot read the states %s\n", states->c_str());
            return 2;
        }
        // States are restored into a variation's states, as when a test is loaded.
        question.generate();
        // Messages from the preparatory generate are dropped, so only the generate after the
        // states are restored can fail the command.
        failure.clear();
        try {
            question.loadInputStates(*saved.GetRoot());
        } catch (const qm::LoadError& e) {
            std::fprintf(stderr, "generate: %s\n", e.getMessage().utf8_str().data());
            return 1;
        }
    }
    question.generate();
    // A reported message or a missing layout for the chosen side gives exit status 1; the message
    // falls back to a fixed text when none was reported.
    if (!failure.empty() || question.getLayout(answers) == nullptr) {
        std::fprintf(stderr, "%s\n",
                     (failure.empty() ? wxString("The question could not be generated.") : failure).utf8_str().data());
        return 1;
    }
    if (tex) {
        wxString source;
        const qm::LuaBudgetScope budget;
        // Builds the layout again only to capture its TeX source, under a Lua budget scope, for
        // the selected side.
        question.getDefinition()->buildLayout(*question.getQuestionScope(), question.getPartScopes(), &source, answers);
        std::printf("%s\n", source.utf8_str().data());
    }

    double width = 0, height = 0;
    question.getSize(answers, width, height);
    const double margin = 5;
    // A 5 mm margin goes on every side. A 100 by 40 mm question at 200 dpi gives ceil(110 × 200 /
    // 25.4) = 867 by ceil(50 × 200 / 25.4) = 394 pixels.
    const int w = int(std::ceil((width + 2 * margin) * dpi / 25.4));
    const int h = int(std::ceil((height + 2 * margin) * dpi / 25.4));
    gfx::ImageCanvas canvas(w, h, dpi);
    canvas.clear();
    canvas.graphics().SetPageUnit(gfx::Unit::Millimeter);
    wxGraphicsContext* gc = canvas.context();
    if (gc == nullptr) {
        std::fputs("generate: no drawing context available\n", stderr);
        return 1;
    }
    // The page unit is millimetres, so this shifts the drawing by the 5 mm margin.
    gc->Translate(margin, margin);
    question.draw(gc, answers);
    if (!canvas.save_png(positional[2])) {
        std::fprintf(stderr, "generate: cannot write %s\n", positional[2].c_str());
        return 1;
    }
    // The summary line reports the side drawn, its size and anchor in millimetres, and the
    // question's marks.
    std::printf("%s: %s %.1f x %.1f mm, anchor %.1f mm, %d marks\n", positional[2].c_str(),
                answers ? "solution" : "question", width, height, question.getAnchor(answers), question.getMarks());
    return 0;
}

} // namespace

QMTOOL_COMMAND("generate",
               "generate DB.qmx QUESTION_ID [--seed N] [--states UISTATE.xml] [--tex] OUT.png [--answers] [--dpi N] - "
               "generate and draw one variation of a dynamic question",
               run_generate);
