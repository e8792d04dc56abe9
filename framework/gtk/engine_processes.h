#pragma once
// The web engine's helper processes (its web and network processes), which this one starts.

namespace fw {

// True while one of them still runs; one that has ended but is not yet reaped does not count.
bool engine_process_running();

}  // namespace fw
