#pragma once
// JSON written straight into its text, for long lists: no document is built first. Keys are
// written in the order given, so callers give them in the order the document form would sort
// them, and a list reads the same whichever way it was made.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace localbackend {

class json_text {
 public:
  json_text& begin_object();
  json_text& end_object();
  json_text& begin_array();
  json_text& end_array();
  // A key of our own naming (plain ASCII, nothing to escape), written as it is.
  json_text& key(std::string_view name);
  // Throws std::invalid_argument for text that is not UTF-8, as the document form does.
  json_text& value(std::string_view text);
  json_text& value(const char* text) { return value(std::string_view(text)); }
  json_text& value(const std::string& text) { return value(std::string_view(text)); }
  json_text& value(const std::optional<std::string>& text);       // null when empty
  json_text& value(const std::optional<std::string_view>& text);  // null when empty
  json_text& value(std::int64_t number);
  json_text& value(const std::optional<std::int64_t>& number);  // null when empty
  json_text& value(bool flag);
  json_text& null();

  // The text written so far; the writer is left empty.
  std::string take();

 private:
  void separate();
  void quoted(std::string_view text);
  std::string out_;
  bool fresh_ = true;  // nothing written yet in the open list or object, or just after a key
};

}  // namespace localbackend
