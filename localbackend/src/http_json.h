#pragma once
// Answers and request bodies in JSON: every endpoint answers a `reply`, and reads its body with
// the checked readers below, which name the field at fault in a Portuguese message.

#include <httplib.h>

#include <cstdint>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/result.h"
#include "instant.h"

namespace localbackend {

using json = nlohmann::json;

// Largest JSON body accepted by any endpoint.
constexpr size_t max_json_body = 256 * 1024;

struct reply {
  int status = 200;
  json body;                            // null = no content, unless already rendered
  std::optional<std::string> rendered;  // the body as sent, once written out
};

reply ok(json body);
reply ok_text(std::string rendered);  // a 200 whose JSON body is already written
reply created(json body);
reply no_content();
reply fail(int status, std::string message);
reply fail_with_code(int status, std::string message, std::string code);
reply bad_request(const fw::error& error);

namespace texts {
inline constexpr const char* internal_error = "Erro interno do servidor.";
inline constexpr const char* body_too_large = "O corpo da requisição é grande demais.";
inline constexpr const char* route_not_found = "Rota não encontrada.";
inline constexpr const char* not_utf8 = "A requisição contém texto que não está em UTF-8 válido.";
}  // namespace texts

// Writes the body out ahead of sending it, so that one that cannot be written (text that is not
// UTF-8) fails where its changes can still be rolled back. Throws json::type_error then.
void render(reply& answer);
void write_reply(httplib::Response& res, const reply& answer);

// Whether the request's path, query and form values and the names of its uploads are all UTF-8;
// the bodies of uploads are not text and are left alone.
bool request_text_is_utf8(const httplib::Request& req);

// Reads the body as a JSON object whose keys are all among `allowed`. An empty body reads as {}.
// Answers the failure to send (400 or 413) instead of the object.
struct object_or_reply {
  std::optional<json> object;
  reply failure;
};
object_or_reply read_object(const httplib::Request& req,
                            std::initializer_list<std::string_view> allowed);

// One field of a body: absent, null, or a value.
template <class T>
struct field {
  bool present = false;
  std::optional<T> value;  // empty with present = null was sent
  bool is_null() const { return present && !value; }
};

enum class nullable { no, yes };

fw::result<field<std::string>> read_text(const json& object, const char* key, nullable n);
fw::result<field<std::int64_t>> read_integer(const json& object, const char* key, nullable n);
fw::result<field<bool>> read_bool(const json& object, const char* key);
fw::result<field<std::vector<std::int64_t>>> read_integer_list(const json& object, const char* key);
fw::result<field<std::vector<std::string>>> read_text_list(const json& object, const char* key);

fw::error missing_field(const char* key);

// An instant a client sent; `subject` names it in the message ("O campo \"startTime\"").
fw::result<millis> read_instant_text(std::string_view text, const std::string& subject);
// An instant field of a body, absent when not sent; a nullable one may also be sent as null or
// as an empty text.
fw::result<std::optional<millis>> read_instant(const json& object, const char* key, nullable n);

// The access log line's path: query strings and Google sign-in states are left out.
std::string loggable_path(const std::string& path);

}  // namespace localbackend
