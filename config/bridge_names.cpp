/*
 * Supplies fixed names that build_context puts into the application context; the page's script
 * must spell them identically.
 */
#include "bridge_names.h"

namespace velunta::config {

fw::page_bridge bridge_names() {
  return {
      .asset_scheme = "velunta",
      .message_handler = "velunta",
      .page_api = "__velunta",
      .page_receiver = "__veluntaReceive",
      .drag_region_attribute = "data-velunta-drag-region",
  };
}

}  // namespace velunta::config
