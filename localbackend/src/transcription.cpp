/*
 * Registers the upload route and answers a voice note with the text found for the hash of its
 * bytes, once the form, size and emptiness checks have passed.
 */
#include "transcription.h"

#include "crypto.h"
#include "routes.h"

namespace localbackend {
namespace {

reply transcribe(user_request& r) {
  if (!r.http.is_multipart_form_data()) {
    return fail(400, "Envie o áudio como multipart/form-data no campo \"audio\".");
  }
  if (!request_text_is_utf8(r.http)) return fail(400, texts::not_utf8);
  if (!r.http.has_file("audio")) return fail(400, "Envie o áudio no campo \"audio\".");
  const httplib::MultipartFormData audio = r.http.get_file_value("audio");
  // Test mode records the upload before the size checks, so oversized and empty notes are recorded
  // too.
  if (r.state.settings().test_mode) {
    r.state.transcripts().record({audio.filename, audio.content_type, audio.content.size()});
  }
  // Exactly 10485760 bytes still passes.
  if (audio.content.size() > max_audio_bytes) {
    return fail(413, "O áudio é grande demais (máximo de 10 MB).");
  }
  if (audio.content.empty()) return fail(400, "O áudio enviado está vazio.");
  // The key covers the content alone, so a renamed file finds the same text.
  if (auto text = r.state.transcripts().find(sha256_hex(audio.content))) {
    return ok(json{{"text", *text}});
  }
  return fail(503, "A transcrição de áudio não está disponível neste servidor.");
}

}  // namespace

void add_transcription_routes(httplib::Server& server, backend_state& state) {
  server.Post("/agent/conversations/transcribe", user_route(state, transcribe));
}

}  // namespace localbackend
