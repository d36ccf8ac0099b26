#pragma once
// The clipboard as the program reads it: the formats on offer (MIME types or X targets)
// and the bytes of one of them. The system clipboard (GTK's CLIPBOARD selection) is
// used unless a clipboard of memory has been put in its place, as tests and the GUI
// harness do; everything that pastes reads through GetClipboard(), and while a clipboard
// of memory stands in, copies go into it (Replace) rather than to the system.
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace platform {

class ClipboardSource {
public:
    virtual ~ClipboardSource() = default;
    // The formats offered now, in the order the owner offers them.
    virtual std::vector<std::string> GetFormats() = 0;
    // The bytes of one format; nothing when it is not offered, cannot be had, or is
    // larger than max_bytes (a larger one is refused whole, never cut short).
    virtual std::optional<std::vector<uint8_t>> Read(const std::string& format, size_t max_bytes) = 0;
    // Puts these formats in place of everything on offer; false where the source cannot
    // be written this way (the system clipboard is written through the toolkit).
    virtual bool Replace(const std::vector<std::pair<std::string, std::vector<uint8_t>>>& formats)
    {
        (void)formats;
        return false;
    }
};

// A clipboard held in memory: formats and their bytes, in the order they were put.
class MemoryClipboard : public ClipboardSource {
public:
    void Put(const std::string& format, std::vector<uint8_t> bytes);
    void Put(const std::string& format, const std::string& bytes);
    void Clear();

    std::vector<std::string> GetFormats() override;
    std::optional<std::vector<uint8_t>> Read(const std::string& format, size_t max_bytes) override;
    bool Replace(const std::vector<std::pair<std::string, std::vector<uint8_t>>>& formats) override;

private:
    std::vector<std::pair<std::string, std::vector<uint8_t>>> m_formats;
};

// The clipboard to read: the system's, or the one put in its place.
ClipboardSource& GetClipboard();
// True while the system clipboard is the one read (the editor may then also take the
// toolkit's own formats, which only the system clipboard carries).
bool IsSystemClipboard();

// Puts a clipboard in place of the system's for the lifetime of this object.
class ClipboardReplacement {
public:
    explicit ClipboardReplacement(ClipboardSource& replacement);
    ~ClipboardReplacement();
    ClipboardReplacement(const ClipboardReplacement&) = delete;
    ClipboardReplacement& operator=(const ClipboardReplacement&) = delete;

private:
    ClipboardSource* m_previous;
};

} // namespace platform
