#include "platform/print_page_range.h"

#include <gtk/gtk.h>

#include <algorithm>
#include <cstring>

#include <wx/cmndata.h>
#include <wx/gtk/print.h>
#include <wx/modalhook.h>
#include <wx/print.h>

namespace platform {

namespace {

void skip_spaces(std::string_view text, size_t& at)
{
    while (at < text.size() && (text[at] == ' ' || text[at] == '\t'))
        ++at;
}

// The number at `at`; -1 when there is none.
long read_page(std::string_view text, size_t& at)
{
    long page = 0;
    const size_t start = at;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
        page = std::min(page * 10 + (text[at] - '0'), 1000000000L);
        ++at;
    }
    return at == start ? -1 : page;
}

// GtkWidget with the given builder name inside a window, or null.
GtkWidget* find_named(GtkWidget* widget, const char* name)
{
    if (GTK_IS_BUILDABLE(widget)) {
        const char* own = gtk_buildable_get_name(GTK_BUILDABLE(widget));
        if (own != nullptr && std::strcmp(own, name) == 0)
            return widget;
    }
    if (!GTK_IS_CONTAINER(widget))
        return nullptr;
    struct Search {
        const char* name;
        GtkWidget* found;
    } search{name, nullptr};
    gtk_container_forall(
        GTK_CONTAINER(widget),
        [](GtkWidget* child, gpointer data) {
            auto* s = static_cast<Search*>(data);
            if (s->found == nullptr)
                s->found = find_named(child, s->name);
        },
        &search);
    return search.found;
}

} // namespace

bool IsPlainPageRange(std::string_view text)
{
    size_t at = 0;
    bool any = false;
    for (;;) {
        skip_spaces(text, at);
        if (at == text.size())
            return any;
        long first = -1; // an open start: from page 1
        if (text[at] != '-') {
            first = read_page(text, at);
            if (first < 1)
                return false;
        }
        skip_spaces(text, at);
        if (at < text.size() && text[at] == '-') {
            ++at;
            skip_spaces(text, at);
            const long last = read_page(text, at); // -1: an open end, to the last page
            if (last < 0 ? first < 0 : last < std::max(first, 1L))
                return false; // "-" alone, a last page 0, or a range that runs backwards
        }
        any = true;
        skip_spaces(text, at);
        if (at == text.size())
            return true;
        if (text[at] != ',')
            return false;
        ++at;
    }
}

// wxWidgets creates the job's GTK operation before it shows (or, without a dialog, only
// runs) its print dialog; the modal-dialog hook is the moment between the two.
class PrintedPageRange::DialogHook : public wxModalDialogHook {
public:
    // The printout of a job and the range its dialog refused.
    struct Job {
        wxPrintout* printout = nullptr;
        std::optional<std::string> refused;
    };

    explicit DialogHook(wxPrintout& printout);
    ~DialogHook() override;
    const std::optional<std::string>& Refused() const { return job_.refused; }

protected:
    int Enter(wxDialog* dialog) override;
    void Exit(wxDialog*) override {}

private:
    static void OnBeginPrint(GtkPrintOperation* operation, GtkPrintContext*, gpointer data);
    static gboolean OnDialogResponse(GSignalInvocationHint*, guint count, const GValue* values, gpointer data);

    Job job_;
    gpointer dialogClass_ = nullptr;
    guint response_ = 0;
    gulong hook_ = 0;
};

// Runs after wxWidgets' own handler, which sets the count to the range's length.
void PrintedPageRange::DialogHook::OnBeginPrint(GtkPrintOperation* operation, GtkPrintContext*, gpointer data)
{
    auto* job = static_cast<Job*>(data);
    if (job->refused) {
        gtk_print_operation_cancel(operation);
        return;
    }
    wxPrintout* printout = job->printout;
    int minPage = 0, maxPage = 0, fromPage = 0, toPage = 0;
    printout->GetPageInfo(&minPage, &maxPage, &fromPage, &toPage);
    if (minPage < 1)
        minPage = 1;
    // GTK's page n (from 0) is the printout's page minPage + n.
    if (maxPage >= minPage)
        gtk_print_operation_set_n_pages(operation, maxPage - minPage + 1);
}

// Every response of a dialog: when GTK's print dialog is confirmed with its Pages chosen,
// the text typed there, read before GTK reads it its own way.
gboolean PrintedPageRange::DialogHook::OnDialogResponse(GSignalInvocationHint*, guint count, const GValue* values,
                                                        gpointer data)
{
    auto* job = static_cast<Job*>(data);
    if (count < 2 || !G_VALUE_HOLDS_OBJECT(&values[0]))
        return TRUE;
    auto* dialog = static_cast<GtkWidget*>(g_value_get_object(&values[0]));
    if (dialog == nullptr || std::strcmp(G_OBJECT_TYPE_NAME(dialog), "GtkPrintUnixDialog") != 0 ||
        g_value_get_int(&values[1]) != GTK_RESPONSE_OK)
        return TRUE;
    job->refused.reset();
    GtkWidget* pages = find_named(dialog, "page_range_radio");
    GtkWidget* entry = find_named(dialog, "page_range_entry");
    if (pages == nullptr || entry == nullptr || !GTK_IS_TOGGLE_BUTTON(pages) || !GTK_IS_ENTRY(entry) ||
        !gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(pages)))
        return TRUE;
    const std::string typed = gtk_entry_get_text(GTK_ENTRY(entry));
    if (!IsPlainPageRange(typed))
        job->refused = typed;
    return TRUE;
}

PrintedPageRange::DialogHook::DialogHook(wxPrintout& printout)
{
    job_.printout = &printout;
    Register();
    // The signal is known once its class is.
    dialogClass_ = g_type_class_ref(GTK_TYPE_DIALOG);
    response_ = g_signal_lookup("response", GTK_TYPE_DIALOG);
    hook_ = g_signal_add_emission_hook(response_, 0, OnDialogResponse, &job_, nullptr);
}

PrintedPageRange::DialogHook::~DialogHook()
{
    g_signal_remove_emission_hook(response_, hook_);
    g_type_class_unref(dialogClass_);
    Unregister();
}

int PrintedPageRange::DialogHook::Enter(wxDialog* dialog)
{
    auto* print = dynamic_cast<wxGtkPrintDialog*>(dialog);
    if (print == nullptr)
        return wxID_NONE;
    auto* native = dynamic_cast<wxGtkPrintNativeData*>(print->GetPrintDialogData().GetPrintData().GetNativeData());
    GtkPrintOperation* operation = native != nullptr ? native->GetPrintJob() : nullptr;
    if (operation != nullptr)
        g_signal_connect_after(operation, "begin-print", G_CALLBACK(OnBeginPrint), &job_);
    return wxID_NONE;
}

PrintedPageRange::PrintedPageRange(wxPrintout& printout) : hook_(std::make_unique<DialogHook>(printout)) {}

PrintedPageRange::~PrintedPageRange() = default;

const std::optional<std::string>& PrintedPageRange::RefusedRange() const
{
    return hook_->Refused();
}

} // namespace platform
