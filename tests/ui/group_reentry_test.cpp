// Loops over a group's subviews whose callee changes the group: a window
// that closes itself (or another) while a broadcast goes round, and views
// whose valid() asks a question in a dialog that joins the same group.
// Under AddressSanitizer a loop that holds on to the subview vector fails
// here with a use after free.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "tests/support/test_support.h"
#include "tests/support/ui_harness.h"
#include "ui/toolkit/editor.h"
#include "ui/toolkit/message_box.h"

namespace velmo {
namespace {

using test::UiHarness;

constexpr int cmProbe = 10020;  // the broadcast the probes answer

// A window that notes the broadcasts it hears and does what its test asks.
class ProbeWindow : public TWindow {
 public:
  ProbeWindow(const TRect& r, int number, std::vector<int>& heard)
      : TWindow(r, "probe " + std::to_string(number), number), heard_(heard) {}

  void handleEvent(TEvent& event) override {
    if (event.what == evBroadcast && event.message.command == cmProbe) {
      heard_.push_back(number());
      if (onProbe) onProbe();
      return;
    }
    TWindow::handleEvent(event);
  }
  bool valid(int command) override {
    if (onValid && command == cmQuit) return onValid();
    return TWindow::valid(command);
  }

  std::function<void()> onProbe;
  std::function<bool()> onValid;

 private:
  std::vector<int>& heard_;
};

std::vector<ProbeWindow*> addProbes(UiHarness& h, int count, std::vector<int>& heard) {
  std::vector<ProbeWindow*> probes;
  for (int i = 1; i <= count; ++i) {
    auto w = std::make_unique<ProbeWindow>(TRect(10 * i, 10 * i, 200 + 10 * i, 100 + 10 * i), i, heard);
    probes.push_back(static_cast<ProbeWindow*>(h.program.insertWindow(std::move(w))));
  }
  return probes;
}

std::vector<int> numbersOnTheDesktop(UiHarness& h) {
  std::vector<int> numbers;
  for (TWindow* w : h.program.desktop()->windows()) numbers.push_back(w->number());
  std::sort(numbers.begin(), numbers.end());
  return numbers;
}

TEST(GroupReentry, WindowsClosingDuringABroadcastAreNotReachedAfterwards) {
  UiHarness h;
  std::vector<int> heard;
  std::vector<ProbeWindow*> p = addProbes(h, 4, heard);
  // Window 2 closes itself and then asks a question: the nested loop of
  // the question must not free the window whose handler is still running.
  p[1]->onProbe = [&] {
    ProbeWindow* self = p[1];
    self->close();
    messageBox(h.program, "closed", mfInformation | mfOKButton);
    heard.push_back(self->number() * 10);  // still alive after the question
  };
  // Window 3 closes window 4 before the broadcast gets there.
  p[2]->onProbe = [&] { p[3]->close(); };
  h.program.putEvent(TEvent::broadcast(cmProbe));
  h.key(key::kEnter);  // answers the question
  h.run();
  EXPECT_EQ(heard, (std::vector<int>{1, 2, 20, 3}));
  EXPECT_EQ(numbersOnTheDesktop(h), (std::vector<int>{1, 3}));
}

TEST(GroupReentry, EveryWindowIsAskedAtQuitThoughEachQuestionJoinsTheDesktop) {
  // Eight windows fill the desktop's vector to its capacity, so the first
  // question's dialog moves it elsewhere.
  for (const bool secondRefuses : {false, true}) {
    UiHarness h;
    std::vector<int> heard;
    std::vector<ProbeWindow*> p = addProbes(h, 8, heard);
    std::vector<int> asked;
    for (ProbeWindow* w : p) {
      w->onValid = [&h, &asked, w] {
        asked.push_back(w->number());
        return messageBox(h.program, "quit?", mfConfirmation | mfYesNoCancel) == cmYes;
      };
    }
    h.key(key::altLetter('X'));
    h.key('y');
    h.key(secondRefuses ? 'n' : 'y');
    for (int i = 0; i < 6; ++i) h.key('y');
    h.program.run();  // no quit queued: the answers alone end the program
    if (secondRefuses) {
      // The refusal keeps the program running and window 3 is not asked;
      // the end of the input asks again and cancels for lack of answers.
      EXPECT_EQ(asked, (std::vector<int>{1, 2, 1}));
    } else {
      EXPECT_EQ(asked, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
      EXPECT_TRUE(h.backend.queueEmpty());
    }
  }
}

TEST(GroupReentry, AltXWithTwoChangedEditorsAsksForEachAndSavesBoth) {
  test::TempDir dir;
  const std::vector<std::filesystem::path> files = {dir / "A.MOD", dir / "B.MOD"};
  UiHarness h;
  for (std::size_t i = 0; i < files.size(); ++i) {
    std::ofstream(files[i], std::ios::binary) << "x\n";
    const int left = 300 * static_cast<int>(i);
    auto w = std::make_unique<TEditWindow>(TRect(left, 0, left + 300, 200), files[i].string(),
                                           h.program.desktop()->lowestFreeNumber());
    h.program.insertWindow(std::move(w));
  }
  h.type("1");       // into B, the current window
  h.click(100, 100);  // A comes forward
  h.type("1");
  h.key(key::altLetter('X'));
  h.key('y');
  h.key('y');
  EXPECT_EQ(h.program.run(), cmQuit);
  for (const auto& f : files) EXPECT_EQ(test::readFileText(f), "1x\n") << f;
}

}  // namespace
}  // namespace velmo
