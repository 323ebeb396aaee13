// A whole session as `velmo --headless --script` runs it: load a model,
// run it, stop it, save its graph, take a picture and quit.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "app/script_mode.h"
#include "graphs/graph_file.h"
#include "model/core/cp866.h"
#include "model/core/memory_budget.h"
#include "ui/platform/canvas.h"
#include "ui/platform/png_image.h"
#include "tests/support/test_support.h"

namespace velmo {
namespace {

namespace fs = std::filesystem;

// The text, in the screen font and the colour, stands somewhere on the
// picture: every pixel of its glyphs has the colour, and no other pixel of
// its cells does.
bool showsText(const Canvas& picture, const std::string& text, std::uint8_t colour) {
  // The text is drawn alone on a canvas of exactly its own size, 8 by 8 pixels for each byte, and
  // serves as the pattern to look for.
  Canvas glyphs(8 * static_cast<int>(text.size()), 8);
  glyphs.setColour(colour);
  glyphs.outTextXY(0, 0, text);
  // The bounds keep the whole pattern inside the picture; a picture smaller than the text gives no
  // position to try, and the result is false.
  for (int y = 0; y + 8 <= picture.height(); ++y) {
    for (int x = 0; x + glyphs.width() <= picture.width(); ++x) {
      bool same = true;
      for (int gy = 0; gy < 8 && same; ++gy) {
        for (int gx = 0; gx < glyphs.width() && same; ++gx) {
          // Only "has the colour" is compared, not the pixel values, so the text is found on a
          // background of any other colour. The first mismatch ends both inner loops.
          same = (glyphs.getPixel(gx, gy) == colour) == (picture.getPixel(x + gx, y + gy) == colour);
        }
      }
      if (same) return true;
    }
  }
  return false;
}

class ScriptModeTest : public ::testing::Test {
 protected:
  // The scripts and snapshots are named by relative paths, so each test works inside its own
  // temporary directory. The current directory belongs to the whole process, which is why the old
  // one is kept for TearDown.
  void SetUp() override {
    saved_ = fs::current_path();
    fs::current_path(dir_.path());
  }
  // Runs before the fixture's members are destroyed, so the process has left the directory by the
  // time dir_ goes away.
  void TearDown() override { fs::current_path(saved_); }

  int run(std::vector<std::string> arguments) {
    // The program name goes in before any pointer is taken: an insertion moves the strings, and
    // pointers from data() would no longer be valid. The by-value parameter keeps the strings
    // alive and writable during the call.
    arguments.insert(arguments.begin(), "velmo");
    std::vector<char*> argv;
    for (std::string& a : arguments) argv.push_back(a.data());
    return runScriptMode(static_cast<int>(argv.size()), argv.data());
  }

  test::TempDir dir_;
  fs::path saved_;
};

TEST_F(ScriptModeTest, ASessionLoadsRunsStopsSavesAndPictures) {
  const fs::path model = dir_ / "SESSION.MOD";
  fs::copy_file(test::fixturePath("app/run/SESSION.MOD"), model);
  // The order of the keys carries the test: F8 stops the run before F2 saves the graph, and the
  // language is changed between the two help snapshots. The temporary stream closes at the end of
  // the statement, so the script is complete on disk before the session reads it.
  std::ofstream(dir_ / "session.txt") << "# the title dialog, then Load Model\n"
                                         "key Enter\n"
                                         "wait idle\n"
                                         "type "
                                      << model.string()
                                      << "\n"
                                         "key Enter\n"
                                         "wait idle\n"
                                         "# run a while, stop, confirm the message\n"
                                         "key F9\n"
                                         "wait 8000\n"
                                         "key F8\n"
                                         "wait idle\n"
                                         "key Enter\n"
                                         "# the graph window in front, saved\n"
                                         "key F6\n"
                                         "key F2\n"
                                         "wait idle\n"
                                         "snapshot session.png\n"
                                         "# the help in Russian, then in English\n"
                                         "key F1\n"
                                         "wait idle\n"
                                         "snapshot help-ru.png\n"
                                         "key Esc\n"
                                         "key Alt+Y\n"
                                         "key z\n"
                                         "key Up\n"
                                         "key Enter\n"
                                         "key F1\n"
                                         "wait idle\n"
                                         "snapshot help-en.png\n"
                                         "key Esc\n"
                                         "quit\n";
  EXPECT_EQ(run({"--headless", "--script", "session.txt"}), 0);

  ASSERT_TRUE(fs::exists(dir_ / "session.png"));
  MemoryBudget budget;
  GraphLoadResult loaded = LoadGraph(budget, (dir_ / "SESSION.GR1").string());
  // A failed load must end the test here, because View is dereferenced next.
  ASSERT_EQ(loaded.Code, kGraphLoaded);
  const std::size_t samples = loaded.View->store.SampleCount();
  // Stopped after 8 of its 20 seconds: of the 300 samples of the whole
  // run about 120 were recorded.
  EXPECT_GT(samples, 100u);
  // 300 samples in 20 seconds are 15 a second, so 8 seconds give 120; the limits leave a little
  // over a second of timing slack on either side.
  EXPECT_LT(samples, 140u);

  // The help opened in the language of the interface each time.
  const std::optional<Canvas> russian = readPng(dir_ / "help-ru.png", nullptr);
  const std::optional<Canvas> english = readPng(dir_ / "help-en.png", nullptr);
  ASSERT_TRUE(russian && english);
  // The literal is UTF-8, where a Cyrillic letter takes two bytes; in CP866 it takes one, which
  // showsText needs to count one cell for each letter.
  const std::string contentsRu = utf8ToCp866("Справка VELMO: содержание");
  const std::string contentsEn = "VELMO help: contents";
  EXPECT_TRUE(showsText(*russian, contentsRu, 15));
  // The opposite checks matter too: they show that the picture holds one language only, and that
  // the search can fail.
  EXPECT_FALSE(showsText(*russian, contentsEn, 15));
  EXPECT_TRUE(showsText(*english, contentsEn, 15));
  EXPECT_FALSE(showsText(*english, contentsRu, 15));
}

TEST_F(ScriptModeTest, BadCommandLinesAndScriptsAreRefused) {
  // Every refusal returns 2: no script option, the option without its file name, a file that does
  // not exist, and a script with an unknown key.
  EXPECT_EQ(run({"--headless"}), 2);
  EXPECT_EQ(run({"--headless", "--script"}), 2);
  EXPECT_EQ(run({"--headless", "--script", "missing.txt"}), 2);
  std::ofstream(dir_ / "bad.txt") << "key NoSuchKey\n";
  EXPECT_EQ(run({"--headless", "--script", "bad.txt"}), 2);
}

// The usage line that --help and the mode's complaints print lists the
// options of the interactive program, and a session takes each of them.
TEST_F(ScriptModeTest, TakesEveryOptionItsUsageLists) {
  // A script without any command still ends the session with 0, so the result below depends on the
  // option alone.
  std::ofstream(dir_ / "empty.txt") << "";
  const std::string usage = kScriptModeUsage;
  for (const char* option : {"-Tdir", "-Fdir", "-W2K"}) {
    EXPECT_NE(usage.find(std::string("[") + option + "]"), std::string::npos) << option;
    // The "dir" in the usage line is a placeholder: the first two characters, such as "-T", are
    // kept and a real directory is joined on without a space. "-W2K" takes no value and is passed
    // unchanged.
    const std::string given = option == std::string("-W2K") ? option : std::string(option, 2) + dir_.path().string();
    EXPECT_EQ(run({"--headless", "--script", "empty.txt", given}), 0) << given;
  }
  // An unknown option is refused with the same valid script, so the zeros above mean that the
  // options were recognised, not ignored.
  EXPECT_EQ(run({"--headless", "--script", "empty.txt", "--bogus"}), 2);
}

}  // namespace
}  // namespace velmo
