#include "platform/print_page_range.h"

#include <gtk/gtk.h>
#include <wx/cmndata.h>
#include <wx/gtk/print.h>
#include <wx/modalhook.h>
#include <wx/print.h>

namespace platform {

namespace {

// Runs after wxWidgets' own handler, which sets the count to the range's length.
void on_begin_print(GtkPrintOperation* operation, GtkPrintContext*, gpointer data)
{
    auto* printout = static_cast<wxPrintout*>(data);
    int minPage = 0, maxPage = 0, fromPage = 0, toPage = 0;
    printout->GetPageInfo(&minPage, &maxPage, &fromPage, &toPage);
    if (minPage < 1)
        minPage = 1;
    // GTK's page n (from 0) is the printout's page minPage + n.
    if (maxPage >= minPage)
        gtk_print_operation_set_n_pages(operation, maxPage - minPage + 1);
}

} // namespace

// wxWidgets creates the job's GTK operation before it shows (or, without a dialog, only
// runs) its print dialog; the modal-dialog hook is the moment between the two.
class PrintedPageRange::DialogHook : public wxModalDialogHook {
public:
    explicit DialogHook(wxPrintout& printout) : printout_(printout) { Register(); }
    ~DialogHook() override { Unregister(); }

protected:
    int Enter(wxDialog* dialog) override
    {
        auto* print = dynamic_cast<wxGtkPrintDialog*>(dialog);
        if (print == nullptr)
            return wxID_NONE;
        auto* native = dynamic_cast<wxGtkPrintNativeData*>(print->GetPrintDialogData().GetPrintData().GetNativeData());
        GtkPrintOperation* operation = native != nullptr ? native->GetPrintJob() : nullptr;
        if (operation != nullptr)
            g_signal_connect_after(operation, "begin-print", G_CALLBACK(on_begin_print), &printout_);
        return wxID_NONE;
    }
    void Exit(wxDialog*) override {}

private:
    wxPrintout& printout_;
};

PrintedPageRange::PrintedPageRange(wxPrintout& printout) : hook_(std::make_unique<DialogHook>(printout)) {}

PrintedPageRange::~PrintedPageRange() = default;

} // namespace platform
