/*
 * Binds the JSON keys of the session records to their members in static shapes and leaves all
 * parsing, from text or from a parsed value, to the shared record reader. Output does not go
 * through the shapes: the text writer and the reply spell out the same keys by hand. A field added
 * or renamed therefore has to change in the shape, the writer and the reply together, or a saved
 * record no longer reads back.
 */
#include "auth_records.h"

#include "records/json_writer.h"

namespace velunta::session {

const records::record_shape<UserData>& user_data_shape() {
  static const records::record_shape<UserData> shape{
      "UserData",
      {records::text_field("id", &UserData::id), records::text_field("name", &UserData::name),
       records::text_field("email", &UserData::email)}};
  return shape;
}

const records::record_shape<AuthData>& auth_data_shape() {
  // The user field keeps a reference to the nested shape, which holds because user_data_shape()
  // returns a static. Field order matters too: it is the order of the array form,
  // ["t","r",["i","n","e"]].
  static const records::record_shape<AuthData> shape{
      "AuthData",
      {records::text_field("token", &AuthData::token),
       records::text_field("refresh_token", &AuthData::refresh_token),
       records::record_field("user", &AuthData::user, user_data_shape())}};
  return shape;
}

const records::record_shape<RefreshResponse>& refresh_response_shape() {
  static const records::record_shape<RefreshResponse> shape{
      "RefreshResponse", {records::text_field("access_token", &RefreshResponse::access_token)}};
  return shape;
}

fw::result<AuthData> parse_auth_data(std::string_view text) {
  return records::read_record_text(auth_data_shape(), text);
}

fw::result<RefreshResponse> parse_refresh_response(std::string_view bytes) {
  return records::read_record_text(refresh_response_shape(), bytes);
}

fw::result<UserData> user_data_from_value(const nlohmann::json& value) {
  return records::read_record_value(user_data_shape(), value);
}

// Appends after whatever the buffer already holds. The literals put no quotes around values, so
// append_json_string has to supply them.
void write_auth_data_json(const AuthData& data, std::string& buffer) {
  buffer += "{\"token\":";
  records::append_json_string(buffer, data.token);
  buffer += ",\"refresh_token\":";
  records::append_json_string(buffer, data.refresh_token);
  buffer += ",\"user\":{\"id\":";
  records::append_json_string(buffer, data.user.id);
  buffer += ",\"name\":";
  records::append_json_string(buffer, data.user.name);
  buffer += ",\"email\":";
  records::append_json_string(buffer, data.user.email);
  buffer += "}}";
}

// Taken by value so that the strings can be moved out without touching a caller's own record.
nlohmann::json auth_data_reply(std::optional<AuthData> data) {
  if (!data) return nullptr;
  nlohmann::json user = nlohmann::json::object();
  user["id"] = std::move(data->user.id);
  user["name"] = std::move(data->user.name);
  user["email"] = std::move(data->user.email);
  nlohmann::json record = nlohmann::json::object();
  record["token"] = std::move(data->token);
  record["refresh_token"] = std::move(data->refresh_token);
  record["user"] = std::move(user);
  return record;
}

}  // namespace velunta::session
