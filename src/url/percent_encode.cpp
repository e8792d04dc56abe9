/*
 * Decides which code points a URL part must escape, writes those as %XX over their UTF-8 bytes,
 * and turns escapes back into bytes. The sets are built on one another, so a change to an inner
 * one reaches those that extend it. None of them holds '%', so text that is already escaped passes
 * through encoding unchanged.
 */
#include "url/percent_encode.h"

#include "text/utf8.h"

namespace velunta::url {

namespace {

bool in_c0_control_set(char32_t c) { return c <= 0x1F || c > 0x7E; }

bool in_query_set(char32_t c) {
  return in_c0_control_set(c) || c == ' ' || c == '"' || c == '#' || c == '<' || c == '>';
}

bool in_path_set(char32_t c) {
  return in_query_set(c) || c == '?' || c == '^' || c == '`' || c == '{' || c == '}';
}

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

bool in_encode_set(char32_t c, encode_set set) {
  switch (set) {
    case encode_set::c0_control:
      return in_c0_control_set(c);
    case encode_set::fragment:
      return in_c0_control_set(c) || c == ' ' || c == '"' || c == '<' || c == '>' || c == '`';
    case encode_set::query:
      return in_query_set(c);
    case encode_set::special_query:
      return in_query_set(c) || c == '\'';
    case encode_set::path:
      return in_path_set(c);
    case encode_set::userinfo:
      return in_path_set(c) || c == '/' || c == ':' || c == ';' || c == '=' || c == '@' ||
             (c >= '[' && c <= '^') || c == '|';
  }
  // Reached only with a value outside the enumerators; everything is then escaped.
  return true;
}

void append_percent_encoded(std::string& out, char32_t c, encode_set set) {
  if (!in_encode_set(c, set)) {
    // The cast loses nothing, because every set contains all code points above U+007E.
    out.push_back(static_cast<char>(c));
    return;
  }
  static constexpr char digits[] = "0123456789ABCDEF";
  std::string bytes;
  // One code point can give several escapes: U+00E9 is C3 A9 and becomes "%C3%A9".
  text::append_utf8(bytes, c);
  for (const char byte : bytes) {
    const auto value = static_cast<unsigned char>(byte);
    out.push_back('%');
    out.push_back(digits[value >> 4]);
    out.push_back(digits[value & 0x0F]);
  }
}

std::string percent_decode(std::string_view input) {
  std::string out;
  out.reserve(input.size());
  for (std::size_t i = 0; i < input.size(); ++i) {
    // Both digits must exist, so "%4" at the end is copied as it stands.
    if (input[i] == '%' && i + 2 < input.size() && hex_value(input[i + 1]) >= 0 &&
        hex_value(input[i + 2]) >= 0) {
      out.push_back(static_cast<char>(hex_value(input[i + 1]) * 16 + hex_value(input[i + 2])));
      // Decoded output is not looked at again: "%2541" gives "%41", not "A".
      i += 2;
    } else {
      out.push_back(input[i]);
    }
  }
  return out;
}

}  // namespace velunta::url
