// Dialogs, controls and message boxes, run modally through the event loop.

#include <gtest/gtest.h>

#include "model/core/cp866.h"
#include "tests/support/ui_harness.h"
#include "ui/toolkit/button.h"
#include "ui/toolkit/cluster.h"
#include "ui/toolkit/dialog.h"
#include "ui/toolkit/drop_down.h"
#include "ui/toolkit/input_line.h"
#include "ui/toolkit/message_box.h"
#include "ui/toolkit/std_dialogs.h"
#include "ui/toolkit/static_text.h"
#include "ui/toolkit/menu_view.h"

namespace velmo {
namespace {

using test::UiHarness;

// What the modal view looked like the first time the loop went idle.
struct ModalLook {
  std::string title;
  TRect bounds;
  std::vector<std::string> buttons;
  int statusDefinition = -1;
  std::string hint;
};

// Installs an idle hook that adds a look whenever the modal window differs from the last one
// recorded. A window is seen only if the loop goes idle while it is up, so tests queue idleOnce()
// before the keys that answer it. The hook keeps references to both arguments, which must outlive
// the run.
void watchModal(UiHarness& h, std::vector<ModalLook>& looks) {
  h.program.onIdle = [&h, &looks, last = static_cast<const TView*>(nullptr)]() mutable {
    auto* w = dynamic_cast<TWindow*>(h.program.modalView());
    // The last window is kept when no window is modal, so going idle again in the same dialog adds
    // nothing, while returning to it from an error box adds a new look.
    if (!w || w == last) return;
    last = w;
    ModalLook look{w->title(), w->getBounds(), {}, -1, {}};
    for (const auto& v : w->subviews())
      if (auto* b = dynamic_cast<TButton*>(v.get())) look.buttons.push_back(b->caption());
    // The status line is updated before it is read, so that the definition matches the modal view
    // and not what was shown before it.
    h.program.statusLine()->update();
    look.statusDefinition = h.program.statusLine()->currentDefinition();
    look.hint = w->hint();
    looks.push_back(look);
  };
}

TEST(MessageBox, KindsGiveTheirTitlesInBothLanguages) {
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"~ Warning ", "~ Предупреждение "}, {"~ Error ", "~ Ошибка "},
      {" Information", " Информация"},     {"~ Confirm ", "~ Подтвердите "},
      {"~ Attention ! ", "~ Внимание ! "}, {"~ Order ", "~ Приказ "},
      {" Wait, please...", " Подождите..."}};
  // The kind serves as the index into the table, so the rows must stay in the numeric order of the
  // kinds.
  for (int kind = 0; kind <= 6; ++kind) {
    EXPECT_EQ(messageBoxTitle(kind).english, expected[kind].first);
    EXPECT_EQ(messageBoxTitle(kind).russian, utf8ToCp866(expected[kind].second));
  }
}

TEST(MessageBox, ButtonsAnswerWithTheirCommands) {
  struct Case {
    std::uint16_t options;
    std::function<void(UiHarness&)> answer;
    int expected;
    std::vector<std::string> buttons;
  };
  // The cases cover a plain hot letter, Enter for the default button, Esc for Cancel, and Tab with
  // Space on a lone button, where the focus has nowhere else to go. mfInformation names no button
  // and still gets an OK.
  const std::vector<Case> cases = {
      {mfConfirmation | mfYesNoCancel, [](UiHarness& h) { h.type("n"); }, cmNo,
       {"~Y~es", "~N~o", "~C~ancel"}},
      {mfConfirmation | mfYesNoCancel, [](UiHarness& h) { h.key(key::kEnter); }, cmYes,
       {"~Y~es", "~N~o", "~C~ancel"}},
      {mfWarning | mfOKCancel, [](UiHarness& h) { h.key(key::kEsc); }, cmCancel, {"O~k~", "~C~ancel"}},
      {mfError | mfOKButton, [](UiHarness& h) { h.key(key::kTab); h.key(key::kSpace); }, cmOK, {"O~k~"}},
      {mfInformation, [](UiHarness& h) { h.key(key::kEnter); }, cmOK, {"O~k~"}},
      {mfAttention | mfYesButton | mfNoButton, [](UiHarness& h) { h.key(key::altLetter('Y')); }, cmYes,
       {"~Y~es", "~N~o"}},
  };
  for (const auto& c : cases) {
    UiHarness h;
    std::vector<ModalLook> looks;
    watchModal(h, looks);
    h.idleOnce();
    c.answer(h);
    // Quit comes last, so a box that ignores its answer ends with a wrong result instead of
    // waiting for more input.
    h.quit();
    // Each line carries its own \x03, which centres that line only; \r starts the next line.
    EXPECT_EQ(messageBox(h.program, "\x03Model changed.\r\x03Load?", c.options), c.expected);
    ASSERT_FALSE(looks.empty());
    // The low byte of the options is the message kind; the button flags lie above it.
    EXPECT_EQ(looks[0].title, messageBoxTitle(c.options & 0xFF).english);
    EXPECT_EQ(looks[0].buttons, c.buttons);
    // 40 columns by 13 rows of the 8x8 font, centred on the desktop.
    const TRect desk = h.program.desktop()->getExtent();
    EXPECT_EQ(looks[0].bounds.size(), (TPoint{320, 104}));
    EXPECT_EQ(looks[0].bounds.a, (TPoint{(desk.width() - 320) / 2, (desk.height() - 104) / 2}));
    EXPECT_EQ(looks[0].statusDefinition, 3);  // the dialogs' definition
  }
}

TEST(MessageBox, RussianButtonsAndHotLetters) {
  UiHarness h;
  // The program was constructed with a reference to this field, and the test relies on a later
  // change still reaching the box.
  h.language = Language::Russian;
  std::vector<ModalLook> looks;
  watchModal(h, looks);
  h.idleOnce();
  // type() queues one key per byte, so the letter must be converted first: in UTF-8 it would
  // arrive as two keys. The lower-case letter also has to match the capital marked in the caption.
  h.type(utf8ToCp866("н"));
  h.quit();
  EXPECT_EQ(messageBox(h.program, "?", mfConfirmation | mfYesNoCancel), cmNo);
  ASSERT_FALSE(looks.empty());
  EXPECT_EQ(looks[0].title, utf8ToCp866("~ Подтвердите "));
  EXPECT_EQ(looks[0].buttons,
            (std::vector<std::string>{utf8ToCp866("~Д~а"), utf8ToCp866("~Н~ет"), utf8ToCp866("~О~тменить")}));
}

TEST(MessageBox, WaitBoxNeitherWaitsNorHasButtons) {
  UiHarness h;
  // No input is queued: the call has to return 0 at once and leave the box on the desktop. The OK
  // flag is there to show that a wait box drops it.
  EXPECT_EQ(messageBox(h.program, "Computing", mfWait | mfOKButton), 0);
  auto windows = h.program.desktop()->windows();
  ASSERT_EQ(windows.size(), 1u);
  TWindow* box = windows[0];
  EXPECT_EQ(box->title(), " Wait, please...");
  for (const auto& v : box->subviews()) EXPECT_EQ(dynamic_cast<TButton*>(v.get()), nullptr);
  closeWaitBox(h.program, box);
  EXPECT_TRUE(h.program.desktop()->windows().empty());
}

TEST(Dialogs, RadioDialogReturnsTheChoiceOrNothing) {
  const std::vector<std::string> items = {"Time", "Track", "Izometr"};
  UiHarness h;
  h.key(key::kDown);
  h.key(key::kDown);
  h.key(key::kEnter);
  h.quit();
  // The result is the index of the choice: two steps down from 0 give 2.
  EXPECT_EQ(radioDialog(h.program, "Order", "", items, 0), 2);
  UiHarness c;
  c.key(key::kDown);
  c.key(key::kEsc);
  c.quit();
  // Esc discards the move from 1 to 2; the caller gets no value, not the initial choice.
  EXPECT_EQ(radioDialog(c.program, "Order", "", items, 1), std::nullopt);
  UiHarness hot;
  hot.type("k");  // the OK button's hot letter keeps the initial choice
  hot.quit();
  EXPECT_EQ(radioDialog(hot.program, "Order", "", items, 1), 1);
  UiHarness next;
  next.key(key::kDown);  // the arrow moves on from the initial choice
  next.key(key::kEnter);
  next.quit();
  EXPECT_EQ(radioDialog(next.program, "Order", "", items, 1), 2);
}

TEST(Dialogs, InputLineDialogEditsText) {
  UiHarness h;
  h.type("new");  // replaces the selected initial text
  // After "new" the cursor stands at 3; Left takes it to 2, Backspace removes the "e", and "X"
  // goes in between "n" and "w".
  h.key(key::kLeft);
  h.key(key::kBackspace);
  h.type("X");
  h.key(key::kEnter);
  h.quit();
  EXPECT_EQ(inputLineDialog(h.program, "Name", "~N~ame", "old", 5), "nXw");
}

TEST(Dialogs, NumberInputRefusesTextOutsideItsRange) {
  UiHarness h;
  std::vector<ModalLook> looks;
  watchModal(h, looks);
  auto d = std::make_unique<TDialog>(TRect(0, 0, 300, 120), "Numbers");
  // The dialog owns its controls. These plain pointers can be read after execDialog only because
  // window still keeps the dialog alive.
  auto* count = d->insert(std::make_unique<TIntInputLine>(TRect(10, 20, 200, 32), 1, 10));
  auto* scale = d->insert(std::make_unique<TRealInputLine>(TRect(10, 40, 200, 52), -1e36, 1e36));
  d->insert(std::make_unique<TButton>(TRect(10, 80, 90, 96), "O~k~", cmOK, true));
  count->setText("3");
  scale->setText("1.5");
  // Each idleOnce() stands where another window has become modal: the dialog, the first error box,
  // the dialog again, the second box. Leaving one out would change the number of looks checked at
  // the end.
  h.idleOnce();
  h.type("42");  // out of range
  h.key(key::kEnter);
  h.idleOnce();
  h.key(key::kEnter);  // the error box's OK
  h.idleOnce();
  h.key(key::kBackspace);
  h.key(key::kBackspace);
  h.type("7");
  h.key(key::kTab);
  h.type("1e37");  // out of range as well
  h.key(key::kEnter);
  h.idleOnce();
  h.key(key::kEnter);
  // No Backspace comes before this text, yet the value must be -2500, so a refused field has to
  // come back with its text selected, ready to be typed over.
  h.type("-2.5e3");
  h.key(key::kEnter);
  h.quit();
  std::unique_ptr<TWindow> window = std::move(d);
  EXPECT_EQ(h.program.execDialog(window), cmOK);
  EXPECT_EQ(count->value(), 7);
  EXPECT_EQ(scale->value(), -2500.0);
  ASSERT_EQ(looks.size(), 4u);  // the dialog, an error box, the dialog again, another box
  EXPECT_EQ(looks[1].title, "~ Error ");
  EXPECT_EQ(looks[3].title, "~ Error ");
  // A number too large for a double is refused, not turned into infinity; blanks around a number
  // are allowed, but characters left over after it are not.
  EXPECT_EQ(parseReal("1e999"), std::nullopt);
  EXPECT_EQ(parseReal("nan"), std::nullopt);
  EXPECT_EQ(parseReal(" 2 "), 2.0);
  EXPECT_EQ(parseInteger("12x"), std::nullopt);
}

TEST(Dialogs, ModalRunRestoresTheCommandSetAndShowsButtonHints) {
  UiHarness h;
  std::vector<ModalLook> looks;
  watchModal(h, looks);
  auto d = std::make_unique<TDialog>(TRect(0, 0, 300, 120), "Hints");
  // The text before @ is the caption and the text after it is the hint. The button comes first in
  // the dialog, so it has the focus when the look is taken.
  auto* b = d->insert(std::make_unique<TButton>(TRect(10, 80, 90, 96), "min@find the minimum", 10010));
  d->insert(std::make_unique<TButton>(TRect(100, 80, 180, 96), "O~k~", cmOK, true));
  // inner copies the hook set by watchModal before the assignment replaces it. Calling
  // h.program.onIdle from inside the new hook would make it call itself without end.
  h.program.onIdle = [&, inner = h.program.onIdle] {
    inner();
    h.program.disableCommand(cmSave);  // as a run would, inside the dialog
  };
  h.idleOnce();
  h.key(key::altLetter('K'));
  h.quit();
  std::unique_ptr<TWindow> window = std::move(d);
  EXPECT_EQ(h.program.execDialog(window), cmOK);
  // cmSave was disabled while the dialog ran; finding it enabled shows that execDialog put back
  // the commands it started with.
  EXPECT_TRUE(h.program.commands().has(cmSave));
  EXPECT_EQ(b->caption(), "min");
  ASSERT_FALSE(looks.empty());
  EXPECT_EQ(looks[0].hint, "find the minimum");  // the first button has the focus
}

TEST(Dialogs, ClustersAndHotLetters) {
  UiHarness h;
  auto d = std::make_unique<TDialog>(TRect(0, 0, 300, 140), "Clusters");
  auto* boxes = d->insert(std::make_unique<TCheckBoxes>(TRect(10, 20, 200, 50), std::vector<std::string>{"~A~xes", "~L~egend", "~G~rid"}));
  auto* radios = d->insert(std::make_unique<TRadioButtons>(TRect(10, 60, 200, 80), std::vector<std::string>{"~O~ne", "~T~wo"}));
  d->insert(std::make_unique<TButton>(TRect(10, 100, 90, 116), "O~k~", cmOK, true));
  h.key(key::kSpace);           // Axes on
  h.key(key::kDown);
  h.key(key::kDown);
  h.key(key::kSpace);           // Grid on
  h.key(key::altLetter('L'));   // Legend on from anywhere
  h.key(key::kTab);             // to the radio buttons
  h.key(key::kDown);            // moving chooses
  h.key(key::altLetter('K'));
  h.quit();
  std::unique_ptr<TWindow> window = std::move(d);
  EXPECT_EQ(h.program.execDialog(window), cmOK);
  // Each box is one bit, the first item being bit 0: Axes 1, Legend 2 and Grid 4 make 7. The radio
  // buttons give the index of the chosen item instead.
  EXPECT_EQ(boxes->value(), 0b111u);
  EXPECT_EQ(radios->chosen(), 1);
}

TEST(Dialogs, DropDownCheckMarks) {
  // The last character of an item is its check mark, \x00 or \x01. It is appended as a char
  // because a string literal would be cut off at the zero.
  std::vector<std::string> items = {std::string("0.1") + '\x00', std::string("0.2") + '\x01',
                                    std::string("0.5") + '\x00'};
  int focused = 0;
  // The marks start as 0, 1, 0. Space turns the first on and moves the focus down, giving 1, 1, 0;
  // grey * inverts them to 0, 0, 1. Grey + then sets the second mark and grey - clears the third.
  EXPECT_TRUE(applyCheckKey(items, focused, key::kSpace));
  EXPECT_EQ(items[0].back(), '\x01');
  EXPECT_EQ(focused, 1);
  EXPECT_TRUE(applyCheckKey(items, focused, 0x372A));  // grey *
  EXPECT_EQ(items[0].back(), '\x00');
  EXPECT_EQ(items[1].back(), '\x00');
  EXPECT_EQ(items[2].back(), '\x01');
  EXPECT_TRUE(applyCheckKey(items, focused, 0x4E2B));  // grey +
  EXPECT_EQ(items[1].back(), '\x01');
  EXPECT_TRUE(applyCheckKey(items, focused, 0x4A2D));  // grey -
  EXPECT_EQ(items[2].back(), '\x00');
  // The grey keys carry a scan code in the high byte. A bare '+' has none, and that is how the two
  // plus keys are told apart.
  EXPECT_FALSE(applyCheckKey(items, focused, '+'));    // the plus of the main keys is no command

  UiHarness h;
  auto d = std::make_unique<TDialog>(TRect(0, 0, 300, 140), "List");
  auto* list = d->insert(std::make_unique<TDropDownList>(TRect(10, 20, 150, 32), items, true));
  d->insert(std::make_unique<TButton>(TRect(10, 100, 90, 116), "O~k~", cmOK, true));
  // With no item marked, the shown item counts as the checked one, here the first.
  EXPECT_EQ(list->effectiveChecks(), (std::vector<bool>{true, false, false}));  // none marked
  h.key(key::kDown);   // opens the list
  h.key(key::kDown);
  h.key(key::kIns);    // checks 0.2, moves to 0.5
  h.key(key::kEnter);  // 0.5 becomes the shown item
  h.key(key::kEnter);  // OK
  h.quit();
  std::unique_ptr<TWindow> window = std::move(d);
  EXPECT_EQ(h.program.execDialog(window), cmOK);
  EXPECT_EQ(list->shown(), 2);
  // Once an item is marked, the shown one no longer counts: 0.5 is on display, but only 0.2 is
  // checked.
  EXPECT_EQ(list->effectiveChecks(), (std::vector<bool>{false, true, false}));
  // Every marked item counts, not only the first.
  const TDropDownList twoMarked(
      TRect(0, 0, 100, 12),
      {std::string("1") + '\x01', std::string("2") + '\x00', std::string("3") + '\x01'}, true);
  EXPECT_EQ(twoMarked.effectiveChecks(), (std::vector<bool>{true, false, true}));
}

TEST(Dialogs, HistoryOffersTextsConfirmedBefore) {
  UiHarness h;
  // Every dialog built here uses history 7. The texts are kept by the program, so they outlast the
  // dialog that confirmed them. line is redirected to the input line of the newest dialog.
  auto makeDialog = [](TInputLine*& line) {
    auto d = std::make_unique<TDialog>(TRect(0, 0, 300, 120), "History");
    line = d->insert(std::make_unique<TInputLine>(TRect(10, 30, 200, 42), 40));
    d->insert(std::make_unique<THistory>(TRect(200, 30, 212, 42), line, 7));
    d->insert(std::make_unique<TButton>(TRect(10, 80, 90, 96), "O~k~", cmOK, true));
    return d;
  };
  TInputLine* line = nullptr;
  std::unique_ptr<TWindow> first = makeDialog(line);
  h.type("servo.mod");
  h.key(key::kEnter);
  EXPECT_EQ(h.program.execDialog(first), cmOK);
  std::unique_ptr<TWindow> second = makeDialog(line);
  h.type("other");
  h.key(key::kEnter);
  EXPECT_EQ(h.program.execDialog(second), cmOK);
  // The newest text comes first, so in the third dialog one more Down after opening the list
  // reaches "servo.mod".
  EXPECT_EQ(h.program.history(7), (std::vector<std::string>{"other", "servo.mod"}));
  std::unique_ptr<TWindow> third = makeDialog(line);
  h.key(key::kDown);   // opens the history
  h.key(key::kDown);
  h.key(key::kEnter);  // takes "servo.mod"
  h.key(key::kEnter);
  h.quit();
  EXPECT_EQ(h.program.execDialog(third), cmOK);
  EXPECT_EQ(line->text(), "servo.mod");
  // Confirming an old text again moves it back to the front.
  EXPECT_EQ(h.program.history(7).front(), "servo.mod");
}

TEST(Dialogs, PopupMenuChoosesByKeysAndLetters) {
  TMenu menu;
  menu.items = {menuItem("~P~roperties", 206), menuItem("Output ~M~ode", 201), menuSeparator(),
                menuItem("Write to ~f~ile", 210)};
  UiHarness h;
  // All the keys are queued at once and each menu takes its share: Up and Enter for the first, "m"
  // for the second, Esc for the third, which returns 0.
  h.key(key::kUp);  // wraps over the separator to the last item
  h.key(key::kEnter);
  h.type("m");
  h.key(key::kEsc);
  h.quit();
  EXPECT_EQ(popupMenu(h.program, menu), 210);
  EXPECT_EQ(popupMenu(h.program, menu), 201);
  EXPECT_EQ(popupMenu(h.program, menu), 0);
  EXPECT_TRUE(h.program.subviews().size() == 3u);  // no menu box left behind
}

TEST(Dialogs, StaticTextCentresAndBreaksLines) {
  UiHarness h;
  auto d = std::make_unique<TDialog>(TRect(0, 0, 200, 100), "");
  // The literal is split after \x03 because "a" and "b" are hex digits and would be read as part
  // of the escape.
  auto* text = d->insert(std::make_unique<TStaticText>(TRect(10, 20, 170, 60), "\x03" "ab\rcd"));
  h.program.insertWindow(std::move(d));
  // No event loop runs in this test, so the screen has to be flushed by hand before its pixels can
  // be read.
  h.program.flushScreen();
  const Canvas& screen = h.backend.presentedScreen();
  // "ab" centred in 160 pixels starts at 64; "cd" on the next line at 0.
  auto inkIn = [&](int x0, int x1, int y0, int y1) {
    const TPoint o = text->makeGlobal({0, 0});
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x)
        if (screen.row(o.y + y)[o.x + x] == 0) return true;
    return false;
  };
  EXPECT_FALSE(inkIn(0, 60, 0, 8));
  EXPECT_TRUE(inkIn(64, 80, 0, 8));
  // Ink at the left edge of the second line shows that \x03 does not carry over past \r.
  EXPECT_TRUE(inkIn(0, 16, 9, 17));
}

}  // namespace
}  // namespace velmo
