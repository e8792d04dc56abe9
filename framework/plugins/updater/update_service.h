#pragma once
// The update check, download, verification and installation, without the framework around it.

#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "framework/result.h"
#include "process/relaunch.h"
#include "updater/minisign.h"
#include "updater/update_feed.h"

namespace fw {

// The most read of the update feed: a version, a date, release notes and a package address and
// signature per platform come to a few KB; 1 MiB leaves the notes ample room.
inline constexpr std::uint64_t update_feed_size_limit = std::uint64_t{1} << 20;
// The most read of a package, which is held in memory until it is verified: the program is one
// executable with its interface compiled in, a few MB; 64 MiB leaves it ample room to grow.
inline constexpr std::uint64_t update_package_size_limit = std::uint64_t{64} << 20;

// The `updater` section of the plugin settings, read and checked.
struct updater_settings {
  std::string endpoint;  // empty: no update feed
  minisign::public_key key;
  std::string user_agent = {};  // sent with every request; the plugin names it after the program
};
fw::result<updater_settings> read_updater_settings(const nlohmann::json& section);

// What the builder may change; start-up sets none of them.
struct updater_options {
  std::string ca_file;      // empty: the system CA store
  std::string install_dir;  // empty: the running executable's folder
  exit_step exit;           // empty: end_this_process
};

// {event: "Started" | "Progress" | "Finished", data: {...}} for the page's progress channel.
using progress_sink = std::function<void(const nlohmann::json& message)>;

class update_service {
 public:
  update_service(updater_settings settings, std::string current_version, updater_options options);

  // The release the feed offers when it is newer than the running version; nothing otherwise.
  fw::result<std::optional<update_release>> check() const;

  // Downloads the package, reporting progress, and installs it only when its signature verifies
  // with the trusted key; then starts the new executable and ends this process.
  fw::status download_and_install(const update_release& release,
                                  const progress_sink& progress) const;

  const std::string& current_version() const { return current_version_; }

 private:
  updater_settings settings_;
  std::string current_version_;
  updater_options options_;
};

// The page's view of an offered release: {version, currentVersion, date?, body?}.
nlohmann::json describe_update(const update_release& release, const std::string& current_version);

}  // namespace fw
