#include "platform/clipboard/clipboard_source.h"

#include "platform/clipboard/gtk_clipboard.h"

#include <algorithm>

namespace platform {

namespace {

ClipboardSource*& replacement()
{
    static ClipboardSource* current = nullptr;
    return current;
}

} // namespace

void MemoryClipboard::Put(const std::string& format, std::vector<uint8_t> bytes)
{
    // Putting a format again removes the old entry and appends the new one, so it moves to the end
    // of GetFormats' order.
    auto same = [&format](const auto& entry) { return entry.first == format; };
    m_formats.erase(std::remove_if(m_formats.begin(), m_formats.end(), same), m_formats.end());
    m_formats.emplace_back(format, std::move(bytes));
}

void MemoryClipboard::Put(const std::string& format, const std::string& bytes)
{
    Put(format, std::vector<uint8_t>(bytes.begin(), bytes.end()));
}

void MemoryClipboard::Clear()
{
    m_formats.clear();
}

bool MemoryClipboard::Replace(const std::vector<std::pair<std::string, std::vector<uint8_t>>>& formats)
{
    m_formats = formats;
    return true;
}

std::vector<std::string> MemoryClipboard::GetFormats()
{
    std::vector<std::string> formats;
    for (const auto& entry : m_formats)
        formats.push_back(entry.first);
    return formats;
}

std::optional<std::vector<uint8_t>> MemoryClipboard::Read(const std::string& format, size_t max_bytes)
{
    for (const auto& entry : m_formats)
        if (entry.first == format) {
            // A larger entry gives nothing, just as an absent one does.
            if (entry.second.size() > max_bytes)
                return std::nullopt;
            return entry.second;
        }
    return std::nullopt;
}

ClipboardSource& GetClipboard()
{
    if (replacement() != nullptr)
        return *replacement();
    static GtkClipboardSource system;
    return system;
}

bool IsSystemClipboard()
{
    return replacement() == nullptr;
}

ClipboardReplacement::ClipboardReplacement(ClipboardSource& source) : m_previous(replacement())
{
    replacement() = &source;
}

ClipboardReplacement::~ClipboardReplacement()
{
    replacement() = m_previous;
}

} // namespace platform
