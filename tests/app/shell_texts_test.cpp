// The idle indicator, the exit report, the option dialogs' texts and the
// message for commands that are not there yet.
#include <gtest/gtest.h>

#include "app/about_text.h"
#include "app/idle_indicator.h"
#include "app/memory_report.h"
#include "app/not_available.h"
#include "app/option_dialogs.h"
#include "app/version.h"
#include "model/core/cp866.h"

namespace velmo {
namespace {

// Checks the texts the shell shows by comparing them with complete expected strings, spaces and
// control characters included. Times are passed as hundredths of a second since midnight, so
// 9:05:07 is 3270700. Screen texts in Russian are CP866 and are converted to UTF-8 before they are
// compared, while the exit report is compared as it comes. Only the idle indicator keeps state
// between calls: the text it last saw.
std::uint32_t at(int h, int m, int s, int hundredths = 0) {
  return static_cast<std::uint32_t>(((h * 60 + m) * 60 + s) * 100 + hundredths);
}

TEST(IdleIndicator, TextAndRedrawOnlyOnChange) {
  EXPECT_EQ(idleIndicatorText(640 * 1024, at(9, 5, 7)), "~Mem~   640k ~ 09:05:07 ");
  // The number is padded to five places but grows when it needs more, and the 99 hundredths are
  // dropped, not rounded up. The LL suffix keeps the product from overflowing a 32-bit int.
  EXPECT_EQ(idleIndicatorText(123456789LL * 1024, at(23, 59, 59, 99)),
            "~Mem~ 123456789k ~ 23:59:59 ");
  IdleIndicator indicator;
  const std::int64_t free = 64 << 20;
  // Nothing has been drawn yet, so the first text counts as a change.
  EXPECT_TRUE(indicator.changed(idleIndicatorText(free, at(12, 0, 0, 10))));
  // Later in the same second and with the same memory: nothing to draw.
  EXPECT_FALSE(indicator.changed(idleIndicatorText(free, at(12, 0, 0, 99))));
  EXPECT_TRUE(indicator.changed(idleIndicatorText(free, at(12, 0, 1))));
  // 4096 bytes are 4k, enough to alter the number shown while the time stands still.
  EXPECT_TRUE(indicator.changed(idleIndicatorText(free - 4096, at(12, 0, 1))));
  // Forgets the last text, so the same one has to be drawn again.
  indicator.invalidate();
  EXPECT_TRUE(indicator.changed(idleIndicatorText(free - 4096, at(12, 0, 1))));
}

TEST(ExitReport, SilentWhenAllMemoryCameBack) {
  EXPECT_EQ(memoryReport(1000, 1000), "");
  EXPECT_EQ(memoryReport(1000, 400), "\n\nНе освобождено памяти: 600\n");
  // The report is the first figure minus the second, and a negative difference is reported too;
  // only equal figures give an empty text.
  EXPECT_EQ(memoryReport(400, 1000), "\n\nНе освобождено памяти: -600\n");
}

TEST(OptionDialogs, Texts) {
  RadioDialogSpec screen = screenModeDialogSpec();
  EXPECT_EQ(screen.title.english, "Screen Mode");
  EXPECT_EQ(cp866ToUtf8(screen.title.russian), "Графич. режим");
  ASSERT_EQ(screen.items.size(), 7u);
  // Needs no conversion: the text is plain ASCII, which CP866 and UTF-8 encode alike.
  EXPECT_EQ(screen.items[1].russian, " VGA 640x350x16");

  RadioDialogSpec language = languageDialogSpec();
  EXPECT_EQ(language.title.english, "Language");
  EXPECT_EQ(cp866ToUtf8(language.title.russian), "Язык");
  ASSERT_EQ(language.items.size(), 2u);
  EXPECT_EQ(language.items[0].english, "~E~nglish");
  EXPECT_EQ(cp866ToUtf8(language.items[1].russian), "~Р~усский");

  RadioDialogSpec transcoder = transcoderDialogSpec();
  EXPECT_EQ(cp866ToUtf8(transcoder.title.russian), "Русификатор");
  ASSERT_EQ(transcoder.items.size(), 2u);
  EXPECT_EQ(transcoder.items[1].english, "~I~nternal");
  EXPECT_EQ(cp866ToUtf8(transcoder.items[0].russian), "В~н~ешний");
  for (const RadioDialogSpec* spec : {&screen, &language, &transcoder}) {
    EXPECT_TRUE(spec->subtitle.english.empty() && spec->subtitle.russian.empty());
  }
}

TEST(AboutText, NameAndVersionInBothLanguages) {
  // The version comes from programVersion(), so a new version number does not break this test.
  EXPECT_EQ(aboutText(Language::English),
            std::string("\x03VELMO\r\x03Simulator of dynamic systems\r\r\x03Version ") +
                programVersion());
  EXPECT_EQ(cp866ToUtf8(aboutText(Language::Russian)),
            std::string("\x03VELMO\r\x03Моделирование динамических систем\r\r\x03Версия ") +
                programVersion());
}

TEST(NotAvailable, NamesTheCommandInTheLanguage) {
  EXPECT_EQ(notAvailableMessage(cmFrequency, Language::English),
            "\x03Not available yet:\r\x03" "Frequency analysis");
  EXPECT_EQ(cp866ToUtf8(notAvailableMessage(cmCalculator, Language::Russian)),
            "\x03Пока недоступно:\r\x03Калькулятор");
  EXPECT_EQ(commandTitle(cmPrinterSetup, Language::English), "Printer");
  // A number without a title falls back to "#" and the number itself.
  EXPECT_EQ(commandTitle(9999, Language::English), "#9999");
}

}  // namespace
}  // namespace velmo
