#pragma once
// How a test reaches its question database: the one that is open, finding a database
// file by its id in the database folder, opening it, and asking the user for a file
// that is not there. The program's window layer supplies its own host with dialogs; the
// folder host below works without any window (tools, tests).
#include <memory>
#include <wx/string.h>

class QuestionDatabase;

class TestDatabaseHost {
public:
    virtual ~TestDatabaseHost() = default;
    // The open database, or none.
    virtual QuestionDatabase* GetDatabase() = 0;
    // The first "*.qmx" directly in the database folder whose header id equals `id`
    // exactly; empty when none.
    virtual wxString FindDatabaseById(const wxString& id) = 0;
    // Opens the database file in place of the open one; false when it fails.
    virtual bool OpenDatabase(const wxString& path) = 0;
    // A database the folder lacks: the user may pick a file; empty when not.
    virtual wxString LocateDatabase(const wxString& title, const wxString& id)
    {
        (void)title;
        (void)id;
        return {};
    }
    // A message for the user (an error box in the program, the log elsewhere).
    virtual void ShowError(const wxString& message, const wxString& caption);
};

// Reads the header id of a database file; empty when it is no readable database.
wxString ReadDatabaseId(const wxString& path);

// Finds databases in one folder and owns the database it opens.
class FolderDatabaseHost : public TestDatabaseHost {
public:
    explicit FolderDatabaseHost(const wxString& folder);
    ~FolderDatabaseHost() override;

    QuestionDatabase* GetDatabase() override { return m_database.get(); }
    wxString FindDatabaseById(const wxString& id) override;
    bool OpenDatabase(const wxString& path) override;
    void ShowError(const wxString& message, const wxString& caption) override;
    const wxString& GetLastError() const { return m_lastError; }

private:
    wxString m_folder;
    std::unique_ptr<QuestionDatabase> m_database;
    wxString m_lastError;
};

// The application state's database: the one the program has open, found in the database
// folder of the preferences. Used by a test that has no host of its own.
class AppStateDatabaseHost : public TestDatabaseHost {
public:
    QuestionDatabase* GetDatabase() override;
    wxString FindDatabaseById(const wxString& id) override;
    bool OpenDatabase(const wxString& path) override;
    // In a program with windows: asks whether to browse, then for a file until one has the
    // id or the user gives up.
    wxString LocateDatabase(const wxString& title, const wxString& id) override;
    void ShowError(const wxString& message, const wxString& caption) override;
};
