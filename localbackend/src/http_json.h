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

namespace localbackend {

using json = nlohmann::json;

// Largest JSON body accepted by any endpoint.
constexpr size_t max_json_body = 256 * 1024;

struct reply {
  int status = 200;
  json body;  // null = no content
};

reply ok(json body);
reply created(json body);
reply no_content();
reply fail(int status, std::string message);
reply fail_with_code(int status, std::string message, std::string code);
reply bad_request(const fw::error& error);

namespace texts {
inline constexpr const char* internal_error = "Erro interno do servidor.";
inline constexpr const char* body_too_large = "O corpo da requisição é grande demais.";
inline constexpr const char* route_not_found = "Rota não encontrada.";
}  // namespace texts

void write_reply(httplib::Response& res, const reply& answer);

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

// The access log line's path: query strings and Google sign-in states are left out.
std::string loggable_path(const std::string& path);

}  // namespace localbackend
