#pragma once
// The toolkit's warnings and criticals while it lives, for the tests that keep windows
// silent. Link PkgConfig::GLIB.
#include <glib.h>
#include <string>
#include <vector>

namespace qmtest {

class GtkComplaints {
public:
    GtkComplaints()
    {
        m_handler = g_log_set_handler("Gtk", GLogLevelFlags(G_LOG_LEVEL_WARNING | G_LOG_LEVEL_CRITICAL), &collect,
                                      &m_messages);
    }
    ~GtkComplaints() { g_log_remove_handler("Gtk", m_handler); }
    GtkComplaints(const GtkComplaints&) = delete;
    GtkComplaints& operator=(const GtkComplaints&) = delete;
    const std::vector<std::string>& messages() const { return m_messages; }
    // Every message, one a line, for a failed expectation.
    std::string text() const
    {
        std::string all;
        for (const std::string& message : m_messages)
            all += message + "\n";
        return all;
    }

private:
    static void collect(const gchar*, GLogLevelFlags, const gchar* message, gpointer messages)
    {
        static_cast<std::vector<std::string>*>(messages)->push_back(message != nullptr ? message : "");
    }
    guint m_handler = 0;
    std::vector<std::string> m_messages;
};

} // namespace qmtest
