#pragma once
// Assembles the whole compiled-in configuration once, at start-up.

#include "framework/app_context.h"
#include "framework/result.h"

namespace velunta::config {

// In order: identity, windows, the two policies, build locations (and whether this is a
// development run), bundle icons, plugin settings, package information, permission table, window
// icon, `assets` unchanged, then the bridge's names.
// Fails only if a compiled-in value does not parse; the text names where it is configured.
fw::result<fw::app_context> build_context(fw::embedded_assets assets);

// The body of the configuration thread: build_context, reporting a failure on standard error
// before handing the result to the joining thread.
fw::result<fw::app_context> context_thread_main(fw::embedded_assets assets);

}  // namespace velunta::config
