#pragma once
// The system's URL-opening service: hands a URL to the program registered for its scheme
// (the default browser or mail program). The URL travels as one argument; no command
// interpreter is involved.

#include <functional>
#include <string>

#include "framework/result.h"

namespace velunta::links {

// Failure carries the service's own error text.
fw::status system_open_url(const std::string& url);

// Tests put a recorder in place of the desktop's handler; an empty function restores it.
using url_opener = std::function<fw::status(const std::string& url)>;
void replace_system_open_url(url_opener opener);

}  // namespace velunta::links
