#include "quizmint/ui/dialogs/clipboard_metafile.h"

#include "platform/clipboard/clipboard_formats.h"
#include "platform/emf/emf_writer.h"
#include "platform/graphics/image.h"
#include "quizmint/ui/rtf_ctrl.h"

#include <wx/utils.h>

namespace Quizmint {

std::unique_ptr<Metafile> MetafileFromClipboard(wxWindow* parent, double widthMm)
{
    wxBusyCursor busy;
    if (std::optional<std::vector<uint8_t>> bytes = platform::read_clipboard_metafile(platform::GetClipboard()))
        if (std::unique_ptr<Metafile> metafile = Metafile::FromBytes(std::move(*bytes)))
            return metafile;

    // The editor's own paste decides what it takes; it is laid out with no display.
    auto* editor = new RTFCtrl(parent, false);
    editor->Hide();
    editor->SetRTF(wxString());
    std::unique_ptr<gfx::Metafile> picture;
    double heightMm = 0;
    if (editor->Paste())
        picture = editor->RenderToMetafile(widthMm, &heightMm);
    editor->Destroy();
    if (!picture || !(heightMm > 0))
        return nullptr;
    return Metafile::FromBytes(gfx::picture_to_emf(*picture));
}

} // namespace Quizmint
