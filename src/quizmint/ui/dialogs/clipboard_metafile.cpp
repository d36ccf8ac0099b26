#include "quizmint/ui/dialogs/clipboard_metafile.h"

#include "platform/clipboard/clipboard_formats.h"
#include "platform/emf/wmf_to_emf.h"
#include "quizmint/ui/rtf_ctrl.h"

#include <wx/utils.h>

namespace Quizmint {

std::unique_ptr<Metafile> MetafileFromClipboard(wxWindow* parent, double widthMm)
{
    wxBusyCursor busy;
    if (std::optional<std::vector<uint8_t>> bytes = platform::read_clipboard_metafile(platform::GetClipboard()))
        if (std::unique_ptr<Metafile> metafile = Metafile::FromBytes(std::move(*bytes)))
            return metafile;
    // A Windows metafile is kept as the enhanced metafile Windows would make of it.
    if (std::optional<std::vector<uint8_t>> wmf = platform::read_clipboard_wmf(platform::GetClipboard()))
        if (std::unique_ptr<Metafile> metafile = Metafile::FromBytes(gfx::wmf_to_emf(wmf->data(), wmf->size())))
            return metafile;

    // The editor's own paste decides what it takes; it is laid out with no display.
    auto* editor = new RTFCtrl(parent, false);
    editor->Hide();
    editor->SetRTF(wxString());
    std::vector<uint8_t> picture;
    double heightMm = 0;
    if (editor->Paste())
        picture = editor->RenderToEnhancedMetafile(widthMm, &heightMm);
    editor->Destroy();
    if (picture.empty() || !(heightMm > 0))
        return nullptr;
    return Metafile::FromBytes(std::move(picture));
}

} // namespace Quizmint
