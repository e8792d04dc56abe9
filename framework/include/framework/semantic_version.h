#pragma once
// Semantic versions: strict parsing ("1.2.3", "1.2.3-rc.1", "1.2.3+build") and precedence.

#include <string_view>

#include "framework/app_context.h"
#include "framework/result.h"

namespace fw {

// Build metadata is accepted and dropped: it takes no part in precedence.
fw::result<semantic_version> parse_semantic_version(std::string_view text);

// Negative, zero or positive as `a` is older than, equal to or newer than `b`.
int compare_semantic_versions(const semantic_version& a, const semantic_version& b);

}  // namespace fw
