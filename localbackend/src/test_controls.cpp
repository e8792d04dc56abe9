/*
 * Mounts HTTP routes under /test that change or read the backend's state directly: consent
 * decisions, forced reauthorization, token lifetime and canned transcripts. Each handler that
 * takes input follows the same path: read the body as an object with a fixed set of field names,
 * read the typed fields, answer a bad request at the first failure, and only then touch the state.
 * Transcripts registered here are keyed by the SHA-256 of the audio.
 */
#include "test_controls.h"

#include <algorithm>
#include <cctype>

#include "crypto.h"
#include "google.h"
#include "routes.h"

namespace localbackend {
namespace {

reply decide(backend_state& state, const httplib::Request& req) {
  auto body = read_object(req, {"state", "decision", "name", "email"});
  if (!body.object) return body.failure;
  auto consent_state = read_text(*body.object, "state", nullable::no);
  auto decision = read_text(*body.object, "decision", nullable::no);
  auto name = read_text(*body.object, "name", nullable::no);
  auto email = read_text(*body.object, "email", nullable::no);
  // A failed read must be ruled out for all four before any value is used; a field that is merely
  // absent gets through here and is dealt with below.
  for (const auto* check : {&consent_state, &decision, &name, &email}) {
    if (!*check) return bad_request(check->failure());
  }
  if (!consent_state.value().value) return bad_request(missing_field("state"));
  // Leaving out "decision" approves; any text other than the two choices is refused rather than
  // taken as a denial.
  const std::string choice = decision.value().value.value_or("approve");
  if (choice != "approve" && choice != "deny") {
    return fail(400, "O campo \"decision\" deve ser \"approve\" ou \"deny\".");
  }
  return decide_consent(state, *consent_state.value().value, choice == "approve",
                        {name.value().value.value_or("Usuário Google"),
                         email.value().value.value_or("usuario.google@example.com")});
}

reply set_token_lifetime(backend_state& state, const httplib::Request& req) {
  auto body = read_object(req, {"seconds"});
  if (!body.object) return body.failure;
  auto seconds = read_integer(*body.object, "seconds", nullable::no);
  if (!seconds) return bad_request(seconds.failure());
  if (!seconds.value().value) return bad_request(missing_field("seconds"));
  // Both ends are allowed: 1 and 31536000 seconds pass.
  if (*seconds.value().value < 1 || *seconds.value().value > 365 * 24 * 3600) {
    return fail(400, "O tempo de vida deve ficar entre 1 segundo e 1 ano.");
  }
  // The state takes milliseconds, so 90 seconds is passed as 90000. The check above also bounds
  // the product, at 31536000000 for a full year, which is beyond 32 bits.
  state.set_access_token_lifetime(*seconds.value().value * 1000);
  return no_content();
}

reply register_transcript(backend_state& state, const httplib::Request& req) {
  auto body = read_object(req, {"sha256", "audioBase64", "text"});
  if (!body.object) return body.failure;
  auto digest = read_text(*body.object, "sha256", nullable::no);
  auto audio = read_text(*body.object, "audioBase64", nullable::no);
  auto text = read_text(*body.object, "text", nullable::no);
  for (const auto* check : {&digest, &audio, &text}) {
    if (!*check) return bad_request(check->failure());
  }
  if (!text.value().value) return bad_request(missing_field("text"));
  std::string key;
  // Audio wins when both fields are given: the digest is then ignored, not compared with the
  // audio's own hash.
  if (audio.value().value) {
    const auto bytes = base64_decode(*audio.value().value);
    if (!bytes) return fail(400, "O campo \"audioBase64\" não está em Base64.");
    // Hashes the decoded bytes, not the Base64 text, so the key depends only on the audio itself.
    key = sha256_hex(*bytes);
  } else if (digest.value().value) {
    key = *digest.value().value;
    // Lowercased before the check, so digests that differ only in letter case register under one
    // key. The unsigned char parameter matters because tolower is undefined for negative values.
    std::transform(key.begin(), key.end(), key.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    const bool hex = key.size() == 64 && std::all_of(key.begin(), key.end(), [](char c) {
                       return std::isxdigit(static_cast<unsigned char>(c)) != 0;
                     });
    if (!hex) return fail(400, "O campo \"sha256\" deve ter 64 dígitos hexadecimais.");
  } else {
    return fail(400, "Informe \"sha256\" ou \"audioBase64\".");
  }
  state.transcripts().add(key, *text.value().value);
  // Echoes the key, which is how a caller that sent audio learns its digest.
  return created(json{{"sha256", key}});
}

reply set_any_audio_transcript(backend_state& state, const httplib::Request& req) {
  auto body = read_object(req, {"text"});
  if (!body.object) return body.failure;
  // Here null and absent mean different things: null is passed on as an empty optional, while a
  // missing field is an error. That is why the test below looks at present and not at the value.
  auto text = read_text(*body.object, "text", nullable::yes);
  if (!text) return bad_request(text.failure());
  if (!text.value().present) return bad_request(missing_field("text"));
  state.transcripts().set_any_audio(text.value().value);
  return no_content();
}

reply list_uploads(backend_state& state, const httplib::Request&) {
  json uploads = json::array();
  for (const auto& upload : state.transcripts().uploads()) {
    uploads.push_back({{"name", upload.name}, {"type", upload.type}, {"size", upload.size}});
  }
  return ok(uploads);
}

reply force_reauth(backend_state& state, const httplib::Request& req) {
  auto body = read_object(req, {"email", "required"});
  if (!body.object) return body.failure;
  auto email = read_text(*body.object, "email", nullable::no);
  if (!email) return bad_request(email.failure());
  if (!email.value().value) return bad_request(missing_field("email"));
  auto required = read_bool(*body.object, "required");
  if (!required) return bad_request(required.failure());
  // Leaving out "required" counts as true, so a body with just the e-mail turns the requirement
  // on.
  return set_google_reauth(state, *email.value().value, required.value().value.value_or(true));
}

}  // namespace

void add_test_controls(httplib::Server& server, backend_state& state) {
  // Adapts a handler taking state and request to the single-argument form the server calls. The
  // state is captured by reference and must outlive the server's routes; the function is copied,
  // since the parameter ends with this call.
  const auto route = [&](auto function) {
    return public_route(
        state, [&state, function](const httplib::Request& req) { return function(state, req); });
  };
  server.Post("/test/google/consent", route(decide));
  server.Post("/test/google/reauth", route(force_reauth));
  server.Post("/test/access-token-lifetime", route(set_token_lifetime));
  server.Post("/test/transcripts", route(register_transcript));
  server.Post("/test/transcripts/any", route(set_any_audio_transcript));
  server.Get("/test/transcripts/uploads", route(list_uploads));
}

}  // namespace localbackend
