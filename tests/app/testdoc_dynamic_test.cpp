// Dynamic questions in a saved test: a test made from the sample database's generated
// questions resaves to identical bytes, and a question's saved "uistate", "qdata" and
// "sdata" survive loading and saving whether or not its database still has it.
#include "common/test_environment.h"
#include "quizmint/app/database/des_cipher.h"
#include "quizmint/app/database/question_database.h"
#include "quizmint/app/questions/dynamic_question.h"
#include "quizmint/app/testdoc/test_database_host.h"
#include "quizmint/app/testdoc/test_document.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <wx/log.h>

namespace fs = std::filesystem;

namespace {

std::string decipher(std::string bytes)
{
    des_decrypt_buffer(reinterpret_cast<std::uint8_t*>(bytes.data()), bytes.size());
    return bytes;
}

std::string encipher(std::string bytes)
{
    des_encrypt_buffer(reinterpret_cast<std::uint8_t*>(bytes.data()), bytes.size());
    return bytes;
}

void write_file(const fs::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

// The element of the question with this uid, from its start tag to its end tag.
std::string question_element(const std::string& test, const std::string& uid)
{
    const std::size_t start = test.find("<question uid=\"" + uid + "\"");
    if (start == std::string::npos)
        return "";
    const std::size_t end = test.find("</question>", start);
    return end == std::string::npos ? "" : test.substr(start, end - start);
}

class DynamicTestFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = qmtest::make_temp_dir("dyntest");
        fs::copy_file(fs::path(QM_DATA_DIR) / "sample.qmx", dir / "sample.qmx");
        host = std::make_unique<FolderDatabaseHost>(wxString::FromUTF8(dir.string()));
    }
    Quizmint::Question* find(const wxString& uid)
    {
        for (auto& [key, chapter] : host->GetDatabase()->GetChapters())
            for (Quizmint::Question* question : chapter->GetQuestions())
                if (question->GetUid() == uid)
                    return question;
        return nullptr;
    }
    // The deciphered text of a test loaded from path and saved again.
    std::string resaved(const fs::path& path)
    {
        TestDocument loaded;
        loaded.SetDatabaseHost(host.get());
        EXPECT_TRUE(loaded.LoadFile(wxString::FromUTF8(path.string()), false)) << loaded.GetLoadError();
        std::vector<unsigned char> bytes;
        EXPECT_TRUE(loaded.SaveToBytes(bytes, true));
        loaded.ClearQuestions();
        return decipher(std::string(bytes.begin(), bytes.end()));
    }

    fs::path dir;
    std::unique_ptr<FolderDatabaseHost> host;
    wxLogNull quiet;
};

TEST_F(DynamicTestFiles, SavedVariationsResaveByteForByte)
{
    ASSERT_TRUE(host->OpenDatabase(wxString::FromUTF8((dir / "sample.qmx").string())));
    TestDocument doc;
    doc.SetDatabaseHost(host.get());
    for (const char* uid : {"gen-add", "gen-powers", "gen-money"}) {
        Quizmint::Question* question = find(uid);
        ASSERT_NE(question, nullptr) << uid;
        question->Load();
        doc.AddQuestion(question, -1, true);
    }
    const fs::path path = dir / "dynamic.tst";
    ASSERT_TRUE(doc.SaveFile(wxString::FromUTF8(path.string())));
    doc.ClearQuestions();
    const std::string original = decipher(qmtest::read_file(path));
    for (const char* uid : {"gen-add", "gen-powers", "gen-money"}) {
        const std::string element = question_element(original, uid);
        EXPECT_NE(element.find("<dvi>"), std::string::npos) << uid; // typeset and saved
        EXPECT_NE(element.find("<inputstates part=\"-1\">"), std::string::npos) << uid;
    }
    EXPECT_NE(question_element(original, "gen-powers").find("<inputstates part=\"2\">"), std::string::npos);

    EXPECT_EQ(resaved(path), original);

    // The same test with a question its database no longer has.
    std::string missing = original;
    const std::size_t at = missing.find("uid=\"gen-powers\"");
    ASSERT_NE(at, std::string::npos);
    missing.replace(at, 16, "uid=\"gen-gone!!\"");
    const fs::path missingPath = dir / "missing.tst";
    write_file(missingPath, encipher(missing));
    const std::string again = resaved(missingPath);
    EXPECT_EQ(question_element(again, "gen-gone!!"), question_element(missing, "gen-gone!!"));
    EXPECT_EQ(question_element(again, "gen-add"), question_element(original, "gen-add"));
}

} // namespace
