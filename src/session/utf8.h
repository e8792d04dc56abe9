#pragma once
// UTF-8 well-formedness (no overlong forms, no surrogates, nothing above U+10FFFF).

#include <cstddef>
#include <string_view>

namespace velunta::session {

// The length of the well-formed sequence that `bytes` starts with, or 0 when it starts with none.
std::size_t utf8_sequence_length(std::string_view bytes);

// The offset of the first byte that is not part of a well-formed sequence, or bytes.size().
std::size_t utf8_valid_prefix(std::string_view bytes);

}  // namespace velunta::session
