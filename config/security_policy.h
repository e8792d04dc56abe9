#pragma once
// The content security policy of both windows: production and development texts.

#include <string>

namespace velunta::config {

std::string production_security_policy();
std::string development_security_policy();

}  // namespace velunta::config
