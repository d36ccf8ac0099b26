#pragma once
// Where a full database open leaves the database's TeX format ("quizmint.fmt") for the
// TeX runner: the bytes of the last format handed over, replacing the previous one.
#include <cstdint>
#include <vector>

namespace Quizmint {

void HandOverTexFormat(std::vector<std::uint8_t> bytes);
const std::vector<std::uint8_t>& HandedTexFormat();

} // namespace Quizmint
