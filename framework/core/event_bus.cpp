/*
 * Keeps page listeners in a map keyed by an id that grows with each registration, so targets come
 * out in registration order. Forgetting a window drops its entries, and later events no longer
 * name them.
 */
#include "event_bus.h"

#include <iterator>

namespace fw {

std::uint64_t event_bus::listen(const std::string& window, const std::string& event) {
  const auto id = next_++;
  listeners_.emplace(id, entry{window, event});
  return id;
}

// An unknown id, or one that belongs to another window, is ignored without a report.
void event_bus::unlisten(const std::string& window, std::uint64_t listener) {
  const auto found = listeners_.find(listener);
  if (found != listeners_.end() && found->second.window == window) listeners_.erase(found);
}

void event_bus::forget_window(const std::string& window) {
  std::erase_if(listeners_, [&](const auto& item) { return item.second.window == window; });
}

std::vector<event_target> event_bus::targets(const std::string& event) const {
  std::vector<event_target> found;
  for (const auto& [id, item] : listeners_) {
    if (item.event == event) found.push_back({item.window, id});
  }
  return found;
}

}  // namespace fw
