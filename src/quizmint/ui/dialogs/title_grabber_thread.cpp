/*
 * Defines the three title events and the worker that reads them. The constructor copies the paths.
 * Entry reads each header with one reused QuestionDatabase and posts a title or dropped-row event
 * per file. It checks TestDestroy before each read and before each post, so a stopping thread
 * posts nothing more. The finished event goes out only after every file has been read.
 */
#include "quizmint/ui/dialogs/title_grabber_thread.h"

#include "quizmint/app/app_state.h"

namespace Quizmint {

wxDEFINE_EVENT(QM_EVT_DATABASE_TITLE, wxThreadEvent);
wxDEFINE_EVENT(QM_EVT_DATABASE_DROPPED, wxThreadEvent);
wxDEFINE_EVENT(QM_EVT_DATABASE_TITLES_DONE, wxThreadEvent);

TitleGrabberThread::TitleGrabberThread(const wxArrayString& paths, wxEvtHandler* target)
    : wxThread(wxTHREAD_JOINABLE), m_target(target)
{
    // A deep copy: the dialog's strings are not shared with this thread.
    for (const wxString& path : paths)
        m_paths.Add(wxString(path.wc_str()));
}

wxThread::ExitCode TitleGrabberThread::Entry()
{
    QuestionDatabase database;
    int row = 0;
    // The position and the row advance only for readable files. With A readable, B not and C
    // readable: A gives title row 0, B drops row 1, and C gives title row 1.
    for (size_t position = 0; position < m_paths.size();) {
        if (TestDestroy())
            return nullptr;
        const bool readable = AppState::ReadDatabaseHeader(database, m_paths[position]);
        auto* event = new wxThreadEvent(readable ? QM_EVT_DATABASE_TITLE : QM_EVT_DATABASE_DROPPED);
        event->SetInt(row);
        if (readable) {
            // The title is copied like the paths.
            event->SetString(wxString(database.GetTitle().wc_str()));
            ++row;
            ++position;
        } else {
            // The dialog removes the same row, so the next file keeps this index.
            m_paths.RemoveAt(position);
        }
        // Closed after each file so the reused object starts fresh for the next one.
        database.Close();
        if (TestDestroy()) {
            // The event was never queued, so it is still owned here.
            delete event;
            return nullptr;
        }
        wxQueueEvent(m_target, event);
    }
    // Reached only when the loop ends without a stop request.
    wxQueueEvent(m_target, new wxThreadEvent(QM_EVT_DATABASE_TITLES_DONE));
    return nullptr;
}

} // namespace Quizmint
