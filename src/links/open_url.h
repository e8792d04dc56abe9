#pragma once
// The link-opening command: only secure web links and e-mail links leave the program, and
// always in the parser's normalised form.

#include <string_view>

#include "framework/invocation.h"
#include "framework/result.h"

namespace velunta::links {

// Parses `url` as an absolute URL, allows the schemes "https" and "mailto", and hands the
// normalised serialisation to system_open_url.
fw::status open_link(std::string_view url);

// Command `open_url`, argument `url` (text); answers null.
void open_url(fw::invocation& call);

}  // namespace velunta::links
