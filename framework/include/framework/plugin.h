#pragma once
// Plugins: framework operations of one module ("updater", "process", "notification").

#include <string>

#include "framework/app_handle.h"
#include "framework/invocation.h"

namespace fw {

class plugin {
 public:
  virtual ~plugin() = default;
  virtual std::string module() const = 0;
  // Called once when the application is built, before any window exists.
  virtual void initialize(const app_handle& app) { (void)app; }
  // A permitted operation of this module ("updater.check"): answer through call.reply (on any
  // thread). False = no such operation (rejected as not found).
  virtual bool handle(invocation& call) = 0;
  // The GTK backend hands its one WebKitWebContext* here before creating windows.
  virtual void configure_web_context(void* webkit_web_context) { (void)webkit_web_context; }
};

}  // namespace fw
