/*
 * Connects the window system with the code that answers its pages. Page messages and window events
 * come in through the on_ methods; a message is read, checked for trust, then sent to the command
 * handler or, after the permission check, to a plugin or a built-in operation. Answers return
 * through a reply channel whose sink moves them to the UI thread. The window labels and listeners
 * are guarded by windows_mutex_, which is released before listeners are called.
 */
#include "application.h"

#include "page_message.h"

namespace fw {

application::application(framework_builder::parts parts, app_context context)
    : context_(std::move(context)),
      handler_(std::move(parts.handler)),
      plugins_(std::move(parts.plugins)),
      setup_(std::move(parts.setup)),
      backend_(std::move(parts.chosen)),
      states_(std::move(parts.states)) {}

// Null when nothing is registered under the type; the caller must cast the pointer back to that
// same type.
std::shared_ptr<void> application::state(std::type_index type) const {
  const auto found = states_.find(type);
  return found == states_.end() ? nullptr : found->second;
}

// shared_from_this works only once a shared_ptr owns the object, as assemble_application arranges,
// so plugins are initialised here and not in the constructor. The local pointer keeps the
// application alive until the backend returns.
status application::run() {
  const auto self = shared_from_this();
  for (const auto& added : plugins_) added->initialize(self);
  return backend_->run(*this);
}

// Creates the windows in configured order and then runs the setup hook, which can therefore find
// them by label. The first failure stops the sequence and leaves the windows already made in
// place.
status application::first_turn() {
  for (const auto& settings : context_.windows) {
    if (!settings.create) continue;
    if (has_window(settings.label)) {
      return error{"two windows are labelled `" + settings.label + "`"};
    }
    if (auto created = backend_->create_window(settings); !created) {
      return error{"failed to create the window `" + settings.label +
                   "`: " + created.failure().text};
    }
    // Recorded only after creation succeeds, so has_window still says false for this label while
    // the backend is making the window.
    std::lock_guard lock(windows_mutex_);
    windows_.insert(settings.label);
  }
  if (setup_) {
    if (auto done = setup_(shared_from_this()); !done) {
      return error{"the setup hook failed: " + done.failure().text};
    }
  }
  return {};
}

// Lets a reply be given on whichever thread finishes the work. The weak pointer keeps a pending
// reply from holding the application alive; once the application is gone, the answer is dropped.
reply_channel::sink application::posting_sink(reply_channel::sink deliver) {
  // A reply channel calls its sink once, so the sink can hand its target on instead of copying.
  return [weak = weak_from_this(),
          deliver = std::move(deliver)](result<nlohmann::json> outcome) mutable {
    const auto app = weak.lock();
    if (!app) return;
    app->run_on_ui([deliver = std::move(deliver), outcome = std::move(outcome)]() mutable {
      deliver(std::move(outcome));
    });
  };
}

// On the UI thread the work is finished before this returns; from another thread it is only
// posted, and the result is what the backend's post reports.
bool application::run_on_ui(std::function<void()> work) {
  if (backend_->on_ui_thread()) {
    work();
    return true;
  }
  return backend_->post(std::move(work));
}

void application::on_page_message(const std::string& label, bool trusted, nlohmann::json message,
                                  reply_channel::sink deliver) {
  // Made before the message is read, so that even an unreadable message gets an answer.
  reply_channel reply(posting_sink(std::move(deliver)));
  auto read = read_page_message(std::move(message));
  if (!read) {
    reply.answer(read.failure());
    return;
  }
  if (!trusted) {
    reply.answer(error{untrusted_sender_text()});
    return;
  }
  page_call& call = read.value();
  reply.command_ = call.name;
  invocation received{call.name, std::move(call.args), label, shared_from_this(), std::move(reply)};
  if (call.kind == page_call_kind::command) {
    dispatch(std::move(received));
  } else {
    run_operation(std::move(received));
  }
}

void application::dispatch(invocation call) {
  // A handler that returns false must leave the call intact, because its name and reply are used
  // below. With no handler set, the command is answered as not found too.
  if (handler_ && handler_(std::move(call))) return;
  call.reply.answer(error{command_not_found_text(call.name)});
}

plugin* application::plugin_for(const std::string& module) const {
  for (const auto& candidate : plugins_) {
    if (candidate->module() == module) return candidate.get();
  }
  return nullptr;
}

void application::run_operation(invocation call) {
  // Splits at the first dot: "tray.set_icon" gives "tray", and a name without a dot is its own
  // module. An unknown module is answered before the permission check, so the page hears not
  // found, not refused.
  const auto dot = call.name.find('.');
  const std::string module = dot == std::string::npos ? call.name : call.name.substr(0, dot);
  const bool own = module == "event" || module == "window";
  plugin* owner = own ? nullptr : plugin_for(module);
  if (!own && owner == nullptr) {
    call.reply.answer(error{operation_not_found_text(call.name)});
    return;
  }
  // Every page is served from the asset origin by the time a call gets here.
  if (!permission_allows(context_.permissions, call.name, call.window, true)) {
    call.reply.answer(error{operation_refused_text(call.name, call.window)});
    return;
  }
  // A plugin that returns false must not have answered, since the answer is then given here.
  if (own) {
    run_core_operation(call);
  } else if (!owner->handle(call)) {
    call.reply.answer(error{operation_not_found_text(call.name)});
  }
}

void application::run_core_operation(invocation& call) {
  if (call.name == "event.listen") {
    auto event = framework_arg_string(call, "event");
    if (!event) return call.reply.answer(event.failure());
    // The page gets the listener's number, which it passes as "id" to event.unlisten.
    return call.reply.answer(nlohmann::json(events_.listen(call.window, event.value())));
  }
  if (call.name == "event.unlisten") {
    auto id = framework_arg_f64(call, "id");
    if (!id) return call.reply.answer(id.failure());
    // The number arrives as a double, and converting a negative one to an unsigned type is
    // undefined, so values below 1 are skipped; 2.7 would become 2. The page gets null either way.
    if (id.value() >= 1) events_.unlisten(call.window, static_cast<std::uint64_t>(id.value()));
    return call.reply.answer(nlohmann::json());
  }
  if (call.name == "event.emit") {
    auto event = framework_arg_string(call, "event");
    if (!event) return call.reply.answer(event.failure());
    // A missing payload is delivered as null.
    const auto payload = call.args.value("payload", nlohmann::json());
    for (const auto& target : events_.targets(event.value())) {
      backend_->deliver(target.window, {{"type", "event"},
                                        {"event", event.value()},
                                        {"listener", target.listener},
                                        {"payload", payload}});
    }
    return call.reply.answer(nlohmann::json());
  }
  if (call.name == "window.start_dragging") {
    backend_->start_dragging(call.window);
    return call.reply.answer(nlohmann::json());
  }
  if (call.name == "window.toggle_maximize") {
    backend_->toggle_maximize(call.window);
    return call.reply.answer(nlohmann::json());
  }
  if (call.name == "window.renew_page") {
    backend_->renew_page(call.window);
    return call.reply.answer(nlohmann::json());
  }
  call.reply.answer(error{operation_not_found_text(call.name)});
}

// The old page's event listeners went with it; the window's label and its native listeners stay.
void application::on_page_reset(const std::string& label) { events_.forget_window(label); }

void application::add_listener(const std::string& label, window_event_listener listener) {
  std::lock_guard lock(windows_mutex_);
  listeners_[label].push_back(std::move(listener));
}

bool application::has_window(const std::string& label) const {
  std::lock_guard lock(windows_mutex_);
  return windows_.contains(label);
}

bool application::on_close_requested(const std::string& label) {
  // Working on a copy lets a listener call add_listener or has_window without meeting a lock this
  // thread already holds. A listener added during the loop first hears the next event.
  std::vector<window_event_listener> listening;
  {
    std::lock_guard lock(windows_mutex_);
    if (const auto found = listeners_.find(label); found != listeners_.end()) {
      listening = found->second;
    }
  }
  window_event event{window_event_kind::close_requested};
  // The listeners share one event, so a later one sees what an earlier one set in it.
  for (auto& listener : listening) listener(event);
  return event.close_prevented;
}

void application::on_window_event(const std::string& label, window_event_kind kind) {
  std::vector<window_event_listener> listening;
  {
    std::lock_guard lock(windows_mutex_);
    if (const auto found = listeners_.find(label); found != listeners_.end()) {
      listening = found->second;
    }
  }
  window_event event{kind};
  for (auto& listener : listening) listener(event);
}

void application::on_window_destroyed(const std::string& label) {
  // Listeners hear of the destruction while has_window still says true; only then are the label
  // and its listeners dropped.
  on_window_event(label, window_event_kind::destroyed);
  {
    std::lock_guard lock(windows_mutex_);
    windows_.erase(label);
    listeners_.erase(label);
  }
  events_.forget_window(label);
}

result<std::shared_ptr<application>> assemble_application(framework_builder builder,
                                                          app_context context) {
  // The application uses its backend without checking for null, so a builder lacking one is turned
  // away here.
  if (!builder.impl || !builder.impl->chosen) {
    return error{"the application has no window system"};
  }
  return std::make_shared<application>(std::move(*builder.impl), std::move(context));
}

}  // namespace fw
