#pragma once
// A strict JSON text scanner (RFC 8259) that reads one token at a time, so that the record
// reader can stop at the first problem and say where it is: every error it makes ends in
// " at line {L} column {C}" (both from 1; columns count characters, not bytes).

#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "framework/result.h"

namespace velunta::records {

class json_text {
 public:
  explicit json_text(std::string_view text) : text_(text) {}

  // Skips space, tab, line feed and carriage return; answers the next byte, or -1 at the end.
  int peek_past_whitespace();
  std::size_t offset() const { return offset_; }
  bool at_end() const { return offset_ >= text_.size(); }
  // Consumes one byte (the caller has peeked it).
  void advance() { ++offset_; }

  // `message` followed by the position of the byte at `at` (the end of the text counts as one
  // column past its last character).
  fw::error error_at(std::size_t at, std::string_view message) const;

  // A string, at its opening quotation mark; escapes decoded, UTF-8 checked.
  fw::result<std::string> read_string();
  // Any value that is not an object or an array, at its first byte, as a JSON value (numbers as
  // integers when they have neither fraction nor exponent and fit 64 bits).
  fw::result<nlohmann::json> read_scalar();
  // Any value, discarded.
  fw::status skip_value();

 private:
  fw::status skip_value(int depth);
  fw::result<nlohmann::json> read_number();
  fw::result<nlohmann::json> read_literal(std::string_view word, nlohmann::json value);
  fw::status read_escape(std::string& out);
  fw::result<unsigned> read_hex4();

  std::string_view text_;
  std::size_t offset_ = 0;
};

}  // namespace velunta::records
