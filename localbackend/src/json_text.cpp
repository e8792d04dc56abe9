#include "json_text.h"

#include <stdexcept>
#include <utility>

#include "text.h"

namespace localbackend {

void json_text::separate() {
  if (!fresh_) out_ += ',';
  fresh_ = false;
}

namespace {

bool needs_escape(char c) { return c == '"' || c == '\\' || static_cast<unsigned char>(c) < 0x20; }

void append_escape(std::string& out, char c) {
  static constexpr char hex[] = "0123456789abcdef";
  switch (c) {
    case '"':
      out += "\\\"";
      break;
    case '\\':
      out += "\\\\";
      break;
    case '\b':
      out += "\\b";
      break;
    case '\f':
      out += "\\f";
      break;
    case '\n':
      out += "\\n";
      break;
    case '\r':
      out += "\\r";
      break;
    case '\t':
      out += "\\t";
      break;
    default:
      out += "\\u00";
      out += hex[(c >> 4) & 0xf];
      out += hex[c & 0xf];
  }
}

}  // namespace

void json_text::quoted(std::string_view text) {
  if (!is_valid_utf8(text)) throw std::invalid_argument("text that is not UTF-8");
  out_ += '"';
  // Runs of characters that stand for themselves go in whole.
  size_t from = 0;
  for (size_t at = 0; at < text.size(); ++at) {
    if (!needs_escape(text[at])) continue;
    out_.append(text.substr(from, at - from));
    append_escape(out_, text[at]);
    from = at + 1;
  }
  out_.append(text.substr(from));
  out_ += '"';
}

json_text& json_text::begin_object() {
  separate();
  out_ += '{';
  fresh_ = true;
  return *this;
}

json_text& json_text::end_object() {
  out_ += '}';
  fresh_ = false;
  return *this;
}

json_text& json_text::begin_array() {
  separate();
  out_ += '[';
  fresh_ = true;
  return *this;
}

json_text& json_text::end_array() {
  out_ += ']';
  fresh_ = false;
  return *this;
}

json_text& json_text::key(std::string_view name) {
  separate();
  out_ += '"';
  out_ += name;
  out_ += "\":";
  fresh_ = true;
  return *this;
}

json_text& json_text::value(std::string_view text) {
  separate();
  quoted(text);
  return *this;
}

json_text& json_text::value(const std::optional<std::string>& text) {
  return text ? value(std::string_view(*text)) : null();
}

json_text& json_text::value(std::int64_t number) {
  separate();
  out_ += std::to_string(number);
  return *this;
}

json_text& json_text::value(bool flag) {
  separate();
  out_ += flag ? "true" : "false";
  return *this;
}

json_text& json_text::null() {
  separate();
  out_ += "null";
  return *this;
}

std::string json_text::take() {
  fresh_ = true;
  return std::exchange(out_, {});
}

}  // namespace localbackend
