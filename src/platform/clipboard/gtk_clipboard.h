#pragma once
// The system clipboard: GTK's CLIPBOARD selection, read target by target. Reads wait for
// the owner's answer inside a nested main loop, as GTK does for every clipboard read.
#include "platform/clipboard/clipboard_source.h"

namespace platform {

class GtkClipboardSource : public ClipboardSource {
public:
    std::vector<std::string> GetFormats() override;
    std::optional<std::vector<uint8_t>> Read(const std::string& format, size_t max_bytes) override;
};

} // namespace platform
