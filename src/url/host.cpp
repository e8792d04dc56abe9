/*
 * Turns the host text of a URL into its normalised spelling, or answers nothing when it is not
 * valid. Text in brackets is read as IPv6 and written back in shortest form; an opaque host is
 * only checked and percent-encoded. Anything else is percent-decoded, mapped to lower-case ASCII
 * and checked, and if its last label looks numeric it must then parse as IPv4. That order matters:
 * digits hidden behind percent escapes or mapping are plain digits by the time the numeric test
 * runs.
 */
#include "url/host.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <iterator>
#include <vector>

#include "text/utf8.h"
#include "url/percent_encode.h"
#include "url/uts46.h"

namespace velunta::url {

namespace {

// Lies above U+10FFFF, so no code point can be mistaken for the end of input.
constexpr char32_t eof = 0xFFFFFFFF;

bool is_ascii_digit(char32_t c) { return c >= '0' && c <= '9'; }

// Serves decimal and octal as well, since callers compare the result with their radix; eof also
// gives -1.
int hex_digit_value(char32_t c) {
  if (c >= '0' && c <= '9') return static_cast<int>(c - '0');
  if (c >= 'a' && c <= 'f') return static_cast<int>(c - 'a' + 10);
  if (c >= 'A' && c <= 'F') return static_cast<int>(c - 'A' + 10);
  return -1;
}

bool is_forbidden_host_code_point(char32_t c) {
  switch (c) {
    case 0x00:
    case 0x09:
    case 0x0A:
    case 0x0D:
    case ' ':
    case '#':
    case '/':
    case ':':
    case '<':
    case '>':
    case '?':
    case '@':
    case '[':
    case '\\':
    case ']':
    case '^':
    case '|':
      return true;
    default:
      return false;
  }
}

// A '%' still present after decoding belongs to a malformed escape, so a domain such as "a%zz" is
// refused. Opaque hosts use the narrower set and may keep theirs.
bool is_forbidden_domain_code_point(char32_t c) {
  return is_forbidden_host_code_point(c) || c <= 0x1F || c == '%' || c == 0x7F;
}

// The result is never empty: "" gives one empty part and "a." gives "a" and "". Callers rely on
// this when they take back() unchecked.
std::vector<std::string_view> split_on_dots(std::string_view text) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  while (true) {
    const std::size_t dot = text.find('.', start);
    if (dot == std::string_view::npos) {
      parts.push_back(text.substr(start));
      return parts;
    }
    parts.push_back(text.substr(start, dot - start));
    start = dot + 1;
  }
}

// ---- IPv4 --------------------------------------------------------------------------------

// Values past this are out of range for any IPv4 part, so parsing stops growing there.
constexpr std::uint64_t ipv4_number_cap = std::uint64_t{1} << 40;

// "0x" / "0X" prefix = hex, a leading "0" = octal, otherwise decimal; a bare prefix is zero.
std::optional<std::uint64_t> ipv4_number_parse(std::string_view input) {
  // Refuses an empty label, as in "1..2".
  if (input.empty()) return std::nullopt;
  int radix = 10;
  if (input.size() >= 2 && input[0] == '0' && (input[1] == 'x' || input[1] == 'X')) {
    input.remove_prefix(2);
    radix = 16;
  } else if (input.size() >= 2 && input[0] == '0') {
    // Only the leading zero goes, so "010" is 8, while a lone "0" is too short for this branch and
    // stays decimal.
    input.remove_prefix(1);
    radix = 8;
  }
  std::uint64_t value = 0;
  for (const char c : input) {
    const int digit = hex_digit_value(static_cast<unsigned char>(c));
    // The radix test is what refuses "08", where 8 is no octal digit.
    if (digit < 0 || digit >= radix) return std::nullopt;
    value = value * static_cast<std::uint64_t>(radix) + static_cast<std::uint64_t>(digit);
    // Clamping keeps the next multiplication well inside 64 bits, while the loop goes on to check
    // the remaining digits.
    if (value > ipv4_number_cap) value = ipv4_number_cap;
  }
  return value;
}

bool ends_in_a_number(std::string_view domain) {
  std::vector<std::string_view> parts = split_on_dots(domain);
  // One trailing dot is ignored, so "1.2.3.4." still counts as numeric.
  if (parts.back().empty()) {
    if (parts.size() == 1) return false;
    parts.pop_back();
  }
  const std::string_view last = parts.back();
  if (!last.empty() && last.find_first_not_of("0123456789") == std::string_view::npos) {
    return true;
  }
  return ipv4_number_parse(last).has_value();
}

// Accepts one to four parts. For "127.1" the numbers are 127 and 1, the last must be below 2^24,
// and the sum 1 + (127 << 24) is 127.0.0.1.
std::optional<std::uint32_t> ipv4_parse(std::string_view input) {
  std::vector<std::string_view> parts = split_on_dots(input);
  if (parts.back().empty() && parts.size() > 1) parts.pop_back();
  if (parts.size() > 4) return std::nullopt;
  std::vector<std::uint64_t> numbers;
  for (const std::string_view part : parts) {
    const auto number = ipv4_number_parse(part);
    if (!number) return std::nullopt;
    numbers.push_back(*number);
  }
  for (std::size_t i = 0; i + 1 < numbers.size(); ++i) {
    if (numbers[i] > 255) return std::nullopt;
  }
  // The last part fills every byte the earlier parts left: 256^(5 - number of parts).
  const std::uint64_t limit = std::uint64_t{1} << (8 * (5 - numbers.size()));
  if (numbers.back() >= limit) return std::nullopt;
  std::uint64_t address = numbers.back();
  for (std::size_t i = 0; i + 1 < numbers.size(); ++i) {
    address += numbers[i] << (8 * (3 - i));
  }
  return static_cast<std::uint32_t>(address);
}

std::string ipv4_serialize(std::uint32_t address) {
  std::string out;
  for (int shift = 24; shift >= 0; shift -= 8) {
    out += std::to_string((address >> shift) & 0xFF);
    if (shift != 0) out.push_back('.');
  }
  return out;
}

// ---- IPv6 --------------------------------------------------------------------------------

using ipv6_address = std::array<std::uint16_t, 8>;

// Fills eight 16-bit pieces from the left and notes where "::" stood, then moves the pieces after
// it to the right end. The "::" takes up a piece of its own, so it stands for at least one zero
// piece. Without it exactly eight pieces are required.
std::optional<ipv6_address> ipv6_parse(std::u32string_view input) {
  ipv6_address address{};
  std::size_t piece_index = 0;
  std::optional<std::size_t> compress;
  std::size_t pointer = 0;
  const auto at = [&](std::size_t i) { return i < input.size() ? input[i] : eof; };

  if (at(pointer) == ':') {
    if (at(pointer + 1) != ':') return std::nullopt;
    pointer += 2;
    ++piece_index;
    compress = piece_index;
  }
  while (at(pointer) != eof) {
    // Guards the array: another piece or "::" after eight is an error.
    if (piece_index == 8) return std::nullopt;
    if (at(pointer) == ':') {
      if (compress) return std::nullopt;
      ++pointer;
      ++piece_index;
      compress = piece_index;
      continue;
    }
    std::uint32_t value = 0;
    std::size_t length = 0;
    // A fifth digit is left unread and refused below, because it is neither ':' nor the end.
    while (length < 4 && hex_digit_value(at(pointer)) >= 0) {
      value = value * 0x10 + static_cast<std::uint32_t>(hex_digit_value(at(pointer)));
      ++pointer;
      ++length;
    }
    if (at(pointer) == '.') {
      // An embedded IPv4 address fills the last two pieces.
      if (length == 0) return std::nullopt;
      // The digits were read as hex, so go back and read them again as decimal.
      pointer -= length;
      // Two pieces must still be free, at 6 and 7 at the latest.
      if (piece_index > 6) return std::nullopt;
      int numbers_seen = 0;
      while (at(pointer) != eof) {
        std::optional<std::uint32_t> ipv4_piece;
        if (numbers_seen > 0) {
          if (at(pointer) == '.' && numbers_seen < 4) {
            ++pointer;
          } else {
            return std::nullopt;
          }
        }
        if (!is_ascii_digit(at(pointer))) return std::nullopt;
        while (is_ascii_digit(at(pointer))) {
          const std::uint32_t number = at(pointer) - '0';
          if (!ipv4_piece) {
            ipv4_piece = number;
          } else if (*ipv4_piece == 0) {
            return std::nullopt;
          } else {
            ipv4_piece = *ipv4_piece * 10 + number;
          }
          if (*ipv4_piece > 255) return std::nullopt;
          ++pointer;
        }
        // Two numbers share a piece: 192 and 168 give 0xC0 * 0x100 + 0xA8 = 0xC0A8.
        address[piece_index] =
            static_cast<std::uint16_t>(address[piece_index] * 0x100 + *ipv4_piece);
        ++numbers_seen;
        if (numbers_seen == 2 || numbers_seen == 4) ++piece_index;
      }
      if (numbers_seen != 4) return std::nullopt;
      break;
    }
    if (at(pointer) == ':') {
      ++pointer;
      // A single colon must be followed by something, so "1:" fails.
      if (at(pointer) == eof) return std::nullopt;
    } else if (at(pointer) != eof) {
      return std::nullopt;
    }
    address[piece_index] = static_cast<std::uint16_t>(value);
    ++piece_index;
  }
  if (compress) {
    // For "::1", compress is 1 and piece_index is 2, so one swap moves the 1 from piece 1 to piece
    // 7 and leaves zeros behind.
    std::size_t swaps = piece_index - *compress;
    piece_index = 7;
    while (piece_index != 0 && swaps > 0) {
      std::swap(address[piece_index], address[*compress + swaps - 1]);
      --piece_index;
      --swaps;
    }
  } else if (piece_index != 8) {
    return std::nullopt;
  }
  return address;
}

std::string ipv6_serialize(const ipv6_address& address) {
  // The first longest run of two or more zero pieces is written as "::".
  std::optional<std::size_t> compress;
  std::size_t best_length = 1;
  for (std::size_t i = 0; i < 8;) {
    if (address[i] != 0) {
      ++i;
      continue;
    }
    std::size_t end = i;
    while (end < 8 && address[end] == 0) ++end;
    // The strict comparison lets the earlier of two equal runs win.
    if (end - i > best_length) {
      best_length = end - i;
      compress = i;
    }
    i = end;
  }
  std::string out;
  bool ignore_zero = false;
  for (std::size_t i = 0; i < 8; ++i) {
    if (ignore_zero && address[i] == 0) continue;
    ignore_zero = false;
    if (compress == i) {
      // After the first piece, the previous piece has already written one colon, so one more
      // completes the "::".
      out += i == 0 ? "::" : ":";
      ignore_zero = true;
      continue;
    }
    // Four hex digits hold any 16-bit value. to_chars writes no terminator, hence the append by
    // range.
    char piece[4];
    const auto written = std::to_chars(std::begin(piece), std::end(piece), address[i], 16);
    out.append(std::begin(piece), written.ptr);
    if (i != 7) out.push_back(':');
  }
  return out;
}

// ---- Domains -----------------------------------------------------------------------------

bool is_ascii(std::string_view text) {
  for (const char c : text) {
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  }
  return true;
}

// An ASCII domain is only lower-cased, whatever its "xn--" labels hold, as browsers keep such
// hosts; any other domain goes through UTS #46. Either way the result must be a usable host.
std::optional<std::string> domain_to_ascii(const std::string& domain) {
  std::optional<std::string> ascii;
  if (is_ascii(domain)) {
    ascii = domain;
    for (char& c : *ascii) {
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
  } else {
    ascii = uts46_to_ascii(domain);
  }
  if (!ascii || ascii->empty()) return std::nullopt;
  // Checking the mapped text covers characters that the mapping itself brings in.
  for (const char c : *ascii) {
    if (is_forbidden_domain_code_point(static_cast<unsigned char>(c))) return std::nullopt;
  }
  return ascii;
}

// Escapes such as %41 stay as they are, since '%' is neither forbidden nor in the encode set.
// Empty input gives an empty string, not a failure.
std::optional<std::string> opaque_host_parse(std::u32string_view input) {
  std::string out;
  for (const char32_t c : input) {
    if (is_forbidden_host_code_point(c)) return std::nullopt;
    append_percent_encoded(out, c, encode_set::c0_control);
  }
  return out;
}

}  // namespace

std::optional<std::string> host_parse(std::u32string_view input, bool is_opaque) {
  if (!input.empty() && input.front() == '[') {
    // This also refuses a lone "[", so the length minus 2 below cannot wrap.
    if (input.back() != ']') return std::nullopt;
    const auto address = ipv6_parse(input.substr(1, input.size() - 2));
    if (!address) return std::nullopt;
    return "[" + ipv6_serialize(*address) + "]";
  }
  if (is_opaque) return opaque_host_parse(input);
  if (input.empty()) return std::nullopt;

  // Percent escapes stand for bytes, so the text becomes UTF-8 before decoding and is read again
  // afterwards: %C3%A9 turns into U+00E9. Ill-formed bytes become U+FFFD.
  std::string encoded;
  for (const char32_t c : input) text::append_utf8(encoded, c);
  std::string domain;
  for (const char32_t c : text::utf8_decode(percent_decode(encoded))) text::append_utf8(domain, c);

  auto ascii = domain_to_ascii(domain);
  if (!ascii) return std::nullopt;
  if (ends_in_a_number(*ascii)) {
    const auto address = ipv4_parse(*ascii);
    if (!address) return std::nullopt;
    return ipv4_serialize(*address);
  }
  return ascii;
}

}  // namespace velunta::url
