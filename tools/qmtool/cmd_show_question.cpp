// qmtool show-question DB.qmx ID OUT.png [--part question|solution|both] [--zoom Z]:
// draws one question of a database as the main window's question display shows it (the
// display's own drawing code, with the line between question and solution) and prints
// the picture's size.
#include "command_registry.h"
#include "program_fonts.h"

#include "platform/graphics/image_canvas.h"
#include "quizmint/app/database/question_database.h"
#include "quizmint/app/questions/question.h"
#include "quizmint/ui/question_picture.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <wx/graphics.h>
#include <wx/pen.h>

namespace {

const char* const kShowQuestionUsage =
    "usage: qmtool show-question DB.qmx ID OUT.png [--part question|solution|both] [--zoom Z]\n";

// Walks every chapter and returns the first question whose uid matches exactly, or null. When uids
// are duplicated, the chapter order decides which question is drawn.
Quizmint::Question* find_question(QuestionDatabase& database, const wxString& uid)
{
    for (const auto& [key, chapter] : database.GetChapters())
        for (Quizmint::Question* q : chapter->GetQuestions())
            if (q->GetUid() == uid)
                return q;
    return nullptr;
}

int run_show_question(const std::vector<std::string>& args)
{
    std::vector<std::string> positional;
    // Without --part, both question and solution are drawn, with the separating line.
    Quizmint::DisplayMode mode = Quizmint::DisplayMode::Both;
    double zoom = 1.0;
    // Flags may come anywhere. The other arguments are taken in order as database, question uid
    // and output PNG.
    for (size_t i = 1; i < args.size(); ++i) {
        if (args[i] == "--part" && i + 1 < args.size()) {
            const std::string part = args[++i];
            if (part == "question")
                mode = Quizmint::DisplayMode::Question;
            else if (part == "solution")
                mode = Quizmint::DisplayMode::Solution;
            else if (part == "both")
                mode = Quizmint::DisplayMode::Both;
            else {
                std::fputs(kShowQuestionUsage, stderr);
                return 2;
            }
        } else if (args[i] == "--zoom" && i + 1 < args.size()) {
            char* end = nullptr;
            zoom = std::strtod(args[++i].c_str(), &end);
            // Trailing text after the number is refused, and !(zoom >= 0.1) also refuses NaN.
            if (end == nullptr || *end != '\0' || !(zoom >= 0.1) || zoom > 8) {
                std::fprintf(stderr, "show-question: --zoom wants a number from 0.1 to 8\n");
                return 2;
            }
        } else {
            positional.push_back(args[i]);
        }
    }
    if (positional.size() != 3) {
        std::fputs(kShowQuestionUsage, stderr);
        return 2;
    }
    ProgramFonts fonts; // the typeset text of dynamic questions draws with them
    QuestionDatabase database;
    // Failing to open the database gives exit code 1, as do the other failures after parsing;
    // argument errors return 2.
    if (!database.Open(std::make_unique<Quizmint::ZipFileReader>(wxString::FromUTF8(positional[0]), false), false)) {
        std::fprintf(stderr, "show-question: cannot open the database %s\n", positional[0].c_str());
        return 1;
    }
    Quizmint::Question* question = find_question(database, wxString::FromUTF8(positional[1]));
    if (question == nullptr) {
        std::fprintf(stderr, "show-question: no question '%s' in %s\n", positional[1].c_str(), positional[0].c_str());
        return 1;
    }
    // The size is asked for the same mode and zoom that DrawQuestionPicture is given below, so the
    // canvas and the drawing agree on both.
    const wxSize size = Quizmint::QuestionPictureSize(question, mode, zoom);
    gfx::ImageCanvas canvas(size.x, size.y, Quizmint::kScreenDpi);
    canvas.clear();
    wxGraphicsContext* gc = canvas.context();
    // Without a graphics context nothing can be drawn, so the command stops before any file is
    // written.
    if (gc == nullptr) {
        std::fprintf(stderr, "show-question: no drawing context available\n");
        return 1;
    }
    Quizmint::DrawQuestionPicture(gc, question, mode, zoom);
    // Only the combined view has a separator. The half-pixel offset puts the one-pixel pen on a
    // row of pixels rather than between two, so the line stays one sharp pixel wide and is not
    // spread blurred over two rows.
    if (mode == Quizmint::DisplayMode::Both) {
        const double y = Quizmint::QuestionSeparatorY(question, zoom) + 0.5;
        gc->SetPen(wxPen(*wxBLACK, 1));
        gc->StrokeLine(0, y, size.x, y);
    }
    if (!canvas.save_png(positional[2])) {
        std::fprintf(stderr, "show-question: cannot write %s\n", positional[2].c_str());
        return 1;
    }
    // Prints the picture size in pixels at the screen resolution the canvas was made with.
    std::printf("%s: %d x %d pixels\n", positional[2].c_str(), size.x, size.y);
    return 0;
}

} // namespace

QMTOOL_COMMAND("show-question",
               "show-question DB.qmx ID OUT.png [--part question|solution|both] [--zoom Z] - draw a question as the "
               "main window shows it",
               run_show_question);
