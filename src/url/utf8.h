#pragma once
// UTF-8 to code points and back, as the URL parser needs them.

#include <string>
#include <string_view>

namespace velunta::url {

// Decodes UTF-8; every ill-formed sequence becomes U+FFFD (a byte order mark is kept).
std::u32string utf8_decode(std::string_view bytes);

void append_utf8(std::string& out, char32_t code_point);

}  // namespace velunta::url
