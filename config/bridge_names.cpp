#include "bridge_names.h"

namespace velunta::config {

fw::page_bridge bridge_names() {
  fw::page_bridge names;
  names.asset_scheme = "velunta";
  names.message_handler = "velunta";
  names.page_api = "__velunta";
  names.page_receiver = "__veluntaReceive";
  names.drag_region_attribute = "data-velunta-drag-region";
  return names;
}

}  // namespace velunta::config
