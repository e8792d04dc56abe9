#include "gtk_backend.h"

#include <gtk/gtk.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <deque>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine_processes.h"
#include "framework/app_handle.h"
#include "framework/compositing.h"
#include "gl_devices.h"
#include "gobject_ptr.h"
#include "page_bridge.h"
#include "single_instance.h"
#include "web_views.h"

namespace fw {
namespace {

struct native_window {
  GtkWindow* window = nullptr;
  // Holds the window's web view; while its page is renewed, the new view lies beneath the old.
  GtkOverlay* views = nullptr;
  std::unique_ptr<page_host> page = std::make_unique<page_host>();
  // The page being replaced by `page`, shown until that one has drawn.
  std::unique_ptr<page_host> outgoing;
  bool transparent = false;
  std::optional<logical_size> min_size, max_size;
  // A window the user may not resize is held at this size through its bounds. GTK's own
  // fixed-size windows take their size from the default size and ignore gtk_window_resize once
  // shown, so the program could not size them either.
  std::optional<logical_size> fixed_size;
  // The window's own page, and whether its load has begun.
  std::string address;
  bool loading = false;
  // When the page's engine process last ended on its own, within the last restart period.
  std::vector<gint64> process_endings;
  // The page's process ended too often: the window shows why instead, until it is shown again.
  bool given_up = false;
};

// An engine process that keeps ending as soon as it has started is not started again for
// ever: after this many endings within the period the window shows why.
constexpr std::size_t page_restart_limit = 3;
constexpr gint64 page_restart_period = 60 * G_USEC_PER_SEC;

constexpr const char* page_given_up_html =
    "<!doctype html><html lang=\"pt-BR\"><meta charset=\"utf-8\"><body style=\"margin:0;"
    "padding:24px;background:#fff;color:#222;font:15px/1.4 sans-serif\"><p><strong>Não foi "
    "possível mostrar esta janela.</strong></p><p>O processo que desenha a janela parou várias "
    "vezes seguidas. Feche o programa e abra-o de novo.</p></body></html>";

int pixels(double logical) { return static_cast<int>(std::lround(logical)); }

// The fixed size within the window's bounds; a bound of 0 leaves that dimension free.
logical_size within_bounds(logical_size size, const native_window& target) {
  if (target.min_size) {
    size.width = std::max(size.width, target.min_size->width);
    size.height = std::max(size.height, target.min_size->height);
  }
  if (target.max_size) {
    if (target.max_size->width > 0) size.width = std::min(size.width, target.max_size->width);
    if (target.max_size->height > 0) size.height = std::min(size.height, target.max_size->height);
  }
  return size;
}

void apply_size_limits(native_window& target) {
  std::optional<logical_size> min_size = target.min_size;
  std::optional<logical_size> max_size = target.max_size;
  if (target.fixed_size) min_size = max_size = within_bounds(*target.fixed_size, target);
  GdkGeometry limits{};
  int mask = 0;
  if (min_size) {
    limits.min_width = pixels(min_size->width);
    limits.min_height = pixels(min_size->height);
    mask |= GDK_HINT_MIN_SIZE;
  }
  if (max_size) {
    limits.max_width = pixels(max_size->width);
    limits.max_height = pixels(max_size->height);
    mask |= GDK_HINT_MAX_SIZE;
  }
  gtk_window_set_geometry_hints(target.window, nullptr, &limits, static_cast<GdkWindowHints>(mask));
}

std::optional<logical_size> size_of(std::optional<double> width, std::optional<double> height) {
  if (!width && !height) return std::nullopt;
  return logical_size{width.value_or(0), height.value_or(0)};
}

class gtk_backend final : public backend {
 public:
  ~gtk_backend() override {
    if (hidden_pages_source_ != 0) g_source_remove(hidden_pages_source_);
    if (ending_source_ != 0) g_source_remove(ending_source_);
    windows_.clear();
  }

  status run(application& app) override {
    app_ = &app;
    if (auto named = check_page_bridge(app.context().bridge); !named) return named;
    // One program per profile: a second start shows this one and ends before it opens anything.
    auto claimed = single_instance::claim(app.context().identifier,
                                          framework_app_data_dir(app.shared_from_this()),
                                          [this] { present_first_window(); });
    if (!claimed) return claimed.failure();
    if (!claimed.value()) return {};
    instance_ = std::move(claimed).value();
    ui_thread_ = std::this_thread::get_id();
    // Asked beside the display's opening: loading the EGL drivers takes a few tens of ms.
    compositing_probe_ =
        std::async(std::launch::async, [] { return choose_compositing(egl_device_extensions()); });
    // Keep-above and skip-taskbar mean nothing to Wayland compositors; prefer X11 (XWayland).
    gdk_set_allowed_backends("x11,*");
    // Every window's class (WM_CLASS on X11, the application id on Wayland) is the identifier,
    // whatever the executable is called: it names the desktop entry, so a launcher or dock ties
    // the windows to that entry. GTK takes the program's name from the first argument and the
    // class from its own --class option, which also reach the window it opens with the display.
    g_set_application_name(app.context().product_name.c_str());
    std::string program = app.context().identifier;
    std::string class_option = "--class=" + program;
    std::array<char*, 3> gtk_arguments{program.data(), class_option.data(), nullptr};
    int gtk_argument_count = 2;
    char** gtk_argument_list = gtk_arguments.data();
    if (!gtk_init_check(&gtk_argument_count, &gtk_argument_list))
      return error{"cannot open the display"};
    // Scrollbars that stay rather than overlay indicators. An indicator is shown again at every
    // pointer move and fades over many frames, so each frame of a drag repaints it; on a page
    // drawn without compositing its strip joins that frame's damage, and the engine then repaints
    // the whole box between the two scrollbars: every block of a crowded week, at every step.
    g_object_set(gtk_settings_get_default(), "gtk-overlay-scrolling", FALSE, nullptr);
    context_ = create_web_context(app.context());
    for (const auto& added : app.plugins()) added->configure_web_context(context_.get());
    set_default_icon(app.context().default_window_icon);

    {
      std::lock_guard lock(posted_mutex_);
      running_ = true;
    }
    g_idle_add(
        [](gpointer self) -> gboolean {
          auto& ui = *static_cast<gtk_backend*>(self);
          if (auto first = ui.app_->first_turn(); !first) {
            ui.failure_ = first.failure();
            gtk_main_quit();
          } else if (!ui.shown_page_loading_) {
            ui.release_hidden_pages();
          }
          return G_SOURCE_REMOVE;
        },
        this);
    gtk_main();
    stop_taking_work();
    if (failure_) return *failure_;
    return {};
  }

  // Work for the UI thread waits in a queue of the backend's own, not in GLib's: when the loop
  // ends, what is still queued is dropped here (so a window_is_visible waiting on it hears that
  // the loop is gone), whereas sources left in the default context would be neither run nor freed.
  bool post(std::function<void()> work) override {
    std::lock_guard lock(posted_mutex_);
    if (!running_) return false;
    posted_.push_back(std::move(work));
    if (posted_source_ == 0) {
      posted_source_ = g_idle_add(
          [](gpointer self) -> gboolean {
            static_cast<gtk_backend*>(self)->run_posted();
            return G_SOURCE_REMOVE;
          },
          this);
    }
    return true;
  }

  void run_posted() {
    std::deque<std::function<void()>> taken;
    {
      std::lock_guard lock(posted_mutex_);
      posted_source_ = 0;
      taken.swap(posted_);
    }
    for (auto& work : taken) work();
  }

  // Takes no more work and drops what is queued, outside the lock: dropping an unanswered reply
  // answers it, which posts again.
  void stop_taking_work() {
    std::deque<std::function<void()>> dropped;
    {
      std::lock_guard lock(posted_mutex_);
      running_ = false;
      if (posted_source_ != 0) g_source_remove(posted_source_);
      posted_source_ = 0;
      dropped.swap(posted_);
    }
  }

  bool on_ui_thread() const override { return std::this_thread::get_id() == ui_thread_.load(); }

  status create_window(const window_settings& settings) override {
    auto made = std::make_unique<native_window>();
    native_window& target = *made;
    target.page->app = app_;
    target.page->label = settings.label;
    target.page->page_origin = page_origin(app_->context());

    GtkWidget* widget = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    target.window = GTK_WINDOW(widget);
    target.transparent = settings.transparent;
    configure(target, settings);

    target.views = GTK_OVERLAY(gtk_overlay_new());
    gtk_container_add(GTK_CONTAINER(widget), GTK_WIDGET(target.views));
    gtk_widget_show(GTK_WIDGET(target.views));
    gtk_widget_show(GTK_WIDGET(add_web_view(target, *target.page)));

    g_signal_connect(widget, "delete-event", G_CALLBACK(on_delete), this);
    g_signal_connect(widget, "destroy", G_CALLBACK(on_destroy), this);
    g_signal_connect(widget, "focus-in-event", G_CALLBACK(on_focus_in), this);
    g_signal_connect(widget, "focus-out-event", G_CALLBACK(on_focus_out), this);
    windows_[settings.label] = std::move(made);

    target.address = window_address(app_->context(), settings);
    if (settings.visible) {
      if (!shown_page_loading_) {
        shown_page_loading_ = true;
        target.page->on_page_started = [this] { release_hidden_pages(); };
      }
      load_page(target);
      gtk_widget_show(widget);
    } else {
      // A hidden window still gets its native window, so it exists for the window system. Its
      // page waits for the shown window's page to start, so the two do not compete for the
      // first moments (see release_hidden_pages).
      gtk_widget_realize(widget);
    }
    return {};
  }

  void show(const std::string& label) override {
    if (auto* target = find(label)) {
      load_page(*target);
      gtk_widget_show(GTK_WIDGET(target->window));
    }
  }
  void hide(const std::string& label) override {
    if (auto* target = find(label)) gtk_widget_hide(GTK_WIDGET(target->window));
  }
  void focus(const std::string& label) override {
    if (auto* target = find(label)) {
      load_page(*target);
      gtk_window_present(target->window);
    }
  }
  void set_size(const std::string& label, logical_size size) override {
    if (auto* target = find(label)) {
      if (target->fixed_size) {
        target->fixed_size = size;
        apply_size_limits(*target);
      }
      gtk_window_resize(target->window, pixels(size.width), pixels(size.height));
    }
  }
  void set_min_size(const std::string& label, std::optional<logical_size> size) override {
    if (auto* target = find(label)) {
      target->min_size = size;
      apply_size_limits(*target);
    }
  }
  void set_max_size(const std::string& label, std::optional<logical_size> size) override {
    if (auto* target = find(label)) {
      target->max_size = size;
      apply_size_limits(*target);
    }
  }
  bool is_visible(const std::string& label) override {
    auto* target = find(label);
    return target != nullptr && gtk_widget_get_visible(GTK_WIDGET(target->window));
  }
  void start_dragging(const std::string& label) override {
    // A hidden window has nothing on screen to move.
    auto* target = find(label);
    if (target == nullptr || !gtk_widget_get_visible(GTK_WIDGET(target->window))) return;
    GdkDevice* pointer =
        gdk_seat_get_pointer(gdk_display_get_default_seat(gdk_display_get_default()));
    int x = 0, y = 0;
    gdk_device_get_position(pointer, nullptr, &x, &y);
    gtk_window_begin_move_drag(target->window, 1, x, y, GDK_CURRENT_TIME);
  }
  void toggle_maximize(const std::string& label) override {
    auto* target = find(label);
    if (target == nullptr || target->fixed_size) return;
    if (gtk_window_is_maximized(target->window)) {
      gtk_window_unmaximize(target->window);
    } else {
      gtk_window_maximize(target->window);
    }
  }
  void renew_page(const std::string& label) override {
    auto* target = find(label);
    if (target == nullptr || !target->loading || target->outgoing) return;
    auto incoming = std::make_unique<page_host>();
    incoming->app = app_;
    incoming->label = label;
    incoming->page_origin = target->page->page_origin;
    WebKitWebView* view = add_web_view(*target, *incoming);
    gtk_overlay_reorder_overlay(target->views, GTK_WIDGET(view), 0);
    // From here on the window's events and answers are the new page's; the old one is left
    // showing what it shows, out of reach of the pointer and the keys.
    target->outgoing = std::exchange(target->page, std::move(incoming));
    target->outgoing->superseded = true;
    gtk_widget_set_sensitive(GTK_WIDGET(target->outgoing->view), FALSE);
    // Shown once its page has started: a view shown before its engine process is up makes the
    // UI thread wait for that process (half a second at a time, here).
    target->page->on_page_started = [this, label] {
      if (auto* renewed = find(label)) {
        gtk_widget_show(GTK_WIDGET(renewed->page->view));
        after_next_frame(renewed->page->view, [this, label] { drop_outgoing_page(label); });
      }
    };
    webkit_web_view_load_uri(view, target->address.c_str());
  }
  void deliver(const std::string& label, const nlohmann::json& message) override {
    if (auto* target = find(label)) deliver_to_page(*target->page, message);
  }
  void destroy_all_windows() override {
    std::vector<GtkWidget*> widgets;
    for (const auto& [label, target] : windows_) widgets.push_back(GTK_WIDGET(target->window));
    for (GtkWidget* widget : widgets) gtk_widget_destroy(widget);
  }

 private:
  // The window the program opens with: what a later start shows.
  std::string first_window_label() const {
    for (const auto& settings : app_->context().windows) {
      if (settings.create && settings.visible) return settings.label;
    }
    return {};
  }

  // A later start handed over: the window the program opens with is shown and focused.
  void present_first_window() {
    const std::string label = first_window_label();
    if (find(label) != nullptr) focus(label);
  }

  native_window* find(const std::string& label) {
    const auto found = windows_.find(label);
    return found == windows_.end() ? nullptr : found->second.get();
  }

  // Loads the window's page the first time; a page whose engine process ended too often is
  // tried again once the window is asked for again.
  static void load_page(native_window& target) {
    if (std::exchange(target.given_up, false)) {
      target.process_endings.clear();
    } else if (std::exchange(target.loading, true)) {
      return;
    }
    webkit_web_view_load_uri(target.page->view, target.address.c_str());
  }

  // The page's engine process ended on its own: the page is loaded again in a new one, hidden
  // or shown, with what the backend and local storage hold; after too many endings in a row
  // the window says why instead.
  void page_process_ended(const std::string& label, std::string_view why) {
    auto* target = find(label);
    // What shows why was drawn by a process that ended too: nothing more is tried until the
    // window is asked for again.
    if (target == nullptr || target->given_up) return;
    const gint64 now = g_get_monotonic_time();
    std::erase_if(target->process_endings,
                  [now](gint64 ended) { return now - ended > page_restart_period; });
    target->process_endings.push_back(now);
    const std::string window =
        "the engine process of the window `" + label + "` ended (" + std::string(why) + ")";
    if (target->process_endings.size() > page_restart_limit) {
      std::fprintf(stderr, "%s %zu times within a minute; its page is not loaded again\n",
                   window.c_str(), target->process_endings.size());
      target->given_up = true;
      webkit_web_view_load_alternate_html(target->page->view, page_given_up_html,
                                          target->address.c_str(), nullptr);
      return;
    }
    std::fprintf(stderr, "%s; its page is loaded again\n", window.c_str());
    target->loading = true;
    webkit_web_view_load_uri(target->page->view, target->address.c_str());
  }

  WebKitWebView* add_web_view(native_window& target, page_host& host) {
    host.on_process_ended = [this, label = host.label](std::string_view why) {
      page_process_ended(label, why);
    };
    WebKitWebView* view =
        create_web_view(context_.get(), host, target.transparent, compositing_here());
    gtk_overlay_add_overlay(target.views, GTK_WIDGET(view));
    return view;
  }

  // The renewed page has drawn: the one it replaces goes, and its engine process with it.
  void drop_outgoing_page(const std::string& label) {
    auto* target = find(label);
    if (target == nullptr || !target->outgoing) return;
    destroy_web_view(*target->outgoing);
    target->outgoing.reset();
    gtk_widget_grab_focus(GTK_WIDGET(target->page->view));
  }

  // The hidden windows' pages load at the first idle moment after the shown window's page has
  // started (or at once when no window is shown, or when it goes away first). A hidden window
  // that is shown before then loads its page at that moment instead.
  void release_hidden_pages() {
    if (hidden_pages_released_) return;
    hidden_pages_released_ = true;
    hidden_pages_source_ = g_idle_add(
        [](gpointer self) -> gboolean {
          auto& ui = *static_cast<gtk_backend*>(self);
          ui.hidden_pages_source_ = 0;
          for (auto& [label, target] : ui.windows_) load_page(*target);
          return G_SOURCE_REMOVE;
        },
        this);
  }

  std::string label_of(GtkWidget* widget) const {
    for (const auto& [label, target] : windows_) {
      if (GTK_WIDGET(target->window) == widget) return label;
    }
    return {};
  }

  static void configure(native_window& target, const window_settings& settings) {
    GtkWindow* window = target.window;
    gtk_window_set_title(window, settings.title.c_str());
    gtk_window_set_default_size(window, pixels(settings.width), pixels(settings.height));
    target.min_size = size_of(settings.minWidth, settings.minHeight);
    target.max_size = size_of(settings.maxWidth, settings.maxHeight);
    if (!settings.resizable) target.fixed_size = logical_size{settings.width, settings.height};
    apply_size_limits(target);
    gtk_window_set_decorated(window, settings.decorations);
    gtk_window_set_deletable(window, settings.closable);
    gtk_window_set_keep_above(window, settings.alwaysOnTop);
    gtk_window_set_keep_below(window, settings.alwaysOnBottom);
    gtk_window_set_skip_taskbar_hint(window, settings.skipTaskbar);
    gtk_window_set_skip_pager_hint(window, settings.skipTaskbar);
    gtk_window_set_accept_focus(window, settings.focusable);
    gtk_window_set_focus_on_map(window, settings.focus && settings.focusable);
    if (settings.center) gtk_window_set_position(window, GTK_WIN_POS_CENTER);
    if (settings.x && settings.y) gtk_window_move(window, pixels(*settings.x), pixels(*settings.y));
    if (settings.maximized) gtk_window_maximize(window);
    if (settings.fullscreen) gtk_window_fullscreen(window);
    if (settings.visibleOnAllWorkspaces) gtk_window_stick(window);
    if (settings.transparent) {
      GtkWidget* widget = GTK_WIDGET(window);
      if (GdkVisual* visual = gdk_screen_get_rgba_visual(gtk_widget_get_screen(widget))) {
        gtk_widget_set_visual(widget, visual);
      }
      gtk_widget_set_app_paintable(widget, TRUE);
    }
  }

  static void set_default_icon(const window_icon& icon) {
    GBytes* pixels_bytes = g_bytes_new(icon.rgba.data(), icon.rgba.size());
    gobject_ptr<GdkPixbuf> picture(
        gdk_pixbuf_new_from_bytes(pixels_bytes, GDK_COLORSPACE_RGB, TRUE, 8, window_icon::size,
                                  window_icon::size, window_icon::size * 4));
    g_bytes_unref(pixels_bytes);  // the picture holds its own reference
    gtk_window_set_default_icon(picture.get());
  }

  static gboolean on_delete(GtkWidget* widget, GdkEvent*, gpointer self) {
    auto& ui = *static_cast<gtk_backend*>(self);
    const std::string label = ui.label_of(widget);
    return ui.app_->on_close_requested(label) ? TRUE : FALSE;
  }

  static void on_destroy(GtkWidget* widget, gpointer self) {
    auto& ui = *static_cast<gtk_backend*>(self);
    const std::string label = ui.label_of(widget);
    if (label.empty()) return;
    // Without that window a later start has nothing to be shown: it runs in its own right.
    if (label == ui.first_window_label()) ui.instance_->release_identity();
    ui.app_->on_window_destroyed(label);
    ui.windows_.erase(label);
    if (ui.windows_.empty()) {
      ui.end_loop();
    } else {
      ui.release_hidden_pages();
    }
  }

  // The web engine's network process writes the pages' local storage to disk a moment after a
  // change, and at once when the engine lets it go; a process that ended before then would lose
  // the last changes. So the engine is let go first (the last reference to its context), and
  // the loop ends once its helper processes have ended, or after a few seconds at most.
  void end_loop() {
    instance_->release_identity();
    context_.reset();
    ending_deadline_ = g_get_monotonic_time() + 5 * G_USEC_PER_SEC;
    ending_source_ = g_timeout_add(
        20,
        [](gpointer self) -> gboolean {
          auto& ui = *static_cast<gtk_backend*>(self);
          if (engine_process_running() && g_get_monotonic_time() < ui.ending_deadline_) {
            return G_SOURCE_CONTINUE;
          }
          ui.ending_source_ = 0;
          gtk_main_quit();
          return G_SOURCE_REMOVE;
        },
        this);
  }

  static gboolean on_focus_in(GtkWidget* widget, GdkEvent*, gpointer self) {
    auto& ui = *static_cast<gtk_backend*>(self);
    ui.app_->on_window_event(ui.label_of(widget), window_event_kind::focused);
    return FALSE;
  }

  static gboolean on_focus_out(GtkWidget* widget, GdkEvent*, gpointer self) {
    auto& ui = *static_cast<gtk_backend*>(self);
    ui.app_->on_window_event(ui.label_of(widget), window_event_kind::unfocused);
    return FALSE;
  }

  compositing compositing_here() {
    if (!compositing_) compositing_ = compositing_probe_.get();
    return *compositing_;
  }

  application* app_ = nullptr;
  std::unique_ptr<single_instance> instance_;
  std::future<compositing> compositing_probe_;
  std::optional<compositing> compositing_;
  std::atomic<std::thread::id> ui_thread_;
  std::mutex posted_mutex_;
  bool running_ = false;                      // guarded by posted_mutex_
  std::deque<std::function<void()>> posted_;  // guarded by posted_mutex_
  guint posted_source_ = 0;                   // guarded by posted_mutex_
  std::optional<error> failure_;
  bool shown_page_loading_ = false;
  bool hidden_pages_released_ = false;
  guint hidden_pages_source_ = 0;
  guint ending_source_ = 0;
  gint64 ending_deadline_ = 0;
  gobject_ptr<WebKitWebContext> context_;
  std::map<std::string, std::unique_ptr<native_window>> windows_;
};

}  // namespace

std::unique_ptr<backend> make_gtk_backend() { return std::make_unique<gtk_backend>(); }

}  // namespace fw
