/*
 * Runs the updater from feed to installed program against a local HTTPS server, with real minisign
 * signatures and a throwaway install folder. A typical test publishes a package and its feed,
 * obtains the release with check(), passes it to download_and_install() and then inspects the
 * folder, the recorded progress messages and the count of exit requests. Refusals must leave the
 * folder as it was. The last tests use the download function and the settings reader without the
 * fixture.
 */
#include "updater/update_service.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <set>
#include <thread>

#include "process/relaunch.h"
#include "test_support.h"
#include "updater/https_download.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using test_support::read_file;

// Returning a set makes comparisons independent of directory order, and an extra file such as a
// leftover staging file shows up as a difference.
std::set<std::string> listing(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename());
  return names;
}

// A program that exits at once, followed by binary bytes up to `size`.
std::string program_of_size(std::size_t size) {
  // The shell leaves at "exit 0" and so never reaches the binary bytes. These 17 bytes are kept
  // whole even when a smaller size is asked for.
  std::string bytes = "#!/bin/sh\nexit 0\n";
  // The fixed seed gives the same bytes on every run, so a failure can be repeated.
  std::mt19937 generator(7);
  while (bytes.size() < size) bytes += static_cast<char>(generator());
  return bytes;
}

bool wait_for(const fs::path& file) {
  // 500 tries 10 ms apart wait about five seconds at most. The started program runs in its own
  // process, so its file can appear after the install call has returned.
  for (int i = 0; i < 500; ++i) {
    if (fs::exists(file)) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

// Holds one server, one key pair and one install folder per test. Members are built in declaration
// order and destroyed in reverse: the folder must come first because the certificate and keys are
// written into it, and it is removed after the server has stopped.
class UpdateService : public ::testing::Test {
 protected:
  void SetUp() override {
    // An existing folder is not an error here, and write_file truncates, so SetUp() can be called
    // again within a test to put the old program back.
    fs::create_directory(install_dir);
    // What is installed now: a stand-in carrying the running executable's file name.
    test_support::write_file(installed, old_program);
    fs::permissions(installed, fs::perms(0755));
  }

  // Each call builds a new service, so the release from check() is the only thing handed on to the
  // service that installs it.
  fw::update_service service(const std::string& ca_file) {
    fw::updater_options options;
    options.ca_file = ca_file;
    options.install_dir = install_dir.string();
    // Counting replaces leaving the process, so the test survives a successful install and can
    // check that an exit was requested.
    options.exit = [this] { ++exits; };
    auto settings = fw::read_updater_settings(
        {{"endpoints", {server.url("/latest.json")}}, {"pubkey", keys.public_base64()}});
    EXPECT_TRUE(settings) << settings.failure().text;
    return fw::update_service(settings.value(), "0.1.18", options);
  }
  fw::update_service service() { return service(server.ca_file()); }

  // Publishes `package` at /package with `signature`, and a feed offering `version`.
  void publish(const std::string& version, const std::string& package,
               const std::string& signature) {
    // The package is served under a fixed path, so publishing again replaces both it and the feed.
    server.serve("/package", package, "application/octet-stream");
    // The Windows entry carries an unusable address and signature, so picking the wrong platform
    // cannot lead to a successful install.
    server.serve(
        "/latest.json",
        json({{"version", version},
              {"notes", "Melhorias"},
              {"pub_date", "2024-05-01T12:30:00Z"},
              {"platforms",
               {{"linux-x86_64", {{"url", server.url("/package")}, {"signature", signature}}},
                {"windows-x86_64", {{"url", "https://elsewhere.example/x"}, {"signature", "x"}}}}}})
            .dump(),
        "application/json");
  }

  fw::update_release offered() {
    // EXPECT is used because the fatal ASSERT macros of GoogleTest work only in functions
    // returning void.
    auto answer = service().check();
    EXPECT_TRUE(answer) << answer.failure().text;
    EXPECT_TRUE(answer.value().has_value());
    return *answer.value();
  }

  // The install folder is exactly as before and nothing was started.
  void expect_untouched() {
    EXPECT_EQ(listing(install_dir), std::set<std::string>{installed.filename()});
    EXPECT_EQ(read_file(installed), old_program);
    EXPECT_EQ(exits, 0);
  }

  test_support::temp_folder folder;
  test_support::https_server server{folder.path()};
  test_support::minisign_keys keys = test_support::make_minisign_keys(folder.path(), "release");
  fs::path install_dir = folder.path() / "install";
  // The name is taken from the running test executable because that is the file the updater
  // replaces inside install_dir. The initializer reads install_dir, so it must stay below it.
  fs::path installed = install_dir / fs::path(fw::current_executable_path().value()).filename();
  const std::string old_program = "#!/bin/sh\nexit 0\n";
  // The new program leaves a mark beside itself, so a test can see that it was started.
  const std::string new_program = "#!/bin/sh\necho started > \"$(dirname \"$0\")/started\"\n";
  int exits = 0;
  std::vector<json> progress;
  // Messages are appended and not cleared between calls, so a test that installs repeatedly and
  // inspects them has to empty progress itself.
  fw::progress_sink record = [this](const json& message) { progress.push_back(message); };
};

TEST_F(UpdateService, OffersOnlyANewerVersion) {
  const std::string signature = test_support::minisign_sign(keys, new_program);
  // None of these is newer than 0.1.18. A pre-release ranks below its own release, so 0.1.18-rc.1
  // counts as older, and check() succeeds with an empty result.
  for (const char* version : {"0.1.18", "0.1.17", "0.1.18-rc.1", "0.0.99"}) {
    publish(version, new_program, signature);
    auto answer = service().check();
    ASSERT_TRUE(answer) << version << ": " << answer.failure().text;
    EXPECT_FALSE(answer.value()) << version;
  }
  // 0.1.19-beta.1 is offered because it ranks below 0.1.19 but still above 0.1.18.
  for (const char* version : {"0.1.19", "0.2.0", "0.1.19-beta.1", "1.0.0"}) {
    publish(version, new_program, signature);
    auto answer = service().check();
    ASSERT_TRUE(answer) << version << ": " << answer.failure().text;
    ASSERT_TRUE(answer.value()) << version;
    // The description renames feed members: pub_date becomes "date" and notes becomes "body".
    EXPECT_EQ(fw::describe_update(*answer.value(), "0.1.18"),
              json({{"version", version},
                    {"currentVersion", "0.1.18"},
                    {"date", "2024-05-01T12:30:00Z"},
                    {"body", "Melhorias"}}));
  }
}

TEST_F(UpdateService, ReadsATopLevelPackageAndNamesAMissingSignature) {
  json feed = {{"version", "0.1.19"},
               {"url", server.url("/package")},
               {"signature", test_support::minisign_sign(keys, new_program)}};
  server.serve("/latest.json", feed.dump(), "application/json");
  auto answer = service().check();
  ASSERT_TRUE(answer) << answer.failure().text;
  ASSERT_TRUE(answer.value());
  // Members the feed leaves out are absent from the description, not null.
  EXPECT_EQ(fw::describe_update(*answer.value(), "0.1.18"),
            json({{"version", "0.1.19"}, {"currentVersion", "0.1.18"}}));

  // The same feed minus one member has to fail the check itself, so the missing signature is
  // reported before any install is attempted.
  feed.erase("signature");
  server.serve("/latest.json", feed.dump(), "application/json");
  answer = service().check();
  ASSERT_FALSE(answer);
  EXPECT_EQ(answer.failure().text, "the `signature` field was not set on the updater response");
}

TEST_F(UpdateService, CheckFailsOnAnInvalidPubDateOrAnUnreadableFeed) {
  // The first feed is complete apart from its date, the second is HTML, and the third is JSON cut
  // off before its closing brace.
  const std::vector<std::string> feeds = {json({{"version", "0.1.19"},
                                                {"pub_date", "ontem"},
                                                {"url", server.url("/package")},
                                                {"signature", "c2ln"}})
                                              .dump(),
                                          "<html>not found</html>", "{\"version\": \"0.1.19\""};
  for (const auto& body : feeds) {
    server.serve("/latest.json", body, "application/json");
    EXPECT_FALSE(service().check()) << body;
  }
}

TEST_F(UpdateService, TrustsOnlyTheConfiguredCertificateAuthorities) {
  // A valid feed is published first, so a missing or malformed one cannot be what makes the check
  // fail.
  publish("0.1.19", new_program, test_support::minisign_sign(keys, new_program));
  // The server's certificate is not in the system store.
  auto answer = service("").check();
  ASSERT_FALSE(answer);
  EXPECT_NE(answer.failure().text.find("request to " + server.url("/latest.json") + " failed"),
            std::string::npos)
      << answer.failure().text;
}

TEST_F(UpdateService, FailsWhenTheFeedIsMissing) {
  // Nothing has been served yet, so the server answers 404, and the message must carry that
  // status.
  auto answer = service().check();
  ASSERT_FALSE(answer);
  EXPECT_NE(answer.failure().text.find("404"), std::string::npos) << answer.failure().text;
}

TEST_F(UpdateService, RefusesAPackageSignedWithAnotherKey) {
  // The second pair gets its own file names in the same folder. The signature matches the package,
  // so the key is the one thing wrong.
  const auto other = test_support::make_minisign_keys(folder.path(), "other");
  publish("0.1.19", new_program, test_support::minisign_sign(other, new_program));
  auto installed_now = service().download_and_install(offered(), record);
  ASSERT_FALSE(installed_now);
  EXPECT_EQ(installed_now.failure().text,
            "the update was refused: the package was signed with a different key than the "
            "trusted one");
  expect_untouched();
}

TEST_F(UpdateService, RefusesATamperedPackage) {
  std::string tampered = new_program;
  // The text goes in before the final newline, and the signature covers the original bytes. It
  // comes from the trusted key, so the refusal must be about verification and not about a
  // different key.
  tampered.insert(tampered.size() - 1, "; rm -rf ~");
  publish("0.1.19", tampered, test_support::minisign_sign(keys, new_program));
  auto installed_now = service().download_and_install(offered(), record);
  ASSERT_FALSE(installed_now);
  EXPECT_EQ(installed_now.failure().text,
            "the update was refused: the package signature does not verify");
  expect_untouched();
}

TEST_F(UpdateService, RefusesASignatureThatIsNotMinisignText) {
  // The text is valid Base64, so the refusal comes from what it decodes to and not from the
  // encoding.
  publish("0.1.19", new_program, test_support::base64("-----BEGIN PGP SIGNATURE-----\n"));
  auto installed_now = service().download_and_install(offered(), record);
  ASSERT_FALSE(installed_now);
  EXPECT_EQ(installed_now.failure().text,
            "the update's signature is invalid: the signature is not minisign signature text");
  expect_untouched();
  EXPECT_TRUE(progress.empty());  // refused before anything was downloaded
}

TEST_F(UpdateService, ProgressAddsUpToThePackageSize) {
  // The program is padded to exactly 300,000 bytes, the number that "Started" must report as the
  // content length.
  const std::string package = program_of_size(300'000);
  publish("0.1.19", package, test_support::minisign_sign(keys, package));
  auto installed_now = service().download_and_install(offered(), record);
  ASSERT_TRUE(installed_now) << installed_now.failure().text;

  // Three is the minimum: Started, at least one Progress, and Finished. How the body is split is
  // not fixed, so just the sum of the chunk lengths is compared.
  ASSERT_GE(progress.size(), 3u);
  EXPECT_EQ(progress.front(), json({{"event", "Started"}, {"data", {{"contentLength", 300'000}}}}));
  EXPECT_EQ(progress.back(), json({{"event", "Finished"}, {"data", json::object()}}));
  std::uint64_t total = 0;
  // The bounds leave out the first and last messages, which were checked above and carry no chunk
  // length.
  for (std::size_t i = 1; i + 1 < progress.size(); ++i) {
    ASSERT_EQ(progress[i]["event"], "Progress");
    total += progress[i]["data"]["chunkLength"].get<std::uint64_t>();
  }
  EXPECT_EQ(total, package.size());
  EXPECT_EQ(read_file(installed), package);
}

TEST_F(UpdateService, ProgressWithoutAContentLength) {
  const std::string package = program_of_size(5'500);
  // A chunked answer has no Content-Length, so "Started" must come with empty data instead of a
  // zero or guessed size.
  server.serve_chunked("/chunked", package);
  server.serve("/latest.json",
               json({{"version", "0.1.19"},
                     {"url", server.url("/chunked")},
                     {"signature", test_support::minisign_sign(keys, package)}})
                   .dump(),
               "application/json");
  auto installed_now = service().download_and_install(offered(), record);
  ASSERT_TRUE(installed_now) << installed_now.failure().text;
  ASSERT_FALSE(progress.empty());
  EXPECT_EQ(progress.front(), json({{"event", "Started"}, {"data", json::object()}}));
  std::uint64_t total = 0;
  for (const auto& message : progress) {
    if (message["event"] == "Progress")
      total += message["data"]["chunkLength"].get<std::uint64_t>();
  }
  EXPECT_EQ(total, package.size());
}

TEST_F(UpdateService, InstallsAtomicallyAndStartsTheNewExecutable) {
  // Both signature forms have to install: one over the package's BLAKE2b-512 digest and one over
  // the bytes themselves.
  for (const bool legacy : {false, true}) {
    SCOPED_TRACE(legacy ? "legacy signature" : "prehashed signature");
    // The first round leaves the new program installed, so the old one is put back before the
    // second. GoogleTest has already called SetUp() once, which does no harm.
    SetUp();
    exits = 0;
    // A mark from the first round would satisfy wait_for() at once, even if the second program
    // never started.
    fs::remove(install_dir / "started");
    // Holding the old file open keeps its inode in use, so the new file cannot be given the same
    // number and the comparison below stays meaningful.
    const int old_file = ::open(installed.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(old_file, 0);
    struct stat before {};
    ASSERT_EQ(::fstat(old_file, &before), 0);

    publish("0.1.19", new_program, test_support::minisign_sign(keys, new_program, legacy));
    auto installed_now = service().download_and_install(offered(), record);
    ASSERT_TRUE(installed_now) << installed_now.failure().text;

    struct stat after {};
    ASSERT_EQ(::stat(installed.c_str(), &after), 0);
    EXPECT_NE(after.st_ino, before.st_ino);  // a new file renamed into place, not rewritten
    // The mask drops the file type bits, leaving the permissions, which must let the new program
    // be executed.
    EXPECT_EQ(after.st_mode & 07777, 0755u);
    EXPECT_EQ(read_file(installed), new_program);
    // The old file is intact for anyone who still has it open.
    char old_bytes[64] = {};
    // The buffer is larger than the 17-byte old program, so extra bytes written to the old file
    // would show up too.
    const auto read_back = ::pread(old_file, old_bytes, sizeof old_bytes, 0);
    ::close(old_file);
    EXPECT_EQ(std::string(old_bytes, static_cast<std::size_t>(read_back)), old_program);

    // This wait has to come before the folder listing, which expects the mark to exist.
    EXPECT_TRUE(wait_for(install_dir / "started"));
    EXPECT_EQ(exits, 1);
    EXPECT_EQ(listing(install_dir),
              (std::set<std::string>{installed.filename(), "started"}));  // no staging file left
  }
}

TEST_F(UpdateService, RefusesAnInstallFolderItCannotWriteToBeforeDownloading) {
  publish("0.1.19", new_program, test_support::minisign_sign(keys, new_program));
  // The release is fetched once through a working service, so the loop below exercises just the
  // install step against each bad folder.
  const auto release = offered();
  const fs::path read_only = folder.path() / "read-only";
  fs::create_directory(read_only);
  // Mode 0555 allows listing and entering the folder but not creating files in it.
  fs::permissions(read_only, fs::perms(0555));
  const fs::path a_file = folder.path() / "a-file";
  test_support::write_file(a_file, "x");
  std::vector<std::pair<fs::path, std::string>> cases = {
      {folder.path() / "missing", "No such file or directory"},
      {a_file, "Not a directory"},
  };
  // The superuser may write into any folder the permissions forbid.
  if (::geteuid() != 0) cases.emplace_back(read_only, "Permission denied");
  for (const auto& [unwritable, reason] : cases) {
    fw::updater_options options;
    options.ca_file = server.ca_file();
    options.install_dir = unwritable.string();
    options.exit = [this] { ++exits; };
    auto settings = fw::read_updater_settings(
        {{"endpoints", {server.url("/latest.json")}}, {"pubkey", keys.public_base64()}});
    ASSERT_TRUE(settings);
    const fw::update_service service(settings.value(), "0.1.18", options);
    // Clearing here ties the empty check below to this round's folder.
    progress.clear();
    auto installed_now = service.download_and_install(release, record);
    ASSERT_FALSE(installed_now) << unwritable;
    EXPECT_EQ(installed_now.failure().text,
              "the update cannot be installed: the program's folder " + unwritable.string() +
                  " is not writable (" + reason + ")");
    EXPECT_TRUE(progress.empty()) << unwritable;  // nothing was downloaded
    // The regular install folder is not the target in these rounds, and it must not be touched in
    // place of the unusable one.
    expect_untouched();
  }
}

TEST_F(UpdateService, RefusesAFeedLongerThanAFeedCanBe) {
  const std::string signature = test_support::minisign_sign(keys, new_program);
  json feed = {{"version", "0.1.19"}, {"url", server.url("/package")}, {"signature", signature}};
  // The notes alone fill the limit, so the remaining JSON pushes the feed past it. The message
  // below also pins the limit at 1,048,576 bytes.
  feed["notes"] = std::string(fw::update_feed_size_limit, 'n');
  server.serve("/latest.json", feed.dump(), "application/json");
  auto answer = service().check();
  ASSERT_FALSE(answer);
  EXPECT_EQ(answer.failure().text, "request to " + server.url("/latest.json") +
                                       " failed: the answer is larger than 1048576 bytes");
}

// The limit holds whether the server states the body's length or not; a stated length over it
// is refused before any of the body is taken.
TEST(HttpsDownload, TakesNoMoreThanItsLimit) {
  test_support::temp_folder folder;
  test_support::https_server server(folder.path());
  const std::string body(10'000, 'b');
  server.serve("/stated", body, "application/octet-stream");
  // The same bytes are served with and without a Content-Length, so the two rounds differ in
  // whether the client can know the size beforehand.
  server.serve_chunked("/unstated", body);
  for (const char* path : {"/stated", "/unstated"}) {
    SCOPED_TRACE(path);
    std::size_t chunks = 0, taken = 0;
    fw::http_observer observer;
    // The observer counts what is handed over during the download, which the returned failure does
    // not tell.
    observer.chunk = [&](std::span<const std::uint8_t> chunk) {
      ++chunks;
      taken += chunk.size();
    };
    // The limit is 9,999 for a body of 10,000 bytes, so a single byte too many must be enough for
    // a refusal.
    auto refused =
        fw::https_get(server.url(path), {server.ca_file(), "", body.size() - 1}, observer);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.failure().text,
              "request to " + server.url(path) + " failed: the answer is larger than 9999 bytes");
    // The unstated length is discovered while reading, so some chunks may already have been passed
    // on, but never the whole body.
    EXPECT_LT(taken, body.size());
    if (path == std::string("/stated")) {
      EXPECT_EQ(chunks, 0u);
    }

    // A limit equal to the body's size is accepted, so the limit itself is included.
    auto whole = fw::https_get(server.url(path), {server.ca_file(), "", body.size()});
    ASSERT_TRUE(whole) << whole.failure().text;
    EXPECT_EQ(whole.value().size(), body.size());
  }
}

TEST(UpdaterSettings, WithoutAnEndpointNothingIsAskedAndNothingOffered) {
  test_support::temp_folder folder;
  const auto key = test_support::make_minisign_keys(folder.path(), "k").public_base64();
  // An empty endpoint list is a valid setting. The check then succeeds without a release, which
  // callers must tell apart from a failed check.
  auto settings = fw::read_updater_settings({{"endpoints", json::array()}, {"pubkey", key}});
  ASSERT_TRUE(settings) << settings.failure().text;
  const fw::update_service service(settings.value(), "0.1.18", {});
  auto offered = service.check();
  ASSERT_TRUE(offered) << offered.failure().text;
  EXPECT_FALSE(offered.value());
}

TEST(UpdaterSettings, RefusesUnusableSettings) {
  test_support::temp_folder folder;
  const auto key = test_support::make_minisign_keys(folder.path(), "k").public_base64();
  // Apart from the first row, which has no settings at all, each row spoils one member and keeps
  // the other usable, so the expected message can be traced to a single cause. Two endpoints and
  // an endpoint that is not text share one message.
  const std::vector<std::pair<json, std::string>> cases = {
      {json(), "the updater settings are missing"},
      {{{"endpoints", {"https://a.example/latest.json", "https://b.example/latest.json"}},
        {"pubkey", key}},
       "the updater settings need one endpoint, or none for no update feed"},
      {{{"endpoints", {42}}, {"pubkey", key}},
       "the updater settings need one endpoint, or none for no update feed"},
      {{{"endpoints", {"http://releases.example/latest.json"}}, {"pubkey", key}},
       "the updater endpoint is not an https address: http://releases.example/latest.json"},
      {{{"endpoints", {"https://releases.example/latest.json"}}},
       "the updater settings have no public key"},
      {{{"endpoints", {"https://releases.example/latest.json"}}, {"pubkey", ""}},
       "the updater public key is invalid: the public key is not a minisign public key file"},
  };
  for (const auto& [section, error] : cases) {
    auto settings = fw::read_updater_settings(section);
    ASSERT_FALSE(settings) << section;
    EXPECT_EQ(settings.failure().text, error) << section;
  }
}

}  // namespace
