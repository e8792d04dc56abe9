/*
 * Scans JSON text through one offset that the reading methods move forward and nothing moves back.
 * read_scalar looks at the next byte and chooses the string, literal or number reader, and
 * skip_value calls itself for nested objects and arrays, using the same readers for the parts it
 * discards. A failure returns at once as an error built by error_at, with the offset left wherever
 * scanning stopped, so reading on after an error could start in the middle of a token.
 */
#include "records/json_text.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

#include "text/utf8.h"

namespace velunta::records {
namespace {

// Deeper nesting than any record needs; a bound keeps hostile input from exhausting the stack.
constexpr int max_depth = 128;

// JSON allows these four only; std::isspace would also accept vertical tab and form feed.
bool is_whitespace(unsigned char byte) {
  return byte == ' ' || byte == '\t' || byte == '\n' || byte == '\r';
}

// Takes an int so that the -1 meaning end of text can be passed in and is simply not a digit.
bool is_digit(int byte) { return byte >= '0' && byte <= '9'; }

}  // namespace

int json_text::peek_past_whitespace() {
  while (offset_ < text_.size() && is_whitespace(static_cast<unsigned char>(text_[offset_]))) {
    ++offset_;
  }
  // Going through unsigned char keeps byte 0xFF at 255, distinct from the -1 for the end.
  return at_end() ? -1 : static_cast<unsigned char>(text_[offset_]);
}

// Finds the position by rescanning from the start, so ordinary reading keeps no line count. UTF-8
// continuation bytes (10xxxxxx) do not add a column: in `"é"x` the x is at byte offset 4 and
// column 4, not 5.
fw::error json_text::error_at(std::size_t at, std::string_view message) const {
  std::size_t line = 1;
  std::size_t column = 1;
  for (std::size_t i = 0; i < at && i < text_.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text_[i]);
    if (byte == '\n') {
      ++line;
      column = 1;
    } else if ((byte & 0xC0) != 0x80) {
      ++column;
    }
  }
  return fw::error{std::string(message) + " at line " + std::to_string(line) + " column " +
                   std::to_string(column)};
}

// Must be called at the opening quotation mark, which is skipped unchecked. ASCII is copied byte
// by byte, and longer sequences whole once utf8_sequence_length accepts them.
fw::result<std::string> json_text::read_string() {
  ++offset_;  // the opening quotation mark
  std::string out;
  while (true) {
    if (at_end()) return error_at(offset_, "unexpected end of input in a string");
    const auto byte = static_cast<unsigned char>(text_[offset_]);
    if (byte == '"') {
      ++offset_;
      return out;
    }
    if (byte == '\\') {
      if (fw::status escaped = read_escape(out); !escaped) return escaped.failure();
      continue;
    }
    // JSON requires control characters to be escaped, so a raw line feed inside a string is
    // refused.
    if (byte < 0x20) return error_at(offset_, "control character in a string");
    if (byte < 0x80) {
      out += static_cast<char>(byte);
      ++offset_;
      continue;
    }
    const std::size_t length = text::utf8_sequence_length(text_.substr(offset_));
    if (length == 0) return error_at(offset_, "invalid UTF-8 in a string");
    out.append(text_.substr(offset_, length));
    offset_ += length;
  }
}

// Decodes one escape onto out. start keeps the position of the reverse solidus, so bad escapes are
// reported there, while a bad hex digit is reported at the digit itself.
fw::status json_text::read_escape(std::string& out) {
  const std::size_t start = offset_;
  ++offset_;  // the reverse solidus
  if (at_end()) return error_at(offset_, "unexpected end of input in a string");
  const char kind = text_[offset_++];
  switch (kind) {
    case '"':
    case '\\':
    case '/':
      out += kind;
      return {};
    case 'b':
      out += '\b';
      return {};
    case 'f':
      out += '\f';
      return {};
    case 'n':
      out += '\n';
      return {};
    case 'r':
      out += '\r';
      return {};
    case 't':
      out += '\t';
      return {};
    case 'u':
      break;
    default:
      return error_at(start, "invalid escape");
  }
  auto unit = read_hex4();
  if (!unit) return unit.failure();
  unsigned code_point = unit.value();
  // A low surrogate is valid only as the second half of a pair, so meeting one first is an error.
  if (code_point >= 0xDC00 && code_point <= 0xDFFF) {
    return error_at(start, "unpaired surrogate in a \\u escape");
  }
  if (code_point >= 0xD800 && code_point <= 0xDBFF) {
    // offset_ is at most text_.size() here, so near the end substr gives a shorter view instead of
    // throwing.
    if (text_.substr(offset_, 2) != "\\u") {
      return error_at(start, "unpaired surrogate in a \\u escape");
    }
    offset_ += 2;
    auto low = read_hex4();
    if (!low) return low.failure();
    if (low.value() < 0xDC00 || low.value() > 0xDFFF) {
      return error_at(start, "unpaired surrogate in a \\u escape");
    }
    code_point = 0x10000 + ((code_point - 0xD800) << 10) + (low.value() - 0xDC00);
  }
  text::append_utf8(out, code_point);
  return {};
}

// Reads exactly four digits, most significant first: 00e9 gives 14 * 16 + 9 = 233. Further digits
// are left as ordinary text.
fw::result<unsigned> json_text::read_hex4() {
  unsigned value = 0;
  for (int i = 0; i < 4; ++i) {
    if (at_end()) return error_at(offset_, "unexpected end of input in a string");
    const char digit = text_[offset_];
    unsigned nibble = 0;
    if (digit >= '0' && digit <= '9') {
      nibble = static_cast<unsigned>(digit - '0');
    } else if (digit >= 'a' && digit <= 'f') {
      nibble = static_cast<unsigned>(digit - 'a' + 10);
    } else if (digit >= 'A' && digit <= 'F') {
      nibble = static_cast<unsigned>(digit - 'A' + 10);
    } else {
      return error_at(offset_, "invalid hexadecimal digit in a \\u escape");
    }
    value = value * 16 + nibble;
    ++offset_;
  }
  return value;
}

fw::result<nlohmann::json> json_text::read_scalar() {
  const int next = peek_past_whitespace();
  switch (next) {
    case -1:
      return error_at(offset_, "unexpected end of input while reading a value");
    case '"': {
      auto text = read_string();
      if (!text) return text.failure();
      return nlohmann::json(std::move(text).value());
    }
    case 't':
      return read_literal("true", true);
    case 'f':
      return read_literal("false", false);
    case 'n':
      return read_literal("null", nullptr);
    default:
      if (next == '-' || is_digit(next)) return read_number();
      return error_at(offset_, "expected a value");
  }
}

// Moves the offset only after the whole word has matched. Text cut short, such as `tru`, is an
// unexpected end, while `trux` is refused at its first byte. Whatever follows the word is left to
// the caller.
fw::result<nlohmann::json> json_text::read_literal(std::string_view word, nlohmann::json value) {
  for (std::size_t i = 0; i < word.size(); ++i) {
    if (offset_ + i >= text_.size()) {
      return error_at(offset_ + i, "unexpected end of input while reading a value");
    }
    if (text_[offset_ + i] != word[i]) return error_at(offset_, "expected a value");
  }
  offset_ += word.size();
  return value;
}

// Checks the JSON grammar by hand first, since from_chars alone would accept forms that JSON
// forbids, such as `01` or `1.`.
fw::result<nlohmann::json> json_text::read_number() {
  const std::size_t start = offset_;
  auto peek = [this]() { return at_end() ? -1 : static_cast<unsigned char>(text_[offset_]); };
  auto digits = [&]() -> bool {
    if (!is_digit(peek())) return false;
    while (is_digit(peek())) ++offset_;
    return true;
  };
  bool integral = true;
  if (peek() == '-') ++offset_;
  // A leading zero stands alone: in `01` the number ends after the 0, and the 1 is left for the
  // caller to reject.
  if (peek() == '0') {
    ++offset_;
  } else if (!digits()) {
    return error_at(offset_, "invalid number");
  }
  if (peek() == '.') {
    integral = false;
    ++offset_;
    if (!digits()) return error_at(offset_, "invalid number");
  }
  if (peek() == 'e' || peek() == 'E') {
    integral = false;
    ++offset_;
    if (peek() == '+' || peek() == '-') ++offset_;
    if (!digits()) return error_at(offset_, "invalid number");
  }
  const char* first = text_.data() + start;
  const char* last = text_.data() + offset_;
  if (integral) {
    std::int64_t signed_value = 0;
    // Signed is tried first, so 5 becomes a signed integer; 9223372036854775808 fits only the
    // unsigned type. Integers beyond both, such as 18446744073709551616, fall through to double.
    if (auto [end, ec] = std::from_chars(first, last, signed_value); ec == std::errc{}) {
      return nlohmann::json(signed_value);
    }
    std::uint64_t unsigned_value = 0;
    if (auto [end, ec] = std::from_chars(first, last, unsigned_value); ec == std::errc{}) {
      return nlohmann::json(unsigned_value);
    }
  }
  double value = 0;
  const auto [end, ec] = std::from_chars(first, last, value);
  // A well-formed number can still exceed double, as 1e400 does; the error points at its first
  // byte.
  if (ec != std::errc{} || !std::isfinite(value)) return error_at(start, "number out of range");
  return nlohmann::json(value);
}

fw::status json_text::skip_value() { return skip_value(0); }

fw::status json_text::skip_value(int depth) {
  const int next = peek_past_whitespace();
  if (next != '{' && next != '[') {
    auto scalar = read_scalar();
    if (!scalar) return scalar.failure();
    return {};
  }
  // The outermost container has depth 0, so 128 nested levels pass and the 129th is refused.
  // Scalars are handled before this check, so one inside the deepest container is still accepted.
  if (depth >= max_depth) return error_at(offset_, "nesting too deep");
  const bool object = next == '{';
  const char close = object ? '}' : ']';
  ++offset_;
  for (bool first = true;; first = false) {
    int byte = peek_past_whitespace();
    // Testing for the close only before the comma is what refuses `[1,]`: after the comma the loop
    // goes on to read a value and finds the bracket.
    if (byte == close) {
      ++offset_;
      return {};
    }
    if (!first) {
      if (byte != ',') {
        if (byte == -1) return error_at(offset_, "unexpected end of input");
        return error_at(offset_, object ? "expected `,` or `}`" : "expected `,` or `]`");
      }
      ++offset_;
      byte = peek_past_whitespace();
    }
    if (object) {
      if (byte != '"') {
        if (byte == -1) return error_at(offset_, "unexpected end of input");
        return error_at(offset_, "expected a member name");
      }
      // Names are only checked as strings; duplicates within a skipped object are not compared.
      if (auto name = read_string(); !name) return name.failure();
      byte = peek_past_whitespace();
      if (byte != ':') {
        if (byte == -1) return error_at(offset_, "unexpected end of input");
        return error_at(offset_, "expected `:`");
      }
      ++offset_;
    }
    if (fw::status inner = skip_value(depth + 1); !inner) return inner;
  }
}

}  // namespace velunta::records
