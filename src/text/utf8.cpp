/*
 * Works in both directions between UTF-8 bytes and code points, with one scanner deciding where a
 * well-formed sequence ends. The length and decode functions call that scanner directly and the
 * prefix function goes through the length function, so they agree on what is well formed. Decoding
 * never fails: it puts a replacement where the scanner stopped and resumes there. Writing is
 * separate, picks one to four bytes by the size of the value and checks nothing.
 */
#include "text/utf8.h"

namespace velunta::text {

namespace {

constexpr char32_t replacement = 0xFFFD;

// Length of the sequence a lead byte opens, and the range its second byte must fall in (which
// rules out overlong forms, surrogates and values past U+10FFFF); the later bytes are 80..BF.
struct lead_info {
  std::size_t length;
  unsigned char second_min;
  unsigned char second_max;
};

// E0 80 would spell a value below U+0800 and ED A0 would spell U+D800, hence the narrowed second
// bytes. Stray continuation bytes, C0, C1 and F5 upwards fall through to length 0.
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

struct scanned {
  std::size_t taken;  // at least 1
  bool complete;
};

// How many bytes of the sequence that non-empty `bytes` starts with are well formed so far.
scanned scan_sequence(std::string_view bytes) {
  const lead_info lead = lead_of(static_cast<unsigned char>(bytes[0]));
  if (lead.length == 0) return {1, false};
  // Stops before the offending byte without counting it: E2 82 41 gives taken 2, and 41 is left
  // for the next scan. Input that ends early is reported the same way.
  for (std::size_t taken = 1; taken < lead.length; ++taken) {
    if (taken >= bytes.size()) return {taken, false};
    const auto next = static_cast<unsigned char>(bytes[taken]);
    const unsigned char min = taken == 1 ? lead.second_min : 0x80;
    const unsigned char max = taken == 1 ? lead.second_max : 0xBF;
    if (next < min || next > max) return {taken, false};
  }
  return {lead.length, true};
}

}  // namespace

std::size_t utf8_sequence_length(std::string_view bytes) {
  if (bytes.empty()) return 0;
  const scanned sequence = scan_sequence(bytes);
  return sequence.complete ? sequence.taken : 0;
}

std::size_t utf8_valid_prefix(std::string_view bytes) {
  std::size_t offset = 0;
  while (offset < bytes.size()) {
    const std::size_t length = utf8_sequence_length(bytes.substr(offset));
    if (length == 0) return offset;
    offset += length;
  }
  return offset;
}

std::u32string utf8_decode(std::string_view bytes) {
  std::u32string out;
  // Each sequence uses at least one byte, so the result never outgrows this.
  out.reserve(bytes.size());
  std::size_t i = 0;
  while (i < bytes.size()) {
    const scanned sequence = scan_sequence(bytes.substr(i));
    if (!sequence.complete) {
      // The byte that broke the sequence starts the next one.
      out.push_back(replacement);
    } else if (sequence.taken == 1) {
      out.push_back(static_cast<unsigned char>(bytes[i]));
    } else {
      const auto lead = static_cast<unsigned char>(bytes[i]);
      // The mask keeps the payload bits of the lead byte. For E2 82 AC it is 0xFF >> 4 = 0x0F,
      // giving 2, then 0x82, then 0x20AC.
      char32_t value = lead & (0xFF >> (sequence.taken + 1));
      for (std::size_t k = 1; k < sequence.taken; ++k) {
        value = (value << 6) | (static_cast<unsigned char>(bytes[i + k]) & 0x3F);
      }
      out.push_back(value);
    }
    i += sequence.taken;
  }
  return out;
}

// The limits are what 7, 11 and 16 payload bits can hold. U+20AC takes the third branch and
// becomes E2 82 AC.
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

}  // namespace velunta::text
