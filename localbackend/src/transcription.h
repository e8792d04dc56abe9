#pragma once
// Voice notes to text. No speech model runs here: a note is answered from the fixtures
// registered for tests (keyed by the audio's SHA-256, or one text for any audio), and otherwise
// refused with 503.

#include <httplib.h>

#include <cstddef>

#include "backend_state.h"

namespace localbackend {

constexpr size_t max_audio_bytes = 10 * 1024 * 1024;

void add_transcription_routes(httplib::Server& server, backend_state& state);

}  // namespace localbackend
