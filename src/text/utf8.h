#pragma once
// UTF-8, read and written by one table: well-formed sequences only (no overlong forms, no
// surrogates, nothing above U+10FFFF).

#include <cstddef>
#include <string>
#include <string_view>

namespace velunta::text {

// The length of the well-formed sequence that `bytes` starts with, or 0 when it starts with none.
std::size_t utf8_sequence_length(std::string_view bytes);

// The offset of the first byte that is not part of a well-formed sequence, or bytes.size().
std::size_t utf8_valid_prefix(std::string_view bytes);

// Decodes UTF-8; each ill-formed sequence (its longest start that could still have been
// well formed, or one stray byte) becomes one U+FFFD. A byte order mark is kept.
std::u32string utf8_decode(std::string_view bytes);

// Appends `code_point` (a scalar value) as UTF-8.
void append_utf8(std::string& out, char32_t code_point);

}  // namespace velunta::text
