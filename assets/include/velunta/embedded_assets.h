#pragma once
// The built web interface compiled into the program (generated from dist/ by the build).

#include "framework/app_context.h"

fw::embedded_assets velunta_embedded_assets();
