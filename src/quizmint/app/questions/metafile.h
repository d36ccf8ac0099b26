#pragma once
// A fixed picture of a metafile question: the enhanced-metafile bytes, checked when made,
// with their physical size, drawn through the drawing layer's metafile player.
#include <cstdint>
#include <memory>
#include <vector>

class wxGraphicsContext;

namespace Quizmint {

class Metafile {
public:
    // None when the bytes do not start with a valid metafile header.
    static std::unique_ptr<Metafile> FromBytes(std::vector<std::uint8_t> bytes);

    const std::vector<std::uint8_t>& GetBytes() const { return m_bytes; }
    // Physical size of the picture's frame, in hundredths of a millimetre.
    double GetWidthHundredthsMm() const { return m_width; }
    double GetHeightHundredthsMm() const { return m_height; }
    // Draws the picture with its top left corner at the origin at its physical size
    // (the context's units are millimetres).
    void Draw(wxGraphicsContext* gc) const;
    std::unique_ptr<Metafile> Duplicate() const;

private:
    Metafile(std::vector<std::uint8_t> bytes, double width, double height)
        : m_bytes(std::move(bytes)), m_width(width), m_height(height)
    {
    }
    std::vector<std::uint8_t> m_bytes;
    double m_width = 0;
    double m_height = 0;
};

} // namespace Quizmint
