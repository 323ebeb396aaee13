#include "model/element_kinds.h"

#include "model/core/cp866.h"
#include "model/model_messages.h"

namespace velmo {

namespace {

struct KindRow {
  const char* name;   // UTF-8
  const char* name2;  // UTF-8
  std::int16_t nState, nParam, nInput;
};

// Code order: row k - 1 is code k.
constexpr KindRow kRows[kKindCount] = {
    {"V", "V", 1, -4, 0},
    {"U", "U", 1, 1, -5},
    {"L", "L", -1, -1, -5},
    {"ABS", "МОДУЛЬ", 1, 0, -5},
    {"RELAY", "РЕЛЕ", 1, 3, -5},
    {"LUFT", "ЛЮФТ", 1, 1, -5},
    {"MUL", "УМН", 1, 2, -5},
    {"FID", "ФИД", 2, 1, -5},
    {"FNDAMP", "АНАМПЛ", 3, 1, -5},
    {"FNDFRE", "АНЧАСТ", 4, 0, -5},
    {"FDI1", "ФДИ1", 2, 1, -5},
    {"FDI2", "ФДИ2", 2, 1, -5},
    {"FNDMAX", "АНМАКС", 3, 0, -5},
    {"FNDMIN", "АНМИН", 3, 0, -5},
    {"RESTR", "ОГР", 1, 3, -5},
    {"РЕГПИО", "РЕГПИО", 3, 3, -5},
    {"KEY", "КЛЮЧ", 1, 0, -5},
    {"DIV", "ДЕЛ", 1, 2, 2},
    {"TABLE", "ТАБЛИЦ", 1, -3, -5},
    {"SUM", "СУМ", 1, -5, -5},
    {"TACT", "ГЕНТАК", 2, 2, 0},
    {"ЦИФРЕГ", "ЦИФРЕГ", 4, 10, -5},
    {"SIN", "SIN", 1, 3, -1},
    {"EXP", "EXP", 1, 3, -5},
    {"LN", "LN", 1, 3, -5},
    {"FRICT", "ТРЕНИЕ", 2, 2, -5},
    {"RELAY3", "РЕЛЕ3", 1, 3, -5},
    {"RELAY2", "РЕЛЕ2", 1, 4, -5},
    {"REG", "РЕГОГР", 3, 6, -5},
    {"IMPULS", "ГЕНИМП", 2, 4, 0},
    {"FIX", "ФИКСАТ", 3, 0, -5},
    {"QUANT", "КВАНТ", 1, 1, -5},
    {"MAXIN", "МАКСИМ", 1, 2, -5},
    {"MININ", "МИНИМУ", 1, 2, -5},
    {"INT", "ИНТЕГР", 2, 3, -5},
    {"PARAM", "ПАРАМЕ", 1, 0, -5},
    {"VECTOR", "МОДВЕК", 1, 0, -5},
    {"INT0", "ИНТСБР", 2, 3, -5},
    {"GET", "Get", 1, 2, 0},
    {"SET", "Set", 0, 1, -5},
    {"ROBOT", "Robot", 0, -1, 0},
    {"INSENS", "НЕЧСТВ", 1, 1, -5},
    {"ARCTG", "ARCTG", 1, 3, -5},
    {"DELAY", "ЗАДЕРЖ", 1027, 1, -5},
    {"SYNCRO", "СИНХРО", 0, 1, 3},
    {"POWER", "СТЕПЕН", 1, 4, -5},
    {"VL", "VL", 1, -4, 0},
    {"=", "=", 1, -1, 0},
    {"TIMREG", "ТПП", 3, 2, -5},
    {"FOR", "for", 2, -1, -1},
    {"FLOAD", "fload", 1, -1, -1},
    {"FLEARN", "flearn", 2, 0, 2},
    {"FDEAL", "fdeal", 5, 4, -5},
    {"FTREND", "ftrend", 1, 1, 0},
    {"TIRIST", "ТИРИСТ", 2, 0, -5},
    {"RND", "rnd", 1, 8, -1},
    {"EQN", "eqn", 1, 4, 0},
};

std::string padded(const char* utf8) {
  std::string name = utf8ToCp866(utf8);
  name.resize(6, ' ');
  return name;
}

std::array<ElementKind, kKindCount> buildKinds() {
  std::array<ElementKind, kKindCount> kinds;
  for (int i = 0; i < kKindCount; ++i) {
    const KindRow& row = kRows[i];
    kinds[static_cast<std::size_t>(i)] = ElementKind{static_cast<std::int16_t>(i + 1), padded(row.name),
                                                    padded(row.name2), row.nState, row.nParam,
                                                    row.nInput};
  }
  return kinds;
}

std::string mustBe(int n, const char* suffix) {
  return ru(msg::kMustBe) + std::to_string(n) + ru(suffix);
}

}  // namespace

const std::array<ElementKind, kKindCount>& ElementKinds() {
  // Built once from the UTF-8 source texts; never changed afterwards.
  static const std::array<ElementKind, kKindCount> kinds = buildKinds();
  return kinds;
}

const ElementKind& KindOf(int code) { return ElementKinds()[static_cast<std::size_t>(code - 1)]; }

int FindKind(std::string_view word) {
  for (const ElementKind& kind : ElementKinds()) {
    if (SameName(kind.name, word) || SameName(kind.name2, word)) return kind.code;
  }
  return 0;
}

std::string CheckParameterCount(const ElementKind& kind, int count) {
  switch (kind.nParam) {
    case rule::Any:
    case rule::LikeParameters:
      return {};
    case rule::AtLeastOne:
      return count >= 1 ? std::string() : ru(msg::kNeedParameter);
    case rule::Odd:
      return count % 2 == 1 ? std::string() : ru(msg::kOddParameters);
    case rule::Even:
      return count % 2 == 0 ? std::string() : ru(msg::kEvenParameters);
    default:
      return count == kind.nParam ? std::string() : mustBe(kind.nParam, msg::kParametersSuffix);
  }
}

std::string CheckInputCount(const ElementKind& kind, int count, int parameters) {
  switch (kind.nInput) {
    case rule::Any:
      return {};
    case rule::AtLeastOne:
      return count >= 1 ? std::string() : ru(msg::kNeedInput);
    case rule::Odd:
      return count % 2 == 1 ? std::string() : ru(msg::kOddInputs);
    case rule::Even:
      return (count >= 2 && count % 2 == 0) ? std::string() : ru(msg::kEvenInputs);
    case rule::LikeParameters:
      return count == parameters ? std::string() : ru(msg::kInputsLikeParameters);
    default:
      return count == kind.nInput ? std::string() : mustBe(kind.nInput, msg::kInputsSuffix);
  }
}

}  // namespace velmo
