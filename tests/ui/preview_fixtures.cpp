/*
 * Writes the sample files for preview tests: a database archive with two chapters and three
 * questions, whose question and solution pictures are small metafiles drawn with EmfWriter, and a
 * test file that picks those three questions by uid. The test names the same database id and uids
 * as the catalogue, so the pair is consistent when both are written. Question pictures get taller
 * with heightMm, so the three questions take different heights on the page.
 */
#include "preview_fixtures.h"

#include "app/db_fixtures.h"
#include "common/test_environment.h"
#include "platform/emf_writer.h"

#include <cstdio>

namespace pvtest {

namespace {

dbtest::Bytes question_picture(const std::u16string& line, int heightMm)
{
    qmtest::EmfWriter w(15000, heightMm * 100);
    w.create_font(1, -18, 400, false, "Times New Roman");
    w.select(1);
    w.text(0, 0, line);
    w.create_pen(2, 0, 1, 0x000000);
    w.select(2);
    // The rule under the text is placed from the same heightMm as the picture's height, so taller
    // pictures draw it lower.
    w.move_to(0, heightMm * 4 - 8);
    w.line_to(560, heightMm * 4 - 8);
    return w.finish();
}

dbtest::Bytes solution_picture(const std::u16string& line)
{
    qmtest::EmfWriter w(7000, 1200);
    w.create_font(1, -18, 400, true, "Times New Roman");
    w.select(1);
    w.text(0, 0, line);
    return w.finish();
}

} // namespace

std::filesystem::path write_sample_database(const std::filesystem::path& dir)
{
    const std::string body = "<chapter num=\"1\">Linear</chapter><chapter num=\"2\">Quadratic</chapter><questions>"
                             "<question ch=\"1\" uid=\"lin1\" marks=\"2\" qfile=\"q1.emf\" sfile=\"s1.emf\"/>"
                             "<question ch=\"1\" uid=\"lin2\" marks=\"3\" qfile=\"q2.emf\" sfile=\"s2.emf\"/>"
                             "<question ch=\"2\" uid=\"quad1\" marks=\"4\" qfile=\"q3.emf\" sfile=\"s3.emf\"/>"
                             "</questions>";
    std::string catalogue = dbtest::catalogue("ui-sample-db", body);
    const std::filesystem::path path = dir / "sample.qmx";
    // Each catalogue entry names its qfile and sfile, and each name has to match an archive entry
    // here.
    dbtest::write_archive(path, {dbtest::entry("database.xml", catalogue),
                                 dbtest::entry("q1.emf", question_picture(u"Solve 3x + 5 = 20 for x.", 30)),
                                 dbtest::entry("s1.emf", solution_picture(u"3x = 15, so x = 5.")),
                                 dbtest::entry("q2.emf", question_picture(u"Find the gradient of y = 2x - 7.", 40)),
                                 dbtest::entry("s2.emf", solution_picture(u"The gradient is 2.")),
                                 dbtest::entry("q3.emf", question_picture(u"Factorise x\u00b2 - 5x + 6.", 50)),
                                 dbtest::entry("s3.emf", solution_picture(u"(x - 2)(x - 3)"))});
    return path;
}

std::filesystem::path write_sample_test(const std::filesystem::path& dir, double space, const std::string& paper)
{
    char spaceText[32];
    // %g writes the space compactly: 2.5 gives "2.5", and 3.0 gives "3".
    std::snprintf(spaceText, sizeof spaceText, "%g", space);
    std::string questions;
    const char* const uids[] = {"lin1", "lin2", "quad1"};
    for (int i = 0; i < 3; ++i)
        questions += std::string("<question uid=\"") + uids[i] + "\" marks=\"" + std::to_string(i + 2) + "\" space=\"" +
                     spaceText + "\"/>";
    const std::filesystem::path path = dir / "sample.tst";
    // The paper text is placed inside <size> exactly as the caller passes it.
    qmtest::write_file(path, "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<test version=\"2.0.12\">"
                             "<database id=\"ui-sample-db\">UI Sample</database><paper><size>" +
                                 paper + "</size></paper><questions>" + questions + "</questions></test>");
    return path;
}

} // namespace pvtest
