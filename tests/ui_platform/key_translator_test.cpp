// Window-system key reports to key events and keyboard port bytes.
#include "ui/platform/key_translator.h"

#include <gtest/gtest.h>

#include <vector>

namespace velmo {
namespace {

// USB key numbers as SDL reports them.
constexpr int kUsbA = 0x04;
constexpr int kUsbQ = 0x14;
constexpr int kUsbX = 0x1B;
constexpr int kUsbF9 = 0x42;
constexpr int kUsbLeftShift = 0xE1;
constexpr int kUsbRightShift = 0xE5;
constexpr int kUsbKeypad8 = 0x60;
constexpr int kUsbKeypadMinus = 0x56;

struct Translated {
  std::deque<Event> events;
  std::vector<int> bytes;
  KeyboardHook hook = [this](std::uint8_t b) { bytes.push_back(b); };
  KeyTranslator keys{events, hook};
};

TEST(KeyTranslator, TextInputGivesTheCharacterAndTheKeyItsScanCode) {
  Translated t;
  // A Cyrillic layout: the Q key types "й".
  t.keys.keyDown(kUsbQ, 0, false);
  t.keys.text("й", 0);
  t.keys.keyUp(kUsbQ);
  ASSERT_EQ(t.events.size(), 1u);
  EXPECT_EQ(t.events[0], Event::keyDown(0x10A9, 0xA9, 0x10, 0));
  EXPECT_EQ(t.bytes, (std::vector<int>{0x10, 0x90}));
}

TEST(KeyTranslator, KeysWithoutTextAreEventsAtOnce) {
  Translated t;
  t.keys.keyDown(kUsbF9, 0, false);
  t.keys.keyDown(kUsbX, shift::kAlt, false);
  t.keys.keyDown(kUsbA, shift::kCtrl, false);
  ASSERT_EQ(t.events.size(), 3u);
  EXPECT_EQ(t.events[0].key.code, key::kF9);
  EXPECT_EQ(t.events[1].key.code, 0x2D00);  // Alt+X, whatever the layout
  EXPECT_EQ(t.events[2].key.code, 0x1E01);  // Ctrl+A
}

// Some systems send the text of a key pressed with Alt as well; the key
// was reported as Alt+X and must not also type "x".
TEST(KeyTranslator, TextAfterAltOrCtrlKeyIsDropped) {
  Translated t;
  t.keys.keyDown(kUsbX, shift::kAlt, false);
  t.keys.text("x", shift::kAlt);
  t.keys.keyDown(kUsbA, shift::kCtrl, false);
  t.keys.text("a", shift::kCtrl);
  t.keys.keyDown(kUsbQ, 0, false);
  t.keys.text("q", 0);
  ASSERT_EQ(t.events.size(), 3u);
  EXPECT_EQ(t.events[0].key.code, 0x2D00);
  EXPECT_EQ(t.events[1].key.code, 0x1E01);
  EXPECT_EQ(t.events[2].key.charCode, 'q');
}

TEST(KeyTranslator, KeyWithoutFollowingTextTakesTheUsLayoutCharacter) {
  Translated t;
  t.keys.keyDown(kUsbA, shift::kLeftShift, false);
  t.keys.flush();
  ASSERT_EQ(t.events.size(), 1u);
  EXPECT_EQ(t.events[0].key.charCode, 'A');
  // A second key flushes the first too.
  t.keys.keyDown(kUsbA, 0, false);
  t.keys.keyDown(kUsbF9, 0, false);
  ASSERT_EQ(t.events.size(), 3u);
  EXPECT_EQ(t.events[1].key.charCode, 'a');
  EXPECT_EQ(t.events[2].key.code, key::kF9);
}

// Shift keys alone make only port bytes: tapping right Shift, then Shift
// held over a letter.
TEST(KeyTranslator, ShiftKeysSendOnlyTheirPortBytes) {
  Translated t;
  t.keys.keyDown(kUsbRightShift, shift::kRightShift, false);
  t.keys.keyUp(kUsbRightShift);
  t.keys.keyDown(kUsbLeftShift, shift::kLeftShift, false);
  t.keys.keyDown(kUsbA, shift::kLeftShift, false);
  t.keys.text("A", shift::kLeftShift);
  t.keys.keyUp(kUsbA);
  t.keys.keyUp(kUsbLeftShift);
  EXPECT_EQ(t.bytes, (std::vector<int>{54, 182, 42, 0x1E, 0x9E, 170}));
  ASSERT_EQ(t.events.size(), 1u);
  EXPECT_EQ(t.events[0], Event::keyDown(0x1E41, 'A', 0x1E, shift::kLeftShift));
}

TEST(KeyTranslator, KeypadTypesDigitsWithNumLockAndMovesWithout) {
  Translated t;
  t.keys.keyDown(kUsbKeypad8, 0, true);
  t.keys.text("8", 0);
  t.keys.keyDown(kUsbKeypad8, 0, false);
  ASSERT_EQ(t.events.size(), 2u);
  EXPECT_EQ(t.events[0].key.charCode, '8');
  EXPECT_EQ(t.events[1].key.code, key::kUp);
}

TEST(KeyTranslator, GreyKeysTypeTheirCharacterWhateverNumLockSays) {
  for (const bool numLock : {false, true}) {
    Translated t;
    t.keys.keyDown(kUsbKeypadMinus, 0, numLock);
    t.keys.text("-", 0);
    t.keys.keyUp(kUsbKeypadMinus);
    ASSERT_EQ(t.events.size(), 1u) << numLock;
    EXPECT_EQ(t.events[0], Event::keyDown(0x4A2D, '-', 0x4A, 0)) << numLock;
  }
}

TEST(KeyTranslator, TextWithoutAKeyHasNoScanCode) {
  Translated t;
  t.keys.text("Ёx", 0);  // from an input method
  ASSERT_EQ(t.events.size(), 2u);
  EXPECT_EQ(t.events[0], Event::keyDown(0x00F0, 0xF0, 0, 0));
  EXPECT_EQ(t.events[1].key.charCode, 'x');
}

}  // namespace
}  // namespace velmo
