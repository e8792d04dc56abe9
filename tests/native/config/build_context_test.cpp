/*
 * Checks the application context that build_context puts together from the configuration and a set
 * of embedded assets. Most tests get it through built(), which unwraps the result and passes an
 * empty asset set by default, so the values they compare come from the configuration alone. One
 * test hands in its own asset table to see that it comes back untouched, and another takes the
 * context_thread_main entry instead. The window records are compared field by field against a
 * table of expected rows.
 */
#include "config/build_context.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>

namespace {

using velunta::config::build_context;

// The failure text is read only when the build did not succeed, and the context is moved out of
// the result, so each test owns its own copy.
fw::app_context built(fw::embedded_assets assets = {}) {
  auto context = build_context(std::move(assets));
  EXPECT_TRUE(context.ok()) << (context.ok() ? "" : context.failure().text);
  return std::move(context).value();
}

TEST(BuildContext, CarriesTheIdentity) {
  const auto context = built();
  EXPECT_EQ(context.product_name, "Velunta");
  EXPECT_EQ(context.version, "0.1.18");
  // The sign-in file's folder in the user's data folder is named after it.
  EXPECT_EQ(context.identifier, "com.mirabex.dev");
}

TEST(BuildContext, RunningVersionIsThePackagedOne) {
  const auto context = built();
  // This ties the context to the project's version macro. The parts below are literals, 0.1.18
  // being split into 0, 1 and 18, so a version change has to update them as well.
  EXPECT_EQ(context.version, VELUNTA_PROJECT_VERSION);
  EXPECT_EQ(context.package.name, "Velunta");
  EXPECT_EQ(context.package.version.major, 0u);
  EXPECT_EQ(context.package.version.minor, 1u);
  EXPECT_EQ(context.package.version.patch, 18u);
  EXPECT_EQ(context.package.version.pre_release, "");
  EXPECT_EQ(context.package.authors, "you");
  EXPECT_EQ(context.package.package_name, "app");
}

TEST(BuildContext, BuildLocationsAndBundleIcons) {
  const auto context = built();
  EXPECT_EQ(context.development_url, "http://localhost:5173/");
  EXPECT_EQ(context.frontend_dist, "../dist");
  EXPECT_EQ(
      context.bundle_icons,
      (std::vector<std::string>{"icons/32x32.png", "icons/128x128.png", "icons/128x128@2x.png",
                                "icons/icon.icns", "icons/icon.ico", "icons/icon.png"}));
}

TEST(BuildContext, PolicyTextKeepsSelfAloneInScriptSrc) {
  const auto context = built();
  // The semicolon is part of the searched text, so one more source after 'self' would make this
  // fail.
  EXPECT_NE(context.content_security_policy.find("script-src 'self'; "), std::string::npos)
      << context.content_security_policy;
  // No hash source may stand in the policy text itself. Script hashes are kept apart from it, in
  // the global and page lists of the assets.
  EXPECT_EQ(context.content_security_policy.find("sha256-"), std::string::npos);
  // Inline scripts are expected in the development policy, while the policy checked above must do
  // without them.
  EXPECT_NE(context.development_security_policy.find("script-src 'self' 'unsafe-inline'; "),
            std::string::npos);
}

TEST(BuildContext, PluginSettingsHoldTheUpdaterSectionOnly) {
  const auto context = built();
  ASSERT_TRUE(context.plugin_settings.is_object());
  EXPECT_EQ(context.plugin_settings.size(), 1u);
  EXPECT_TRUE(context.plugin_settings.contains("updater"));
}

TEST(BuildContext, PermissionTableKeysBothWindows) {
  const auto context = built();
  const auto& grants = context.permissions.operations.at("event.emit");
  // The size is asserted first because both grants are indexed below. Their order is left open, so
  // each window label may match either one.
  ASSERT_EQ(grants.size(), 2u);
  EXPECT_TRUE(grants[0].window.matches("main") || grants[1].window.matches("main"));
  EXPECT_TRUE(grants[0].window.matches("task-window") || grants[1].window.matches("task-window"));
}

TEST(BuildContext, KeepsTheEmbeddedAssetsUnchanged) {
  // The bytes and the table are static because the context refers to them without owning them, and
  // they have to outlive it.
  static constexpr std::array<std::uint8_t, 3> bytes{1, 2, 3};
  static const std::array<fw::embedded_asset, 1> table{{{"/index.html", bytes}}};
  fw::embedded_assets assets;
  assets.table = table;
  assets.global_script_hashes = {"'sha256-a'", "'sha256-b'"};
  // Indexing creates the key with an empty list. The entry must survive the build even though it
  // holds no hash.
  assets.page_script_hashes["/index.html"] = {};

  const auto context = built(assets);
  // The same address is expected, not just equal contents: the table is passed on as a view and
  // its entries are not copied.
  EXPECT_EQ(context.assets.table.data(), table.data());
  EXPECT_EQ(context.assets.table.size(), 1u);
  EXPECT_EQ(context.assets.global_script_hashes, assets.global_script_hashes);
  EXPECT_EQ(context.assets.page_script_hashes, assets.page_script_hashes);
}

TEST(BuildContext, ContextThreadMainGivesTheSameContext) {
  // The second entry point is sampled by identifier and window count, since the other tests cover
  // the fields in detail.
  const auto context = velunta::config::context_thread_main({});
  ASSERT_TRUE(context.ok());
  EXPECT_EQ(context.value().identifier, "com.mirabex.dev");
  EXPECT_EQ(context.value().windows.size(), 2u);
}

// The two window records, field by field as configured.
struct expected_window {
  const char* label;
  const char* url;
  const char* title;
  double width, height;
  // An empty optional means that no minimum is configured, which differs from a minimum of zero.
  std::optional<double> min_width, min_height;
  bool visible, maximized, resizable, maximizable, decorations, transparent, always_on_top,
      skip_taskbar, drag_drop;
  fw::title_bar_style title_bar;
  bool hidden_title;
};

TEST(BuildContext, WindowRecords) {
  // Rows are filled by position, so the nine flags must keep the order of the struct, from visible
  // to drag_drop. A field inserted in the middle would shift the values behind it, and
  // neighbouring flags would still compile.
  const expected_window expected[] = {
      {"main", "index.html", "Velunta", 800, 600, std::nullopt, std::nullopt, true, true, true,
       true, true, false, false, false, false, fw::title_bar_style::overlay, true},
      {"task-window", "/task-window", "Tarefa Ativa", 260, 400, 260.0, 120.0, false, false, false,
       false, false, true, true, true, true, fw::title_bar_style::visible, false},
  };
  // The list is taken by value because the context returned by built() is gone after this
  // statement.
  const auto windows = built().windows;
  ASSERT_EQ(windows.size(), 2u);
  for (std::size_t i = 0; i < 2; ++i) {
    const auto& w = windows[i];
    const auto& e = expected[i];
    SCOPED_TRACE(e.label);
    EXPECT_EQ(w.label, e.label);
    EXPECT_EQ(w.url, e.url);
    EXPECT_EQ(w.title, e.title);
    EXPECT_EQ(w.width, e.width);
    EXPECT_EQ(w.height, e.height);
    EXPECT_EQ(w.minWidth, e.min_width);
    EXPECT_EQ(w.minHeight, e.min_height);
    // Fields compared with a constant, here and below, must be the same for both windows and
    // therefore have no place in the expected rows.
    EXPECT_EQ(w.maxWidth, std::nullopt);
    EXPECT_EQ(w.maxHeight, std::nullopt);
    EXPECT_EQ(w.x, std::nullopt);
    EXPECT_EQ(w.y, std::nullopt);
    EXPECT_FALSE(w.center);
    EXPECT_TRUE(w.create);
    EXPECT_EQ(w.visible, e.visible);
    EXPECT_TRUE(w.focus);
    EXPECT_TRUE(w.focusable);
    EXPECT_EQ(w.maximized, e.maximized);
    EXPECT_FALSE(w.fullscreen);
    EXPECT_EQ(w.resizable, e.resizable);
    EXPECT_EQ(w.maximizable, e.maximizable);
    EXPECT_TRUE(w.minimizable);
    EXPECT_TRUE(w.closable);
    EXPECT_EQ(w.decorations, e.decorations);
    EXPECT_EQ(w.transparent, e.transparent);
    EXPECT_TRUE(w.shadow);
    EXPECT_EQ(w.alwaysOnTop, e.always_on_top);
    EXPECT_FALSE(w.alwaysOnBottom);
    EXPECT_EQ(w.skipTaskbar, e.skip_taskbar);
    EXPECT_FALSE(w.visibleOnAllWorkspaces);
    EXPECT_FALSE(w.contentProtected);
    EXPECT_EQ(w.dragDropEnabled, e.drag_drop);
    EXPECT_EQ(w.titleBarStyle, e.title_bar);
    EXPECT_EQ(w.hiddenTitle, e.hidden_title);
  }
}

}  // namespace
