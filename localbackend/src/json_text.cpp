/*
 * Appends JSON to one string as the calls arrive, with a single flag deciding where commas go.
 * Values, keys and openings pass through separate first, while closings do not. Nesting is not
 * tracked, so callers must balance begin and end calls and give a key before a value inside an
 * object.
 */
#include "json_text.h"

#include <stdexcept>
#include <utility>

#include "records/json_writer.h"
#include "text.h"

namespace localbackend {

// For {"a":1,"b":2}, the opening brace and the keys set the flag, so "a" and both numbers get no
// comma; writing 1 clears it, so "b" does.
void json_text::separate() {
  if (!fresh_) out_ += ',';
  fresh_ = false;
}

void json_text::quoted(std::string_view text) {
  // The comma may already be written when this throws, so the text so far should be discarded.
  if (!is_valid_utf8(text)) throw std::invalid_argument("text that is not UTF-8");
  velunta::records::append_json_string(out_, text);
}

json_text& json_text::begin_object() {
  separate();
  out_ += '{';
  fresh_ = true;
  return *this;
}

json_text& json_text::end_object() {
  out_ += '}';
  // The closed object is now an item of its parent, so a following sibling needs a comma.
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

json_text& json_text::value(const std::optional<std::string_view>& text) {
  return text ? value(*text) : null();
}

json_text& json_text::value(const std::optional<std::int64_t>& number) {
  return number ? value(*number) : null();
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
  // Lets the same writer start another text without a leading comma.
  fresh_ = true;
  return std::exchange(out_, {});
}

}  // namespace localbackend
