#pragma once
// "Select Question Database": lists the databases of the database folder, first by file
// name, then, as a worker thread reads their headers, by title; files that are no
// readable database disappear. OK or a double click ends with wxID_OK (read
// GetSelectedPath), Browse with ID_BROWSE_DATABASE (read GetBrowsedPath), Cancel with
// wxID_CANCEL.
#include "util/log_level_scope.h"

#include <memory>
#include <wx/dialog.h>

class wxListBox;
class wxThreadEvent;

namespace Quizmint {

class TitleGrabberThread;

class SelectDatabaseDialog : public wxDialog {
public:
    static constexpr int ID_BROWSE_DATABASE = 5109;

    SelectDatabaseDialog(const wxString& databaseDir, wxWindow* parent);
    ~SelectDatabaseDialog() override;

    // The path of the selected row; empty without a selection.
    wxString GetSelectedPath() const;
    wxString GetBrowsedPath() const { return m_browsedPath; }

    // The full path behind each row, in row order.
    const wxArrayString& GetPaths() const { return m_paths; }
    wxListBox* GetList() const { return m_list; }
    // True until the worker thread has reported every file.
    bool IsReadingTitles() const { return m_titleThread != nullptr; }

    // The database files (".qmx" and the old ".mdb") directly in a folder, in listing order.
    static wxArrayString ListDatabases(const wxString& folder);

protected:
    // The file selector of Browse (tests replace it): the chosen file, or empty.
    virtual wxString ChooseDatabaseFile();

private:
    void FindDatabases(const wxString& databaseDir);
    void StartTitleThread();
    void StopTitleThread();
    void OnBrowse(wxCommandEvent& event);
    void OnListDoubleClick(wxCommandEvent& event);
    void OnTitle(wxThreadEvent& event);
    void OnDropped(wxThreadEvent& event);
    void OnTitlesDone(wxThreadEvent& event);

    LogLevelScope m_logLevel{0}; // failed header reads and listings log nothing
    wxListBox* m_list = nullptr;
    wxString m_browsedPath;
    wxArrayString m_paths;
    std::unique_ptr<TitleGrabberThread> m_titleThread;
};

// Hands old-format databases registered for conversion to the converter, once each.
void RunDatabaseConversions();

} // namespace Quizmint
