// The sizes the engine is compiled with. The program's engine has one set; the
// torture-test build of the engine (compiled with TEXWX_TRIP_SIZES) has the small
// memory and narrow lines that test's expected transcripts were made with, and keeps
// the statistics and tracing that only that test reads. The format repeats mem_bot,
// mem_top, eqtb_size, hash_prime and hyph_size and is refused when they differ, so a
// format made by one build never loads in the other.
#pragma once

#include <cstdint>

namespace texwx {

#if defined(TEXWX_TRIP_SIZES)
constexpr std::int32_t mem_max = 3000;
constexpr std::int32_t mem_min = 1;
constexpr std::int32_t mem_bot = 1;
constexpr std::int32_t mem_top = 3000;
constexpr std::int32_t buf_size = 500;
constexpr std::int32_t error_line = 64;
constexpr std::int32_t half_error_line = 32;
constexpr std::int32_t max_print_line = 72;
constexpr std::int32_t font_mem_size = 20000;
// Memory usage, \tracingparagraphs, \tracingpages, \tracingrestores and the final
// statistics: printed by this build only.
constexpr bool stat_code = true;
#else
constexpr std::int32_t mem_max = 60000;
constexpr std::int32_t mem_min = 0;
constexpr std::int32_t mem_bot = 0;
constexpr std::int32_t mem_top = 60000;
constexpr std::int32_t buf_size = 2000;
constexpr std::int32_t error_line = 72;
constexpr std::int32_t half_error_line = 42;
constexpr std::int32_t max_print_line = 79;
constexpr std::int32_t font_mem_size = 40000;
constexpr bool stat_code = false;
#endif

constexpr std::int32_t stack_size = 200;
constexpr std::int32_t max_in_open = 6;
constexpr std::int32_t font_max = 75;
constexpr std::int32_t param_size = 60;
constexpr std::int32_t nest_size = 40;
constexpr std::int32_t max_strings = 3000;
constexpr std::int32_t string_vacancies = 8000;
constexpr std::int32_t pool_size = 32000;
constexpr std::int32_t save_size = 600;
constexpr std::int32_t trie_size = 8000;
constexpr std::int32_t trie_op_size = 500;
constexpr std::int32_t dvi_buf_size = 800;
constexpr std::int32_t file_name_size = 40;

}  // namespace texwx
