#include "platform/print_to_file.h"

#include <gtk/gtk.h>
#include <wx/cmndata.h>
#include <wx/gtk/print.h>

namespace platform {

namespace {

constexpr const char* kFilePrinter = "Print to File";

GtkPrintSettings* gtk_settings(wxPrintData& data)
{
    data.ConvertToNative();
    auto* native = dynamic_cast<wxGtkPrintNativeData*>(data.GetNativeData());
    return native != nullptr ? native->GetPrintConfig() : nullptr;
}

} // namespace

bool SetPrintToFile(wxPrintData& data, const std::string& pdfPath)
{
    // The printer name travels with the print data; the output file only in GTK's settings.
    data.SetPrinterName(kFilePrinter);
    GtkPrintSettings* settings = gtk_settings(data);
    if (settings == nullptr)
        return false;
    gchar* uri = g_filename_to_uri(pdfPath.c_str(), nullptr, nullptr);
    if (uri == nullptr)
        return false;
    gtk_print_settings_set_printer(settings, kFilePrinter);
    gtk_print_settings_set(settings, GTK_PRINT_SETTINGS_OUTPUT_URI, uri);
    gtk_print_settings_set(settings, GTK_PRINT_SETTINGS_OUTPUT_FILE_FORMAT, "pdf");
    g_free(uri);
    return true;
}

bool SetPrintToFileFolder(wxPrintData& data, const std::string& folder)
{
    GtkPrintSettings* settings = gtk_settings(data);
    if (settings == nullptr)
        return false;
    if (gtk_print_settings_get(settings, GTK_PRINT_SETTINGS_OUTPUT_URI) != nullptr || folder.empty())
        return true;
    // The file printer joins this folder and "output.pdf" as file names: a plain path, not
    // a URI like the output file's.
    gtk_print_settings_set(settings, GTK_PRINT_SETTINGS_OUTPUT_DIR, folder.c_str());
    return true;
}

} // namespace platform
