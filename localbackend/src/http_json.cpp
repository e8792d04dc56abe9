/*
 * Turns request bodies into checked fields, and outcomes into HTTP answers. A body goes first
 * through read_object, which gives either a JSON object or a reply ready to send; the field
 * readers then look up single keys in that object and give absent, null, a value, or an error that
 * bad_request turns into a 400. Replies carry a status with either a JSON document or text already
 * written; render turns the first form into the second, and write_reply copies the outcome to the
 * response. Nothing is remembered between calls.
 */
#include "http_json.h"

#include <cmath>

#include "text.h"

namespace localbackend {
namespace {

std::string quoted(const char* key) { return std::string("\"") + key + "\""; }

// The kind completes the Portuguese sentence, so it carries its own article: "title" with "um
// texto" gives: O campo "title" deve ser um texto.
fw::error wrong_type(const char* key, const char* kind) {
  return fw::error{"O campo " + quoted(key) + " deve ser " + kind + "."};
}

// A float counts as an integer when it has no fractional part, so 3.0 reads as 3 while 2.5 gives
// nothing.
std::optional<std::int64_t> as_integer(const json& value) {
  if (value.is_number_integer()) return value.get<std::int64_t>();
  if (value.is_number_float()) {
    const double number = value.get<double>();
    // Below 9e15, which is under 2^53, a double holds whole numbers exactly, so the cast neither
    // rounds nor overflows.
    if (std::isfinite(number) && std::floor(number) == number && std::fabs(number) < 9e15)
      return static_cast<std::int64_t>(number);
  }
  return std::nullopt;
}

}  // namespace

// The empty last member means the body is still to be written out. A null body passed here is sent
// as a 200 with no content.
reply ok(json body) { return {200, std::move(body), {}}; }
// The null document is not mistaken for an empty answer, because render and write_reply look at
// the rendered text first.
reply ok_text(std::string rendered) { return {200, nullptr, std::move(rendered)}; }
reply created(json body) { return {201, std::move(body), {}}; }
reply no_content() { return {204, nullptr, {}}; }
reply fail(int status, std::string message) { return {status, json{{"message", message}}, {}}; }
reply fail_with_code(int status, std::string message, std::string code) {
  return {status, json{{"message", message}, {"code", code}}, {}};
}
reply bad_request(const fw::error& error) { return fail(400, error.text); }

void render(reply& answer) {
  // Text already written is kept, so calling this twice, or on an ok_text reply, changes nothing.
  // A null body stays unrendered, which is how write_reply recognises an answer without content.
  if (!answer.rendered && !answer.body.is_null()) answer.rendered = answer.body.dump();
}

void write_reply(httplib::Response& res, const reply& answer) {
  res.status = answer.status;
  if (answer.rendered) {
    res.set_content(*answer.rendered, "application/json; charset=utf-8");
  } else if (answer.body.is_null()) {
    res.body.clear();
  } else {
    // Reached when render was not called first; dump then runs here and can throw on text that is
    // not UTF-8.
    res.set_content(answer.body.dump(), "application/json; charset=utf-8");
  }
}

// Values that pass can later be echoed in a JSON answer without making dump throw.
bool request_text_is_utf8(const httplib::Request& req) {
  if (!is_valid_utf8(req.path)) return false;
  for (const auto& [key, value] : req.params) {
    if (!is_valid_utf8(key) || !is_valid_utf8(value)) return false;
  }
  for (const auto& [key, file] : req.files) {
    if (!is_valid_utf8(key) || !is_valid_utf8(file.filename) || !is_valid_utf8(file.content_type)) {
      return false;
    }
  }
  return true;
}

object_or_reply read_object(const httplib::Request& req,
                            std::initializer_list<std::string_view> allowed) {
  // Size is tested before the scans and the parse, so an oversized body costs neither. A body of
  // exactly max_json_body bytes is still accepted.
  if (req.body.size() > max_json_body) return {std::nullopt, fail(413, texts::body_too_large)};
  if (req.body.find_first_not_of(" \t\r\n") == std::string::npos) return {json::object(), {}};
  if (!is_valid_utf8(req.body)) return {std::nullopt, fail(400, texts::not_utf8)};
  // The false argument turns off exceptions: malformed JSON comes back as a discarded value,
  // tested next.
  json parsed = json::parse(req.body, nullptr, false);
  if (parsed.is_discarded()) {
    return {std::nullopt, fail(400, "O corpo da requisição não é um JSON válido.")};
  }
  if (!parsed.is_object()) {
    return {std::nullopt, fail(400, "O corpo da requisição deve ser um objeto JSON.")};
  }
  // The first key outside the list ends the reading and is named in the message, so a misspelt
  // optional field is reported instead of being silently ignored.
  for (const auto& [key, value] : parsed.items()) {
    bool known = false;
    for (const auto name : allowed) known = known || key == name;
    if (!known) return {std::nullopt, fail(400, "Campo não permitido: \"" + key + "\".")};
  }
  return {std::move(parsed), {}};
}

fw::error missing_field(const char* key) {
  return fw::error{"O campo " + quoted(key) + " é obrigatório."};
}

fw::result<millis> read_instant_text(std::string_view text, const std::string& subject) {
  iso_fault fault;
  if (const auto instant = parse_iso(text, &fault)) return *instant;
  return fw::error{subject + (fault == iso_fault::out_of_range
                                  ? " deve ser uma data entre os anos 0001 e 9999."
                                  : " deve ser uma data ISO-8601.")};
}

// Absent, null and, for a nullable field, empty text all give the same empty result, so a caller
// that must tell "not sent" from "cleared" needs read_text instead. Without nullable::yes, an
// empty text goes on to the parser and is refused as malformed.
fw::result<std::optional<millis>> read_instant(const json& object, const char* key, nullable n) {
  auto text = read_text(object, key, n);
  if (!text) return text.failure();
  const std::optional<std::string>& sent = text.value().value;
  if (!sent || (n == nullable::yes && sent->empty())) return std::optional<millis>{};
  auto instant = read_instant_text(*sent, std::string("O campo \"") + key + "\"");
  if (!instant) return instant.failure();
  return std::optional<millis>(instant.value());
}

fw::result<field<std::string>> read_text(const json& object, const char* key, nullable n) {
  const auto it = object.find(key);
  // A missing key is not an error here; the caller decides whether the field is required and
  // answers with missing_field.
  if (it == object.end()) return field<std::string>{};
  // When null is not allowed it falls through to the type check below and is refused like a wrong
  // type.
  if (it->is_null() && n == nullable::yes) return field<std::string>{true, std::nullopt};
  if (!it->is_string()) {
    return wrong_type(key, n == nullable::yes ? "um texto ou nulo" : "um texto");
  }
  return field<std::string>{true, it->get<std::string>()};
}

fw::result<field<std::int64_t>> read_integer(const json& object, const char* key, nullable n) {
  const auto it = object.find(key);
  if (it == object.end()) return field<std::int64_t>{};
  if (it->is_null() && n == nullable::yes) return field<std::int64_t>{true, std::nullopt};
  const auto number = as_integer(*it);
  if (!number) {
    return wrong_type(key, n == nullable::yes ? "um número inteiro ou nulo" : "um número inteiro");
  }
  return field<std::int64_t>{true, *number};
}

fw::result<field<bool>> read_bool(const json& object, const char* key) {
  const auto it = object.find(key);
  if (it == object.end()) return field<bool>{};
  if (!it->is_boolean()) return wrong_type(key, "verdadeiro ou falso");
  return field<bool>{true, it->get<bool>()};
}

fw::result<field<std::vector<std::int64_t>>> read_integer_list(const json& object,
                                                               const char* key) {
  const auto it = object.find(key);
  if (it == object.end()) return field<std::vector<std::int64_t>>{};
  if (!it->is_array()) return wrong_type(key, "uma lista de números inteiros");
  std::vector<std::int64_t> values;
  for (const auto& item : *it) {
    const auto number = as_integer(item);
    // One bad item refuses the whole list, so callers do not receive a partial one. An empty array
    // is valid and reads as present with no values.
    if (!number) return wrong_type(key, "uma lista de números inteiros");
    values.push_back(*number);
  }
  return field<std::vector<std::int64_t>>{true, std::move(values)};
}

fw::result<field<std::vector<std::string>>> read_text_list(const json& object, const char* key) {
  const auto it = object.find(key);
  if (it == object.end()) return field<std::vector<std::string>>{};
  if (!it->is_array()) return wrong_type(key, "uma lista de textos");
  std::vector<std::string> values;
  for (const auto& item : *it) {
    if (!item.is_string()) return wrong_type(key, "uma lista de textos");
    values.push_back(item.get<std::string>());
  }
  return field<std::vector<std::string>>{true, std::move(values)};
}

std::string loggable_path(const std::string& path) {
  static constexpr std::string_view poll = "/user/auth/google/poll/";
  // Searching backwards from position 0 can match only at the start, which makes this a prefix
  // test. What follows the prefix is replaced by an ellipsis.
  if (path.rfind(poll, 0) == 0) return std::string(poll) + "…";
  return path;
}

}  // namespace localbackend
