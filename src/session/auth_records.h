#pragma once
// The signed-in session as records, and their JSON forms.

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "framework/result.h"
#include "records/record_reader.h"

namespace velunta::session {

// The signed-in user; every field is opaque text, possibly empty.
struct UserData {
  std::string id;
  std::string name;
  std::string email;
  bool operator==(const UserData&) const = default;
};

// The whole session. Copies own their strings, so a copy never shares storage with the original.
struct AuthData {
  std::string token;  // the access token
  std::string refresh_token;
  UserData user;
  bool operator==(const AuthData&) const = default;
};

// The backend's answer to a token refresh; only ever read.
struct RefreshResponse {
  std::string access_token;
};

const records::record_shape<UserData>& user_data_shape();
const records::record_shape<AuthData>& auth_data_shape();
const records::record_shape<RefreshResponse>& refresh_response_shape();

// The sign-in file's text: exactly one JSON value, errors with their position.
fw::result<AuthData> parse_auth_data(std::string_view text);
// The body of a refresh answer, under the same rule.
fw::result<RefreshResponse> parse_refresh_response(std::string_view bytes);
// The `user` argument of store_auth_data (an object or a three-element array), no position.
fw::result<UserData> user_data_from_value(const nlohmann::json& value);

// Appends the record's compact JSON text: keys token, refresh_token, user {id, name, email}.
void write_auth_data_json(const AuthData& data, std::string& buffer);
// The answer of get_auth_data: null with no record, otherwise the record as an object with the
// same keys as its JSON text. Takes the strings over rather than copying them.
nlohmann::json auth_data_reply(std::optional<AuthData> data);

}  // namespace velunta::session
