#pragma once
// The compiled-in configuration the framework consumes. config/ fills it (build_context);
// only the framework reads it.

#include <array>
#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "framework/permissions.h"

namespace fw {

enum class title_bar_style { visible, transparent, overlay };

struct window_settings {
  std::string label;
  std::string url;
  std::string title;
  double width = 800;
  double height = 600;
  std::optional<double> minWidth, minHeight, maxWidth, maxHeight, x, y;
  bool center = false;
  bool create = true;
  bool visible = true;
  bool focus = true;
  bool focusable = true;
  bool maximized = false;
  bool fullscreen = false;
  bool resizable = true;
  bool maximizable = true;
  bool minimizable = true;
  bool closable = true;
  bool decorations = true;
  bool transparent = false;
  bool shadow = true;
  bool alwaysOnTop = false;
  bool alwaysOnBottom = false;
  bool skipTaskbar = false;
  bool visibleOnAllWorkspaces = false;
  bool contentProtected = false;
  bool dragDropEnabled = true;
  fw::title_bar_style titleBarStyle = fw::title_bar_style::visible;
  bool hiddenTitle = false;
};

// One compiled-in file of the web interface: its path ("/index.html", "/assets/…") and its
// Brotli-compressed bytes.
struct embedded_asset {
  std::string_view path;
  std::span<const std::uint8_t> brotli;
};

struct embedded_assets {
  std::span<const embedded_asset> table;  // sorted by path, byte order
  // "'sha256-…'" of each script module: main first, lazily loaded second.
  std::vector<std::string> global_script_hashes;
  // HTML asset key -> the hashes of its inline scripts.
  std::map<std::string, std::vector<std::string>> page_script_hashes;
};

struct semantic_version {
  std::uint64_t major = 0, minor = 0, patch = 0;
  std::string pre_release;  // empty when none
};

struct package_info {
  std::string name;
  semantic_version version;
  std::string authors;
  std::string description;
  std::string package_name;
};

// 32 x 32, RGBA, rows top to bottom.
struct window_icon {
  static constexpr int size = 32;
  std::array<std::uint8_t, size * size * 4> rgba{};
};

struct app_context {
  std::string product_name;
  std::string version;
  std::string identifier;
  std::vector<window_settings> windows;
  std::string content_security_policy;
  std::string development_security_policy;
  std::string development_url;  // normalised serialisation of the parsed URL
  std::string frontend_dist;
  std::vector<std::string> bundle_icons;
  nlohmann::json plugin_settings;  // {"updater": {"endpoints": [...], "pubkey": "..."}}
  package_info package;
  permission_table permissions;
  window_icon default_window_icon;
  embedded_assets assets;
};

}  // namespace fw
