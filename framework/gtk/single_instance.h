#pragma once
// One running program per user profile. The program that runs holds a lock file in its data
// folder for as long as it lives, and the application identifier on the session bus (the
// desktop's usual application identity) until it starts to end. A start that finds the lock held
// asks the identifier's owner to show itself and ends; when no one answers there (no bus, or the
// program is ending), it waits a few seconds for the lock, which an ending program lets go when
// it is gone.

#include <gio/gio.h>

#include <functional>
#include <memory>
#include <string>

#include "framework/result.h"
#include "gobject_ptr.h"

namespace fw {

class single_instance {
 public:
  ~single_instance();
  single_instance(const single_instance&) = delete;
  single_instance& operator=(const single_instance&) = delete;

  // Takes the profile for this process, or hands over to the program that runs on it: then the
  // answer is empty and this process should end. `activated` runs on the default main context
  // each time a later start hands over. Fails when the profile stays taken.
  static result<std::unique_ptr<single_instance>> claim(const std::string& identifier,
                                                        const std::string& data_dir,
                                                        std::function<void()> activated);

  // The program is ending: the identifier goes at once, so that a new start runs instead of
  // handing over to a program without windows; the lock stays until the process is gone, so
  // that the new start waits for that. Asked again, it does nothing.
  void release_identity();

 private:
  single_instance(int lock, std::function<void()> activated);
  void take_identity(gobject_ptr<GApplication> application);

  int lock_;
  std::unique_ptr<std::function<void()>> activated_;
  gobject_ptr<GApplication> application_;
};

}  // namespace fw
