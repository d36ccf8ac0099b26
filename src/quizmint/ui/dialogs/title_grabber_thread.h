#pragma once
// Reads the title of every database of a list on a worker thread and posts what it finds
// to a window: a title event per readable database, a dropped-row event for a file that is
// no readable database, and a finished event at the end. Row indices count the rows that
// remain: after a drop the next file takes the dropped row's index.
#include <wx/event.h>
#include <wx/thread.h>

namespace Quizmint {

// GetInt(): the row; GetString(): the title.
wxDECLARE_EVENT(QM_EVT_DATABASE_TITLE, wxThreadEvent);
// GetInt(): the row to remove.
wxDECLARE_EVENT(QM_EVT_DATABASE_DROPPED, wxThreadEvent);
// Every file has been read.
wxDECLARE_EVENT(QM_EVT_DATABASE_TITLES_DONE, wxThreadEvent);

// A joinable thread: its owner asks it to stop and waits for it (Delete) before the
// window that receives its events goes away.
class TitleGrabberThread : public wxThread {
public:
    TitleGrabberThread(const wxArrayString& paths, wxEvtHandler* target);

protected:
    ExitCode Entry() override;

private:
    wxArrayString m_paths;
    wxEvtHandler* m_target;
};

} // namespace Quizmint
