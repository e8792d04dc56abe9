#pragma once
// The compiled-in configuration the framework consumes. config/ fills it (build_context);
// only the framework reads it. Everything the framework names to the window system and to the
// pages (identifier, scheme, bridge names) comes from here: the framework names nothing of the
// program. Some settings are carried whole but not read by this framework; each says so.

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

// The GTK backend reads every field but those marked "not read", which keep the values the
// configuration gives them and change nothing here.
struct window_settings {
  std::string label;
  std::string url;  // relative to the page origin; "index.html" is its root
  std::string title;
  double width = 800;
  double height = 600;
  std::optional<double> minWidth, minHeight, maxWidth, maxHeight;
  std::optional<double> x, y;  // read only when both are set
  bool center = false;
  bool create = true;
  bool visible = true;
  bool focus = true;
  bool focusable = true;
  bool maximized = false;
  bool fullscreen = false;
  bool resizable = true;
  bool maximizable = true;  // not read
  bool minimizable = true;  // not read
  bool closable = true;
  bool decorations = true;
  bool transparent = false;
  bool shadow = true;  // not read: the window manager decides
  bool alwaysOnTop = false;
  bool alwaysOnBottom = false;
  bool skipTaskbar = false;
  bool visibleOnAllWorkspaces = false;
  bool contentProtected = false;  // not read: nothing hides a window from screen capture here
  // Not read: there is no native drop handling, so in every window drag-and-drop events reach
  // the page whatever the value.
  bool dragDropEnabled = true;
  fw::title_bar_style titleBarStyle = fw::title_bar_style::visible;  // not read (macOS only)
  bool hiddenTitle = false;                                          // not read (macOS only)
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

// How the framework and the program's pages know each other. The names are the program's, so
// that its pages, and the peers that check where a request comes from, can name them.
struct page_bridge {
  // The asset origin is "<asset_scheme>://localhost".
  std::string asset_scheme;
  // The script message handler the pages post their calls to
  // (window.webkit.messageHandlers.<name>).
  std::string message_handler;
  // window.<name>: the API the bridge defines in every page of the origin.
  std::string page_api;
  // window.<name>(text): how events and channel messages reach the page.
  std::string page_receiver;
  // The element attribute that marks a drag region ("", "true" or "false").
  std::string drag_region_attribute;
};

struct app_context {
  std::string product_name;  // the application's name on the desktop
  std::string version;       // the running version the updater compares with the feed
  std::string identifier;    // window class, single-instance name, data and cache folders
  std::vector<window_settings> windows;
  std::string content_security_policy;
  std::string development_security_policy;  // read in a development run only
  std::string development_url;  // normalised serialisation of the parsed URL; development run only
  // A development run: the windows load their pages from development_url, and the asset origin
  // sends the development policy as written.
  bool development_run = false;
  std::string frontend_dist;              // not read: the build embeds its files as `assets`
  std::vector<std::string> bundle_icons;  // not read: the packaging step takes the icons
  nlohmann::json plugin_settings;         // {"updater": {"endpoints": [...], "pubkey": "..."}}
  package_info package;                   // not read: the build makes the package's metadata
  permission_table permissions;
  window_icon default_window_icon;
  embedded_assets assets;
  fw::page_bridge bridge;
};

}  // namespace fw
