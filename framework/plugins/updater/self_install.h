#pragma once
// Installing a verified package: the package is the new executable. It is written beside the
// one it replaces, flushed to disk, made executable and renamed over it in one step, so the
// program on disk is always either the old or the new one, never a partial file.

#include <cstdint>
#include <span>
#include <string>

#include "framework/result.h"

namespace fw {

fw::status replace_executable(const std::string& target, std::span<const std::uint8_t> package);

}  // namespace fw
