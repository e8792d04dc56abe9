// system_open_url against the desktop's real handler lookup, with the XDG folders pointing at a
// fixture: a recorder program registered for https that writes down the arguments it got.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "links/system_open_url.h"

namespace {

namespace fs = std::filesystem;

// The stream is a temporary, closed at the end of its statement, so the file is complete when the
// function returns.
void write_file(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path) << text;
}

// Polls for up to 100 × 50 ms, about 5 seconds, because the recorder is a separate process and may
// write after the opening call has returned. The closing "end" line marks a complete file; on
// timeout the empty string makes the caller's comparison fail.
std::string read_when_present(const fs::path& path) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    if (text.str().find("end\n") != std::string::npos) return text.str();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return {};
}

class DesktopHandlerTest : public ::testing::Test {
 protected:
  // Runs once, before either test, so the environment is in place when system_open_url is first
  // called here.
  static void SetUpTestSuite() {
    // The process id keeps parallel runs apart; remove_all clears what an earlier process with the
    // same id may have left.
    root_ = fs::temp_directory_path() / ("velunta-links-" + std::to_string(::getpid()));
    fs::remove_all(root_);
    // The script fills a .tmp file and then renames it, so the reader finds either no file or a
    // whole one.
    const fs::path recorder = root_ / "bin" / "record-arguments";
    // Each argument on a line of its own, so that a split URL would show as several lines.
    write_file(recorder,
               "#!/bin/sh\nout=\"" + (root_ / "arguments").string() +
                   "\"\n: > \"$out.tmp\"\nfor a in \"$@\"; do printf 'arg:%s\\n' \"$a\" >> "
                   "\"$out.tmp\"; done\necho end >> \"$out.tmp\"\nmv \"$out.tmp\" \"$out\"\n");
    // Without the execute permission the Exec line could not start the script.
    fs::permissions(recorder, fs::perms::owner_all);
    // %u stands for a single URL, and MimeType declares the https scheme.
    write_file(root_ / "data" / "applications" / "velunta-recorder.desktop",
               "[Desktop Entry]\nType=Application\nName=Recorder\nExec=" + recorder.string() +
                   " %u\nMimeType=x-scheme-handler/https;\n");
    // The entry refers to the .desktop file by name, so the two names must stay the same.
    write_file(root_ / "config" / "mimeapps.list",
               "[Default Applications]\nx-scheme-handler/https=velunta-recorder.desktop\n");
    ::setenv("XDG_DATA_HOME", (root_ / "data").c_str(), 1);
    ::setenv("XDG_DATA_DIRS", (root_ / "no-system-data").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (root_ / "config").c_str(), 1);
    ::setenv("XDG_CONFIG_DIRS", (root_ / "no-system-config").c_str(), 1);
    ::setenv("GIO_USE_VFS", "local", 1);
    ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
  }
  static void TearDownTestSuite() { fs::remove_all(root_); }

  static fs::path root_;
};

// Static because SetUpTestSuite is, and both tests share the one folder.
fs::path DesktopHandlerTest::root_;

TEST_F(DesktopHandlerTest, HandsTheUrlToTheRegisteredProgramAsOneArgument) {
  // Passed through a shell, the characters & ; $( | and ` would split the URL or run parts of it.
  // The expected file has one "arg:" line holding the URL unchanged.
  const std::string url = "https://example.com/s?a=1&b=2;c=$(touch%20x)|d`e`";
  const fw::status opened = velunta::links::system_open_url(url);
  ASSERT_TRUE(opened.ok()) << opened.failure().text;
  EXPECT_EQ(read_when_present(root_ / "arguments"), "arg:" + url + "\nend\n");
}

TEST_F(DesktopHandlerTest, ReportsTheServiceErrorWhenNoProgramHandlesTheScheme) {
  // Only https is registered, and the system folders named in the environment are never created,
  // so no program can be found for mailto.
  const fw::status opened = velunta::links::system_open_url("mailto:suporte@velunta.app");
  ASSERT_FALSE(opened.ok());
  EXPECT_FALSE(opened.failure().text.empty());
}

}  // namespace
