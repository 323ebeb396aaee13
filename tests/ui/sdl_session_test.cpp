// The scripted session of scripted_session_test.cpp, in a real SDL2 window
// on a private X server. It runs in a child process (a death test ending
// in _exit), so that what the X and GL client libraries keep for the life
// of a process is not reported as leaked by the sanitizer build.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "tests/support/test_support.h"
#include "tests/support/ui_harness.h"
#include "tests/support/xvfb_server.h"
#include "ui/platform/backend_factory.h"
#include "ui/toolkit/editor.h"

namespace velmo {
namespace {

[[noreturn]] void fail(const std::string& why) {
  std::fprintf(stderr, "%s\n", why.c_str());
  std::fflush(stderr);
  _exit(1);
}

[[noreturn]] void runSession(const std::string& display, const std::filesystem::path& file) {
  setenv("DISPLAY", display.c_str(), 1);
  setenv("SDL_VIDEODRIVER", "x11", 1);
  BackendOptions options;
  options.kind = BackendKind::Window;
  std::string error;
  auto backend = createBackend(options, &error);
  if (!backend) fail("no window: " + error);
  Language language = Language::English;
  test::TestProgram program(*backend, language);
  auto* desk = program.desktop();
  program.insertWindow(std::make_unique<TEditWindow>(desk->getExtent(), file.string(), 1));
  // Keys are handed over one at a time whenever the program waits for
  // input, as a user's typing arrives.
  std::vector<TEvent> script;
  auto keys = [&](std::string_view text) {
    for (char c : text) script.push_back(TEvent::key(static_cast<std::uint8_t>(c)));
  };
  script.push_back(TEvent::key(key::kCtrlEnd));
  keys("Ti = 0.5;");
  script.push_back(TEvent::key(key::kF2));
  keys(" ; more");
  script.push_back(TEvent::key(key::altLetter('W')));
  keys("c");  // Close: the editor asks whether to save
  keys("n");
  script.push_back(TEvent::key(key::altLetter('X')));
  std::size_t next = 0;
  int idles = 0;
  program.onIdle = [&] {
    if (next < script.size()) {
      program.putEvent(script[next++]);
      idles = 0;
    } else if (++idles > 200) {
      fail("the session waited for input after its last key");
    }
  };
  if (program.run() != cmQuit) fail("the program did not end with cmQuit");
  if (!desk->windows().empty()) fail("the editor window is still open");
  if (test::readFileText(file) != "K = 1;\r\nTi = 0.5;") fail("saved text: " + test::readFileText(file));
  std::filesystem::path backup = file;
  backup.replace_extension(".BAK");
  if (test::readFileText(backup) != "K = 1;\r\n") fail("backup: " + test::readFileText(backup));
  _exit(0);
}

TEST(SdlSession, EditSaveMenuMessageBoxAndExitInAWindow) {
  test::XvfbServer server;
  if (server.display().empty()) GTEST_SKIP() << "no X server could be started: " << server.whyNot();
  test::TempDir dir;
  const auto file = dir / "PI.MOD";
  std::ofstream(file, std::ios::binary) << "K = 1;\r\n";
  GTEST_FLAG_SET(death_test_style, "fast");
  EXPECT_EXIT(runSession(server.display(), file), ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace velmo
