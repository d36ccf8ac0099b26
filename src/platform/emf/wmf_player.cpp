/*
 * Converts the WMF bytes to an enhanced metafile and has the EMF player draw it; an empty
 * conversion gives InvalidParameter.
 */
#include "platform/emf/wmf_player.h"

#include "platform/emf/emf_player.h"
#include "platform/emf/wmf_to_emf.h"

namespace gfx {

Status play_wmf(Graphics& g, const uint8_t* data, size_t size, double x, double y, double width, double height)
{
    std::vector<uint8_t> emf = wmf_to_emf(data, size);
    if (emf.empty())
        return Status::InvalidParameter;
    return play_emf(g, emf.data(), emf.size(), x, y, width, height);
}

} // namespace gfx
