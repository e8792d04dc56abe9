/*
 * Writes a JSON string by copying whole stretches that need no escaping and replacing the bytes
 * between them.
 */
#include "records/json_writer.h"

#include <cstddef>

namespace velunta::records {

namespace {

// Takes unsigned char because a signed char would make bytes from 0x80 up negative and so below
// 0x20.
bool needs_escape(unsigned char byte) { return byte == '"' || byte == '\\' || byte < 0x20; }

}  // namespace

void append_json_string(std::string& out, std::string_view text) {
  static constexpr char hex[] = "0123456789abcdef";
  out += '"';
  std::size_t plain_from = 0;
  for (std::size_t at = 0; at < text.size(); ++at) {
    const auto byte = static_cast<unsigned char>(text[at]);
    if (!needs_escape(byte)) continue;
    // The characters that need nothing go in as one run.
    out.append(text, plain_from, at - plain_from);
    // For a, line feed, b: the run a is added, plain_from becomes 2, and the last append adds b.
    plain_from = at + 1;
    switch (byte) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\b':
        out += "\\b";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\f':
        out += "\\f";
        break;
      case '\r':
        out += "\\r";
        break;
      default:
        out += "\\u00";
        out += hex[byte >> 4];
        out += hex[byte & 0x0F];
    }
  }
  // plain_from equals text.size() when the text is empty or ends in an escaped byte; append then
  // adds nothing.
  out.append(text, plain_from, text.size() - plain_from);
  out += '"';
}

}  // namespace velunta::records
