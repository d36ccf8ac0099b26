#include "quizmint/app/questions/metafile.h"

#include "platform/emf/emf_player.h"
#include "platform/emf/emf_reader.h"
#include "platform/graphics/graphics.h"

namespace Quizmint {

std::unique_ptr<Metafile> Metafile::FromBytes(std::vector<std::uint8_t> bytes)
{
    const auto header = gfx::parse_emf_header(bytes.data(), bytes.size());
    if (!header)
        return nullptr;
    const double width = double(header->frame.right) - header->frame.left;
    const double height = double(header->frame.bottom) - header->frame.top;
    if (width < 0 || height < 0)
        return nullptr;
    return std::unique_ptr<Metafile>(new Metafile(std::move(bytes), width, height));
}

void Metafile::Draw(wxGraphicsContext* gc) const
{
    if (gc == nullptr)
        return;
    gfx::Graphics g = gfx::Graphics::FromContext(gc);
    if (!g.IsValid())
        return;
    gfx::play_emf(g, m_bytes.data(), m_bytes.size(), 0, 0, m_width / 100.0, m_height / 100.0);
}

std::unique_ptr<Metafile> Metafile::Duplicate() const
{
    return std::unique_ptr<Metafile>(new Metafile(m_bytes, m_width, m_height));
}

} // namespace Quizmint
