#include "platform/emf/emf_player.h"

namespace gfx {

Status play_emf(Graphics&, const uint8_t*, size_t, double, double, double, double)
{
    return Status::NotImplemented;
}

} // namespace gfx
