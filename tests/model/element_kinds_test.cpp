// The kind table is stored data: codes, names and counts are pinned.

#include <gtest/gtest.h>

#include "model/element_kinds.h"
#include "tests/model/model_test_support.h"

namespace velmo {
namespace {

// Pins the stored table of element kinds and the functions that read it: the lookup by either
// name, and the checks of parameter and input counts with their messages. A row's place fixes its
// code, row i having code i + 1, so inserting a row shifts the codes after it. A negative count is
// a rule, not a number: in the cases tested here -1 allows any count, -3 asks for an odd one, -4
// for an even one and -5 for at least one.
TEST(ElementKinds, EveryRowIsPinned) {
  // code: name | name2 | nState nParam nInput
  const char* const expected[kKindCount] = {
      "V|V|1,-4,0",           "U|U|1,1,-5",           "L|L|-1,-1,-5",
      "ABS|МОДУЛЬ|1,0,-5",    "RELAY|РЕЛЕ|1,3,-5",    "LUFT|ЛЮФТ|1,1,-5",
      "MUL|УМН|1,2,-5",       "FID|ФИД|2,1,-5",       "FNDAMP|АНАМПЛ|3,1,-5",
      "FNDFRE|АНЧАСТ|4,0,-5", "FDI1|ФДИ1|2,1,-5",     "FDI2|ФДИ2|2,1,-5",
      "FNDMAX|АНМАКС|3,0,-5", "FNDMIN|АНМИН|3,0,-5",  "RESTR|ОГР|1,3,-5",
      "РЕГПИО|РЕГПИО|3,3,-5", "KEY|КЛЮЧ|1,0,-5",      "DIV|ДЕЛ|1,2,2",
      "TABLE|ТАБЛИЦ|1,-3,-5", "SUM|СУМ|1,-5,-5",      "TACT|ГЕНТАК|2,2,0",
      "ЦИФРЕГ|ЦИФРЕГ|4,10,-5", "SIN|SIN|1,3,-1",      "EXP|EXP|1,3,-5",
      "LN|LN|1,3,-5",         "FRICT|ТРЕНИЕ|2,2,-5",  "RELAY3|РЕЛЕ3|1,3,-5",
      "RELAY2|РЕЛЕ2|1,4,-5",  "REG|РЕГОГР|3,6,-5",    "IMPULS|ГЕНИМП|2,4,0",
      "FIX|ФИКСАТ|3,0,-5",    "QUANT|КВАНТ|1,1,-5",   "MAXIN|МАКСИМ|1,2,-5",
      "MININ|МИНИМУ|1,2,-5",  "INT|ИНТЕГР|2,3,-5",    "PARAM|ПАРАМЕ|1,0,-5",
      "VECTOR|МОДВЕК|1,0,-5", "INT0|ИНТСБР|2,3,-5",   "GET|Get|1,2,0",
      "SET|Set|0,1,-5",       "ROBOT|Robot|0,-1,0",   "INSENS|НЕЧСТВ|1,1,-5",
      "ARCTG|ARCTG|1,3,-5",   "DELAY|ЗАДЕРЖ|1027,1,-5", "SYNCRO|СИНХРО|0,1,3",
      "POWER|СТЕПЕН|1,4,-5",  "VL|VL|1,-4,0",         "=|=|1,-1,0",
      "TIMREG|ТПП|3,2,-5",    "FOR|for|2,-1,-1",      "FLOAD|fload|1,-1,-1",
      "FLEARN|flearn|2,0,2",  "FDEAL|fdeal|5,4,-5",   "FTREND|ftrend|1,1,0",
      "TIRIST|ТИРИСТ|2,0,-5", "RND|rnd|1,8,-1",       "EQN|eqn|1,4,0",
  };
  const auto& kinds = ElementKinds();
  for (int i = 0; i < kKindCount; ++i) {
    const ElementKind& k = kinds[static_cast<std::size_t>(i)];
    EXPECT_EQ(KindCode(k.code), i + 1);
    // Names are padded with blanks to six bytes, one byte per letter in code page 866; TrimName
    // drops the padding for the row comparison below.
    EXPECT_EQ(k.name.size(), 6u);
    EXPECT_EQ(k.name2.size(), 6u);
    const std::string row = test::utf8(TrimName(k.name)) + "|" + test::utf8(TrimName(k.name2)) + "|" +
                            std::to_string(k.nState) + "," + std::to_string(k.nParam) + "," +
                            std::to_string(k.nInput);
    EXPECT_EQ(row, expected[i]) << "code " << i + 1;
  }
  // Code page 866 bytes as stored: МОДУЛЬ.
  EXPECT_EQ(KindOf(Kind::Abs).name2, "\x8C\x8E\x84\x93\x8B\x9C");
}

// Only the first six characters count: ТАБЛИЦА is cut to ТАБЛИЦ and found, while INTEGRAL becomes
// INTEGR, which matches no row, not even INT. An unknown word gives code 0.
TEST(ElementKinds, FindKindByEitherNameInAnyCaseAndLength) {
  const std::pair<const char*, int> cases[] = {
      {"МОДУЛЬ", 4}, {"abs", 4},    {"модуль", 4}, {"ТАБЛИЦА", 19}, {"ПАРАМЕТР", 36},
      {"table", 19}, {"Get", 39},   {"FOR", 50},   {"for", 50},     {"=", 48},
      {"RELAY3", 27}, {"РЕЛЕ2", 28}, {"XYZ", 0},   {"INTEGRAL", 0}, {"FLOAD", 51},
  };
  for (const auto& [word, code] : cases)
    EXPECT_EQ(KindCode(FindKind(test::cp(word))), code) << word;
}

TEST(ElementKinds, CountRulesAndTheirMessages) {
  struct Case {
    int code;
    bool inputs;
    int count;
    // Passed only to the input check, which needs it for the rule that compares the two counts.
    int parameters;
    const char* message;  // "" when allowed
  };
  const Case cases[] = {
      {20, false, 0, 0, "должен быть хотя бы один параметр"},
      {20, false, 1, 0, ""},
      {19, false, 4, 0, "количество параметров должно быть нечетным"},
      {19, false, 5, 0, ""},
      {1, false, 0, 0, ""},  // V with no parameters: 0 is even
      {1, false, 3, 0, "количество параметров должно быть четным"},
      {5, false, 2, 0, "должно быть ~3~ параметра(ов)"},
      {48, false, 9, 0, ""},
      {2, true, 0, 1, "должен быть хотя бы один вход"},
      {18, true, 1, 2, "должно быть ~2~ входа(ов)"},
      {18, true, 2, 2, ""},
      {21, true, 0, 2, ""},
      {23, true, 0, 3, ""},
      {45, true, 3, 1, ""},
  };
  for (const Case& c : cases) {
    const ElementKind& kind = KindOf(Kind(c.code));
    const std::string message = c.inputs ? CheckInputCount(kind, c.count, c.parameters)
                                         : CheckParameterCount(kind, c.count);
    EXPECT_EQ(test::utf8(message), c.message) << c.code << " " << c.count;
  }
  // The rules no kind of the table uses for inputs.
  ElementKind odd = KindOf(Kind::U);
  // odd is a copy of the row of U, so changing its rule leaves the table as it was.
  odd.nInput = rule::Odd;
  EXPECT_EQ(test::utf8(CheckInputCount(odd, 0, 0)), "количество входов должно быть нечетным");
  odd.nInput = rule::Even;
  // Zero inputs are refused here, although V accepts zero parameters under its even rule; two
  // inputs pass.
  EXPECT_EQ(test::utf8(CheckInputCount(odd, 0, 0)), "количество входов должно быть четным");
  EXPECT_EQ(CheckInputCount(odd, 2, 0), "");
  odd.nInput = rule::LikeParameters;
  EXPECT_EQ(test::utf8(CheckInputCount(odd, 2, 3)), "количество входов и параметров должно быть одинаково");
}

}  // namespace
}  // namespace velmo
