// The help pages of the program folder: the contents page and every context-help topic
// exist, and every page link among them leads to a page that exists.
#include "test_environment.h"

#include <gtest/gtest.h>
#include <regex>

namespace fs = std::filesystem;

TEST(HelpPages, ContentsAndTopicsExistAndTheirLinksResolve)
{
    const fs::path folder = qmtest::binary_dir() / "data" / "HelpFiles";
    for (const char* page : {"Help.html", "database.htm", "wizard.htm", "custom.htm", "dynpanel.htm", "preview.htm"}) {
        ASSERT_TRUE(fs::exists(folder / page)) << page;
        const std::string html = qmtest::read_file(folder / page);
        const std::regex link("href=\"([^\"#:]+)\"");
        for (auto it = std::sregex_iterator(html.begin(), html.end(), link); it != std::sregex_iterator(); ++it)
            EXPECT_TRUE(fs::exists(folder / (*it)[1].str())) << page << " links to " << (*it)[1].str();
    }
}
