#pragma once
// The open question database: the header of its catalogue, its chapters and questions,
// the archive reader through which everything of it is read, and the chapter of the
// user's custom questions with their store.
#include "quizmint/app/database/chapter.h"
#include "quizmint/app/database/zip_file_reader.h"

#include <functional>
#include <map>
#include <memory>
#include <wx/datetime.h>
#include <wx/string.h>

namespace Quizmint {
class ProgressReport;
}
class wxXmlNode;

namespace Quizmint {
class Question;
}

class QuestionDatabase {
public:
    using ChapterMap = std::map<wxString, std::unique_ptr<Chapter>, ChapterKeyLess>;

    QuestionDatabase();
    ~QuestionDatabase();
    QuestionDatabase(const QuestionDatabase&) = delete;
    QuestionDatabase& operator=(const QuestionDatabase&) = delete;

    // Takes the reader and opens the database through it; header-only stops after the
    // catalogue's header. False (without a message of its own) when there is no reader,
    // no catalogue, or the catalogue does not parse or has the wrong root.
    bool Open(std::unique_ptr<Quizmint::ZipFileReader> reader, bool headerOnly,
              Quizmint::ProgressReport* progress = nullptr);
    // The same with the gauge values handed to a function (none: no progress shown).
    using GaugeSink = std::function<void(int value)>;
    bool OpenWithGauge(std::unique_ptr<Quizmint::ZipFileReader> reader, bool headerOnly, const GaugeSink& gauge);
    void Close();
    bool IsOpen() const { return m_open; }
    bool IsHeaderOnly() const { return m_headerOnly; }
    // Why the last open failed when the XML reader refused the catalogue at one of its
    // limits (depth, size, count); empty otherwise.
    const wxString& GetCatalogueRefusal() const { return m_catalogueRefusal; }

    bool ReadHeader(const wxXmlNode* root);
    bool ReadChapters(const wxXmlNode* root, Quizmint::ProgressReport* progress, int start, int limit);
    bool ReadChaptersWithGauge(const wxXmlNode* root, const GaugeSink& gauge, int start, int limit);

    wxString GetTitle() const { return m_title; }
    wxString GetAuthor() const { return m_author; }
    wxDateTime GetDate() const { return m_date; }
    wxString GetId() const { return m_id; }
    wxString GetVersion() const { return m_version; }
    wxString GetMinVersion() const { return m_minVersion; }
    bool HasCodes() const { return m_codes; }
    bool HasMarks() const { return true; }

    Quizmint::ZipFileReader* GetReader() const { return m_reader.get(); }
    Quizmint::ZipFileReader* GetCustomReader() const { return m_customReader.get(); }

    ChapterMap& GetChapters() { return m_chapters; }
    const ChapterMap& GetChapters() const { return m_chapters; }
    Chapter* FindChapter(int number) const;
    Chapter* GetChapterAt(int position) const;
    int GetCustomChapterNumber() const { return m_customChapterNumber; }
    Chapter* GetCustomChapter() const { return FindChapter(m_customChapterNumber); }
    void NumberChapters();

    int CountQuestions() const;
    Quizmint::Question* DuplicateQuestion(Quizmint::Question* question);
    void DropVariations();
    void DropIfVariation(Quizmint::Question* question);
    void RemoveQuestion(Quizmint::Question* question);
    wxString ChapterKeyOf(const Quizmint::Question* question) const;

    // The custom-question store (a file named after the id in the user's data folder).
    bool LoadCustomQuestions();
    // Writes the store anew; false (with `error` telling why) when it could not be
    // written, in which case the previous store is kept.
    bool SaveCustomQuestions(wxString* error = nullptr);
    static wxString NewCustomUid();
    // The store's path for this database, or empty (with `why`) when its id cannot name
    // a file safely.
    wxString GetCustomStorePath(wxString* why = nullptr) const;
    // The folder of the stores; the user's data folder unless set (for tests and tools).
    static wxString GetCustomStoreDir();
    static void SetCustomStoreDir(const wxString& dir);
    // Ids that may name a store file: letters, digits, ".", "_" and "-", not starting
    // with ".", at most 64 characters.
    static bool IsSafeStoreId(const wxString& id);

private:
    void ResetHeader();

    ChapterMap m_chapters;
    wxString m_title;
    wxString m_author;
    wxDateTime m_date;
    wxString m_id;
    wxString m_version;
    wxString m_minVersion;
    bool m_codes = false;
    bool m_headerOnly = true;
    bool m_open = false;
    wxString m_catalogueRefusal;
    std::unique_ptr<Quizmint::ZipFileReader> m_reader;
    std::unique_ptr<Quizmint::ZipFileReader> m_customReader;
    int m_customChapterNumber = 0;
};

// A new custom question for the database: one reference, not in any chapter, no
// metafiles yet, file names uid + "a" and uid + "b".
namespace Quizmint {
class CustomQuestion;
CustomQuestion* CreateCustomQuestion(QuestionDatabase* database);
} // namespace Quizmint
