/*
 * Wraps the bytes of an EMF picture together with its frame size, which is read from the header
 * when the object is made. Draw plays the bytes into a rectangle of that size, and Duplicate
 * copies the bytes.
 */
#include "quizmint/app/questions/metafile.h"

#include "platform/emf/emf_player.h"
#include "platform/emf/emf_reader.h"
#include "platform/graphics/graphics.h"
#include "platform/graphics/picture_drawing.h"

namespace Quizmint {

std::unique_ptr<Metafile> Metafile::FromBytes(std::vector<std::uint8_t> bytes)
{
    const auto header = gfx::parse_emf_header(bytes.data(), bytes.size());
    // Bytes without a parsable EMF header give null.
    if (!header)
        return nullptr;
    // An EMF frame is measured in hundredths of a millimetre. A frame from 0 to 15000 gives a
    // width of 150 mm. A zero size is accepted; a negative one gives null.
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
    // Hundredths of a millimetre become millimetres, so the 15000 above is drawn 150 units wide.
    const double width = m_width / 100.0, height = m_height / 100.0;
    gfx::draw_picture(g, gfx::RectF(0, 0, float(width), float(height)), [&](gfx::Graphics& own) {
        return gfx::play_emf(own, m_bytes.data(), m_bytes.size(), 0, 0, width, height);
    });
}

std::unique_ptr<Metafile> Metafile::Duplicate() const
{
    return std::unique_ptr<Metafile>(new Metafile(m_bytes, m_width, m_height));
}

} // namespace Quizmint
