/*
 * Reads the updater settings, asks the feed for a newer release, and installs one. check fetches
 * and parses the feed and offers a release only if its version is above the running one;
 * download_and_install takes such a release through download, signature check, replacement, start
 * and exit, in that order. The package stays in memory until its signature has been verified, so a
 * refused package never reaches the program's folder. Failures come back as error texts, and each
 * step runs only if the one before it succeeded.
 */
#include "updater/update_service.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "framework/semantic_version.h"
#include "updater/https_download.h"
#include "updater/self_install.h"

namespace fw {
// The key is parsed here, so a malformed one is reported when the settings are read and not during
// an update. An empty endpoints array is valid and leaves the endpoint empty, which check takes as
// no feed.
fw::result<updater_settings> read_updater_settings(const nlohmann::json& section) {
  if (!section.is_object()) return fw::error{"the updater settings are missing"};
  const auto endpoints = section.find("endpoints");
  if (endpoints == section.end() || !endpoints->is_array() || endpoints->size() > 1 ||
      (endpoints->size() == 1 && !(*endpoints)[0].is_string())) {
    return fw::error{"the updater settings need one endpoint, or none for no update feed"};
  }
  const auto endpoint = endpoints->empty() ? std::string() : (*endpoints)[0].get<std::string>();
  if (!endpoints->empty() && !endpoint.starts_with("https://")) {
    return fw::error{"the updater endpoint is not an https address: " + endpoint};
  }
  const auto pubkey = section.find("pubkey");
  if (pubkey == section.end() || !pubkey->is_string()) {
    return fw::error{"the updater settings have no public key"};
  }
  auto key = minisign::parse_public_key_base64(pubkey->get<std::string>());
  if (!key) return fw::error{"the updater public key is invalid: " + key.failure().text};
  return updater_settings{endpoint, key.value()};
}

update_service::update_service(updater_settings settings, std::string current_version,
                               updater_options options)
    : settings_(std::move(settings)),
      current_version_(std::move(current_version)),
      options_(std::move(options)) {}

// An empty optional is a success that means no update; errors are kept for a version, transfer or
// feed that could not be used.
fw::result<std::optional<update_release>> update_service::check() const {
  // Without a feed there is nothing to ask, and nothing is ever offered.
  if (settings_.endpoint.empty()) return std::optional<update_release>{};
  // Parsed before the request, so an unreadable running version fails without any network traffic.
  auto running = parse_semantic_version(current_version_);
  if (!running) return fw::error{"the running version is " + running.failure().text};
  auto body = https_get(settings_.endpoint, {.ca_file = options_.ca_file,
                                             .accept = "application/json",
                                             .size_limit = update_feed_size_limit,
                                             .deadline = std::chrono::seconds(60),
                                             .user_agent = settings_.user_agent});
  if (!body) return body.failure();
  const std::string_view text(reinterpret_cast<const char*>(body.value().data()),
                              body.value().size());
  auto release = parse_update_feed(text);
  if (!release) return release.failure();
  // An equal or older version is no update: running 1.4.0, a feed with 1.4.0 or 1.3.9 offers
  // nothing and 1.5.0 is offered.
  if (compare_semantic_versions(release.value().parsed_version, running.value()) <= 0) {
    return std::optional<update_release>{};
  }
  return std::optional<update_release>{std::move(release).value()};
}

fw::status update_service::download_and_install(const update_release& release,
                                                const progress_sink& progress) const {
  // Resolved before anything changes on disk: after the rename the link names a deleted file.
  auto running = current_executable_path();
  if (!running) return running.failure();
  const std::filesystem::path running_path(running.value());
  const auto folder = options_.install_dir.empty() ? running_path.parent_path()
                                                   : std::filesystem::path(options_.install_dir);
  // The running file's name is kept even in another folder: /opt/app/tool with install_dir
  // /srv/bin gives /srv/bin/tool.
  const auto target = (folder / running_path.filename()).string();
  // The new executable is written into that folder: where that cannot be done (a system folder
  // that a package manager owns, a read-only mount), say so before anything is downloaded.
  // (Asked of "folder/." so that a file standing where the folder should be fails too.)
  if (::access((folder / ".").c_str(), W_OK) != 0) {
    return fw::error{"the update cannot be installed: the program's folder " + folder.string() +
                     " is not writable (" + std::strerror(errno) + ")"};
  }

  // Parsed before the download, so a malformed signature costs no transfer.
  auto signature = minisign::parse_signature_base64(release.signature);
  if (!signature)
    return fw::error{"the update's signature is invalid: " + signature.failure().text};

  http_observer observer;
  // Without a stated length the data object stays empty, so a receiver must cope with a missing
  // contentLength.
  observer.started = [&](std::optional<std::uint64_t> length) {
    nlohmann::json data = nlohmann::json::object();
    if (length) data["contentLength"] = *length;
    progress({{"event", "Started"}, {"data", data}});
  };
  // The size is that of this chunk alone; a receiver adds the chunks up to get the total.
  observer.chunk = [&](std::span<const std::uint8_t> chunk) {
    progress({{"event", "Progress"}, {"data", {{"chunkLength", chunk.size()}}}});
  };
  auto package = https_get(release.url,
                           {.ca_file = options_.ca_file,
                            .size_limit = update_package_size_limit,
                            .user_agent = settings_.user_agent},
                           observer);
  if (!package) return package.failure();
  // Tells only that the download is complete. The signature check and the installation follow, and
  // either can still fail.
  progress({{"event", "Finished"}, {"data", nlohmann::json::object()}});

  // Checks the very bytes that are written next, with the key from the settings and not one from
  // the feed.
  if (auto verified = minisign::verify(settings_.key, signature.value(), package.value());
      !verified) {
    return fw::error{"the update was refused: " + verified.failure().text};
  }
  if (auto installed = replace_executable(target, package.value()); !installed) {
    return fw::error{"the update could not be installed: " + installed.failure().text};
  }
  // The new executable is already in place here, so a failed start leaves it installed while this
  // process goes on running the old code.
  if (auto started = spawn_program(target); !started) {
    return fw::error{"the update was installed but could not be started: " +
                     started.failure().text};
  }
  // Runs only once the successor has started. The final return is reached only when a supplied
  // exit step returns.
  if (options_.exit) {
    options_.exit();
  } else {
    end_this_process();
  }
  return {};
}

// A release without a date or notes leaves out the date or body key instead of setting it to null.
nlohmann::json describe_update(const update_release& release, const std::string& current_version) {
  nlohmann::json update = {{"version", release.version}, {"currentVersion", current_version}};
  if (release.pub_date) update["date"] = *release.pub_date;
  if (release.notes) update["body"] = *release.notes;
  return update;
}

}  // namespace fw
