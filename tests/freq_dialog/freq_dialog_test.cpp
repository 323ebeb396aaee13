// The frequency analysis dialog and command through the real event loop:
// the initial values in both languages, the refusals with the dialog shown
// again on the values entered, and the graph window that the accepted
// values fill.

#include <gtest/gtest.h>

#include "freq/dialog/freq_dialog.h"
#include "freq/dialog/frequency_analysis.h"
#include "freq/dialog/redraw_clock.h"
#include "graphs/window/graph_window.h"
#include "model/core/cp866.h"
#include "model/core/memory_budget.h"
#include "tests/support/test_support.h"
#include "tests/support/ui_harness.h"
#include "ui/platform/backend.h"
#include "ui/toolkit/cluster.h"
#include "ui/toolkit/desktop.h"
#include "ui/toolkit/input_line.h"
#include "ui/toolkit/static_text.h"

namespace velmo {
namespace {

using test::UiHarness;

// What the user saw: the texts of the message boxes and, each time the
// dialog came up, its first two denominator inputs.
struct Watch {
  // Texts converted from cp866 to UTF-8, so they compare directly with the literals in this
  // source.
  std::vector<std::string> boxes;
  std::vector<std::pair<std::string, std::string>> dialogs;
  std::vector<std::string> titles;
};

// Installs an idle hook that records each new modal view. Both arguments are captured by reference
// and must outlive the event loop. Since recording happens at idle time, a test has to queue
// idleOnce() between the event that opens a view and the key that closes it, or the view goes
// unrecorded.
void watch(UiHarness& h, Watch& w) {
  // The init-capture in a mutable lambda keeps last from one call to the next. It is only
  // compared, never dereferenced, because the view it points to may be gone by then.
  h.program.onIdle = [&h, &w, last = static_cast<const TView*>(nullptr)]() mutable {
    auto* view = h.program.modalView();
    // A view that stays up through many idles is recorded once. When a message box is seen between
    // two dialogs, last moves to the box, so the second dialog counts as new even if it is
    // allocated at the first one's address.
    if (!view || view == last) return;
    last = view;
    // The frequency dialog is tried first, so its own static texts never reach boxes.
    if (auto* d = dynamic_cast<TFreqDialog*>(view)) {
      w.dialogs.emplace_back(d->denominator(0).text(), d->denominator(1).text());
      w.titles.push_back(d->title());
    } else if (auto* box = dynamic_cast<TWindow*>(view)) {
      // Each static text becomes an entry of its own. Comparing the whole vector therefore also
      // checks that no further box or text appeared.
      for (const auto& v : box->subviews())
        if (auto* t = dynamic_cast<TStaticText*>(v.get())) w.boxes.push_back(cp866ToUtf8(t->text()));
    }
  };
}

TEST(FreqDialog, ShowsTheInitialValuesInBothLanguages) {
  for (Language language : {Language::English, Language::Russian}) {
    TFreqDialog d(language, FreqSettings{});
    EXPECT_EQ(cp866ToUtf8(d.title()),
              language == Language::English ? "Frequency analysis" : "Частотные характеристики");
    for (int i = 0; i < kFreqCoefficients; ++i) {
      // Index i is the coefficient of the i-th power of s, so the initial values stand for W =
      // 1/1.
      EXPECT_EQ(d.denominator(i).text(), i == 0 ? "1" : "0");
      EXPECT_EQ(d.numerator(i).text(), i == 0 ? "1" : "0");
    }
    EXPECT_EQ(d.startFrequency().text(), "0.1");
    EXPECT_EQ(d.endFrequency().text(), "1000");
    EXPECT_EQ(d.characteristic().chosen(), 0);
    EXPECT_EQ(d.characteristic().itemCount(), 3);
    // The tests that type without pressing Tab first rely on the focus starting here.
    EXPECT_EQ(d.current(), &d.denominator(0));
    // Corner b lies one past the last point of a rectangle, so one is taken off each coordinate to
    // test the last point the input really covers.
    EXPECT_TRUE(d.getExtent().contains(d.endFrequency().getBounds().b - TPoint{1, 1}));
  }
}

// A round trip without the event loop: the constructor turns the settings into input texts and
// settings() reads them back.
TEST(FreqDialog, GivesBackWhatWasEntered) {
  FreqSettings s;
  // 0.125 is 1/8, exact in binary and short in decimal, so it can be compared for equality after
  // passing through text.
  s.Denominator = {1, 2, 2, 1, 0, 0, 0, 0.125L};
  s.Numerator = {0, 0, 0, 3, 0, 0, 0, 0};
  s.StartFrequency = 0;
  s.EndFrequency = 123.456789L;
  s.Characteristic = kAmplitudePhasePlot;
  const FreqSettings back = TFreqDialog(Language::English, s).settings();
  EXPECT_EQ(back.Denominator, s.Denominator);
  EXPECT_EQ(back.Numerator, s.Numerator);
  EXPECT_EQ(back.StartFrequency, s.StartFrequency);
  // 123.456789 has no exact binary form, hence a tolerance; 1e-9 still demands that all six
  // decimals survive.
  EXPECT_NEAR(back.EndFrequency.value(), 123.456789, 1e-9);
  EXPECT_EQ(back.Characteristic, kAmplitudePhasePlot);
}

TEST(FreqDialog, RefusalsAreShownAndTheDialogComesBack) {
  struct Case {
    const char* what;
    FreqSettings settings;
    const char* message;
  };
  FreqSettings noDenominator;
  noDenominator.Denominator = {};
  FreqSettings noNumerator;
  noNumerator.Numerator = {};
  FreqSettings emptyRange;
  // Equal ends, 0.1 and 0.1, are the boundary case: the end must be strictly greater than the
  // start.
  emptyRange.EndFrequency = emptyRange.StartFrequency;
  FreqSettings zeroStart;
  // The characteristic stays at its initial, logarithmic choice, and zero has no logarithm. The
  // same start is accepted with a linear frequency axis.
  zeroStart.StartFrequency = 0;
  FreqSettings negativeStart;
  negativeStart.StartFrequency = -1;
  // The linear choice would accept zero, so this shows that a negative start is refused there too.
  negativeStart.Characteristic = kAmplitudeAndPhase;
  const std::vector<Case> cases = {
      {"denominator", noDenominator, "Знаменатель равен нулю"},
      {"numerator", noNumerator, "Числитель равен нулю"},
      {"range", emptyRange, "Конечная частота больше начальной"},
      {"zero start, logarithmic", zeroStart, "Недопустимое значение начальной частоты"},
      {"negative start", negativeStart, "Недопустимое значение начальной частоты"},
  };
  for (const Case& c : cases) {
    UiHarness h;
    Watch w;
    watch(h, w);
    // All input is queued before EditFreqSettings runs its modal loop. Each idle lets the hook see
    // the view on top before the next key closes it.
    h.idleOnce();
    h.key(key::kEnter);  // OK
    h.idleOnce();
    h.key(key::kEnter);  // the error box
    h.idleOnce();
    h.key(key::kEsc);    // the dialog again
    FreqSettings settings = c.settings;
    // The result is false because Esc leaves the second showing; the refusal itself does not end
    // the call.
    EXPECT_FALSE(EditFreqSettings(h.program, settings)) << c.what;
    EXPECT_EQ(w.boxes, (std::vector<std::string>{std::string("\x03") + c.message})) << c.what;
    EXPECT_EQ(w.dialogs.size(), 2u) << c.what;
  }
}

TEST(FreqDialog, TypedValuesSurviveARefusalAndAZeroStartSuitsTheLinearChoice) {
  UiHarness h;
  Watch w;
  watch(h, w);
  h.idleOnce();
  // Typing replaces the initial "1" rather than adding to it, as the second pair in w.dialogs
  // shows.
  h.type("0");  // the denominator becomes 0 + 0s: refused
  h.key(key::kEnter);
  h.idleOnce();
  h.key(key::kEnter);
  h.idleOnce();
  h.key(key::kTab);
  h.type("1");  // now W = 1/s
  h.key(key::kEnter);
  FreqSettings settings;
  ASSERT_TRUE(EditFreqSettings(h.program, settings));
  // Two showings, not three: the first with the initial values, the second with the refused ones,
  // and then the corrected values are accepted.
  EXPECT_EQ(w.dialogs, (std::vector<std::pair<std::string, std::string>>{{"1", "0"}, {"0", "0"}}));
  EXPECT_EQ(settings.Denominator[0], 0);
  EXPECT_EQ(settings.Denominator[1], 1);

  UiHarness linear;
  // Sixteen Tabs in all go from the first denominator input, past the eight coefficients of each
  // polynomial, to the start frequency.
  linear.key(key::kTab);
  for (int i = 0; i < 15; ++i) linear.key(key::kTab);
  linear.type("0");  // the start frequency
  linear.key(key::altLetter('A'));  // amplitude and phase against ω
  linear.key(key::kEnter);
  FreqSettings s;
  ASSERT_TRUE(EditFreqSettings(linear.program, s));
  EXPECT_EQ(s.StartFrequency, 0);
  EXPECT_EQ(s.Characteristic, kAmplitudeAndPhase);
}

TEST(FreqDialog, CancelKeepsTheSettings) {
  UiHarness h;
  h.type("5");
  h.key(key::kEsc);
  FreqSettings settings;
  EXPECT_FALSE(EditFreqSettings(h.program, settings));
  // The typed 5 is dropped: the caller's settings change only when the dialog is accepted.
  EXPECT_EQ(settings.Denominator[0], 1);
}

// Queue the keys on h first, then call run(), which consumes them. The returned window belongs to
// the desktop, not to the caller, and is null after a cancel.
struct Analysis {
  test::TempDir dir;
  UiHarness h;
  MemoryBudget memory;
  FreqSettings settings;
  TGraphWindow* run() {
    // The directory is joined to the file name as it stands, so it has to end with a slash.
    return RunFrequencyAnalysis(h.program, settings, memory, dir.path().string() + "/");
  }
};

TEST(FrequencyAnalysis, TheInitialValuesGiveAFlatGraphInAWindow) {
  Analysis a;
  a.h.key(key::kEnter);
  TGraphWindow* w = a.run();
  ASSERT_NE(w, nullptr);
  const std::string name = a.dir.path().string() + "/$.$$$";
  EXPECT_EQ(w->title(), name);
  EXPECT_EQ(w->graph().GraphFile, name);
  EXPECT_EQ(a.h.program.desktop()->currentWindow(), w);
  EXPECT_EQ(w->number(), 1);
  const GraphStore& store = w->graph().store;
  // 500 equal steps plus the starting point.
  EXPECT_EQ(store.SampleCount(), 501);
  // The abscissa holds the decimal logarithm of the frequency: 0.1 gives -1 and 1000 gives 3.
  EXPECT_FLOAT_EQ(store.TimeMin(), -1);
  EXPECT_FLOAT_EQ(store.TimeMax(), 3);
  for (int j = 0; j < 2; ++j) {
    // W = 1 at every frequency, so the magnitude is 20·lg 1 = 0 dB and the phase is 0 degrees.
    EXPECT_EQ(store.CurveMin(j), 0.0f);
    EXPECT_EQ(store.CurveMax(j), 0.0f);
  }
  EXPECT_EQ(cp866ToUtf8(w->graph().CurveLegend(0)), "ЛАЧХ");
  EXPECT_EQ(cp866ToUtf8(w->graph().CurveLegend(1)), "ЛФЧХ");
  EXPECT_EQ(w->graph().Settings().AxesScaleSeparate, 1);
  EXPECT_EQ(a.h.backend.mouseCursor(), CursorShape::Arrow);
}

TEST(FrequencyAnalysis, OneOverSFallsTwentyDecibelsADecadeAtMinusNinetyDegrees) {
  Analysis a;
  a.h.type("0");
  a.h.key(key::kTab);
  a.h.type("1");
  a.h.key(key::kEnter);
  TGraphWindow* w = a.run();
  ASSERT_NE(w, nullptr);
  const GraphStore& store = w->graph().store;
  ASSERT_EQ(store.SampleCount(), 501);
  // |W| = 1/0.1 = 10, and 20·lg 10 = 20 dB. Four decades further on, |W| = 0.001 gives -60 dB.
  EXPECT_NEAR(store.Record(0)[0], 20.0f, 1e-4);    // ω = 0.1
  EXPECT_NEAR(store.Record(500)[0], -60.0f, 1e-4); // ω = 1000
  // 1/(jω) = -j/ω has a phase of -90 degrees whatever ω is, so the minimum and maximum of the
  // curve coincide.
  EXPECT_NEAR(store.CurveMin(1), -90.0f, 1e-4);
  EXPECT_NEAR(store.CurveMax(1), -90.0f, 1e-4);
}

TEST(FrequencyAnalysis, EachChoiceHasItsLegendsAndOrder) {
  struct Case {
    char letter;
    std::uint8_t order;
    const char* first;
    const char* second;
  };
  // The amplitude-phase plot draws one curve against the other, so it carries a single legend and
  // the second stays empty.
  for (const Case& c : {Case{'A', kOrderTime, "АЧХ", "ФЧХ"}, Case{'P', kOrderTrack, "АФЧХ", ""}}) {
    Analysis a;
    a.h.key(key::altLetter(c.letter));
    a.h.key(key::kEnter);
    TGraphWindow* w = a.run();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->graph().OrderMode, c.order);
    EXPECT_EQ(cp866ToUtf8(w->graph().CurveLegend(0)), c.first);
    EXPECT_EQ(cp866ToUtf8(w->graph().CurveLegend(1)), c.second);
    EXPECT_EQ(w->graph().store.SampleCount(), 501);
    EXPECT_EQ(a.settings.Characteristic, c.order == kOrderTrack ? kAmplitudePhasePlot : kAmplitudeAndPhase);
  }
}

TEST(FrequencyAnalysis, CancelOpensNoWindow) {
  Analysis a;
  a.h.key(key::kEsc);
  EXPECT_EQ(a.run(), nullptr);
  EXPECT_TRUE(a.h.program.desktop()->windows().empty());
}

TEST(FrequencyAnalysis, ShortMemoryKeepsWhatWasComputedAndSaysSo) {
  Analysis a;
  // Room for about 20 two-curve records, far short of the 501 wanted.
  a.memory.setCapacity(GraphStore::RecordBytes(2) * 20);
  Watch w;
  watch(a.h, w);
  a.h.key(key::kEnter);
  // The first Enter accepts the dialog; this idle lets the hook record the message before the
  // second Enter closes it.
  a.h.idleOnce();
  a.h.key(key::kEnter);
  TGraphWindow* window = a.run();
  ASSERT_NE(window, nullptr);
  // Only bounds are checked: something was kept, but not the full set.
  EXPECT_GT(window->graph().store.SampleCount(), 0);
  EXPECT_LT(window->graph().store.SampleCount(), 501);
  EXPECT_EQ(w.boxes, (std::vector<std::string>{"\x03Мало памяти для графика"}));
}

TEST(RedrawClock, DueOnceEveryIntervalAcrossMidnight) {
  // The clock starts 200 hundredths before midnight, so the second step already wraps the counter:
  // 100 + 399 - 200 leaves now at 299.
  std::uint32_t now = kHundredthsPerDay - 200;
  RedrawClock clock([&now] { return now; }, kFreqRedrawInterval);
  const std::vector<std::pair<std::uint32_t, bool>> steps = {
      {100, false}, {399, false}, {1, true}, {499, false}, {1, true}, {5000, true}, {0, false}};
  // With an interval of 500, the steps add up to 100, 499 and 500, and only the last is due.
  // Counting then starts again: 499 is not due, 500 is. A jump of 5000 spans ten intervals yet is
  // due once, and the following step of 0 shows that the missed ones are not made up.
  for (const auto& [advance, due] : steps) {
    now = (now + advance) % kHundredthsPerDay;
    EXPECT_EQ(clock.due(), due) << now;
  }
}

}  // namespace
}  // namespace velmo
