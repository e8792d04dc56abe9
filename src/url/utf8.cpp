#include "url/utf8.h"

namespace velunta::url {

namespace {

constexpr char32_t replacement = 0xFFFD;

// Length of the sequence a lead byte opens, and the range its second byte must fall in (which
// rules out overlong forms, surrogates and values past U+10FFFF).
struct lead_info {
  int length;
  unsigned char second_min;
  unsigned char second_max;
};

lead_info lead_of(unsigned char byte) {
  if (byte < 0x80) return {1, 0, 0};
  if (byte >= 0xC2 && byte <= 0xDF) return {2, 0x80, 0xBF};
  if (byte == 0xE0) return {3, 0xA0, 0xBF};
  if (byte == 0xED) return {3, 0x80, 0x9F};
  if (byte >= 0xE1 && byte <= 0xEF) return {3, 0x80, 0xBF};
  if (byte == 0xF0) return {4, 0x90, 0xBF};
  if (byte >= 0xF1 && byte <= 0xF3) return {4, 0x80, 0xBF};
  if (byte == 0xF4) return {4, 0x80, 0x8F};
  return {0, 0, 0};
}

}  // namespace

std::u32string utf8_decode(std::string_view bytes) {
  std::u32string out;
  out.reserve(bytes.size());
  std::size_t i = 0;
  while (i < bytes.size()) {
    const auto lead = static_cast<unsigned char>(bytes[i]);
    const lead_info info = lead_of(lead);
    if (info.length == 1) {
      out.push_back(lead);
      ++i;
      continue;
    }
    if (info.length == 0) {
      out.push_back(replacement);
      ++i;
      continue;
    }
    char32_t value = lead & (0xFF >> (info.length + 1));
    std::size_t taken = 1;
    bool complete = true;
    for (int k = 1; k < info.length; ++k) {
      if (i + taken >= bytes.size()) {
        complete = false;
        break;
      }
      const auto next = static_cast<unsigned char>(bytes[i + taken]);
      const unsigned char min = k == 1 ? info.second_min : 0x80;
      const unsigned char max = k == 1 ? info.second_max : 0xBF;
      if (next < min || next > max) {
        complete = false;
        break;
      }
      value = (value << 6) | (next & 0x3F);
      ++taken;
    }
    // A broken sequence yields one replacement for the bytes taken so far; the byte that broke
    // it starts the next sequence.
    out.push_back(complete ? value : replacement);
    i += taken;
  }
  return out;
}

void append_utf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

}  // namespace velunta::url
