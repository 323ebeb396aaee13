/*
 * Turns a compile-time table of UTF-8 rows into code page 866 kind records, looks them up by code
 * or by either name, and checks counts of parameters and inputs against the rules in a record. The
 * records are built at the first call of ElementKinds, which KindOf and FindKind both go through.
 * A word becomes a code in FindKind, KindOf gives the record for it, and the two checks take that
 * record and answer with a message or an empty string.
 */
#include "model/element_kinds.h"

#include "model/core/cp866.h"
#include "model/model_messages.h"

namespace velmo {

namespace {

// Names stay plain literals here so that the table can be constexpr and its order checked at
// compile time; the std::string form is made at run time.
struct KindRow {
  Kind code;
  const char* name;   // UTF-8
  const char* name2;  // UTF-8
  // In nParam and nInput a negative number is a rule value and any other an exact count: DIV takes
  // exactly 2 inputs, SUM (-5) at least one.
  std::int16_t nState, nParam, nInput;
};

// Code order: row k - 1 is code k (checked below).
constexpr KindRow kRows[kKindCount] = {
    {Kind::V, "V", "V", 1, -4, 0},
    {Kind::U, "U", "U", 1, 1, -5},
    {Kind::L, "L", "L", -1, -1, -5},
    {Kind::Abs, "ABS", "МОДУЛЬ", 1, 0, -5},
    {Kind::Relay, "RELAY", "РЕЛЕ", 1, 3, -5},
    {Kind::Luft, "LUFT", "ЛЮФТ", 1, 1, -5},
    {Kind::Mul, "MUL", "УМН", 1, 2, -5},
    {Kind::Fid, "FID", "ФИД", 2, 1, -5},
    {Kind::FndAmp, "FNDAMP", "АНАМПЛ", 3, 1, -5},
    {Kind::FndFre, "FNDFRE", "АНЧАСТ", 4, 0, -5},
    {Kind::Fdi1, "FDI1", "ФДИ1", 2, 1, -5},
    {Kind::Fdi2, "FDI2", "ФДИ2", 2, 1, -5},
    {Kind::FndMax, "FNDMAX", "АНМАКС", 3, 0, -5},
    {Kind::FndMin, "FNDMIN", "АНМИН", 3, 0, -5},
    {Kind::Restr, "RESTR", "ОГР", 1, 3, -5},
    {Kind::RegPio, "РЕГПИО", "РЕГПИО", 3, 3, -5},
    {Kind::Key, "KEY", "КЛЮЧ", 1, 0, -5},
    {Kind::Div, "DIV", "ДЕЛ", 1, 2, 2},
    {Kind::Table, "TABLE", "ТАБЛИЦ", 1, -3, -5},
    {Kind::Sum, "SUM", "СУМ", 1, -5, -5},
    {Kind::Tact, "TACT", "ГЕНТАК", 2, 2, 0},
    {Kind::CifReg, "ЦИФРЕГ", "ЦИФРЕГ", 4, 10, -5},
    {Kind::Sin, "SIN", "SIN", 1, 3, -1},
    {Kind::Exp, "EXP", "EXP", 1, 3, -5},
    {Kind::Ln, "LN", "LN", 1, 3, -5},
    {Kind::Frict, "FRICT", "ТРЕНИЕ", 2, 2, -5},
    {Kind::Relay3, "RELAY3", "РЕЛЕ3", 1, 3, -5},
    {Kind::Relay2, "RELAY2", "РЕЛЕ2", 1, 4, -5},
    {Kind::Reg, "REG", "РЕГОГР", 3, 6, -5},
    {Kind::Impuls, "IMPULS", "ГЕНИМП", 2, 4, 0},
    {Kind::Fix, "FIX", "ФИКСАТ", 3, 0, -5},
    {Kind::Quant, "QUANT", "КВАНТ", 1, 1, -5},
    {Kind::MaxIn, "MAXIN", "МАКСИМ", 1, 2, -5},
    {Kind::MinIn, "MININ", "МИНИМУ", 1, 2, -5},
    {Kind::Int, "INT", "ИНТЕГР", 2, 3, -5},
    {Kind::Param, "PARAM", "ПАРАМЕ", 1, 0, -5},
    {Kind::Vector, "VECTOR", "МОДВЕК", 1, 0, -5},
    {Kind::Int0, "INT0", "ИНТСБР", 2, 3, -5},
    {Kind::Get, "GET", "Get", 1, 2, 0},
    {Kind::Set, "SET", "Set", 0, 1, -5},
    {Kind::Robot, "ROBOT", "Robot", 0, -1, 0},
    {Kind::Insens, "INSENS", "НЕЧСТВ", 1, 1, -5},
    {Kind::Arctg, "ARCTG", "ARCTG", 1, 3, -5},
    {Kind::Delay, "DELAY", "ЗАДЕРЖ", 1027, 1, -5},
    {Kind::Syncro, "SYNCRO", "СИНХРО", 0, 1, 3},
    {Kind::Power, "POWER", "СТЕПЕН", 1, 4, -5},
    {Kind::Vl, "VL", "VL", 1, -4, 0},
    {Kind::Formula, "=", "=", 1, -1, 0},
    {Kind::TimReg, "TIMREG", "ТПП", 3, 2, -5},
    {Kind::For, "FOR", "for", 2, -1, -1},
    {Kind::Fload, "FLOAD", "fload", 1, -1, -1},
    {Kind::Flearn, "FLEARN", "flearn", 2, 0, 2},
    {Kind::Fdeal, "FDEAL", "fdeal", 5, 4, -5},
    {Kind::Ftrend, "FTREND", "ftrend", 1, 1, 0},
    {Kind::Tirist, "TIRIST", "ТИРИСТ", 2, 0, -5},
    {Kind::Rnd, "RND", "rnd", 1, 8, -1},
    {Kind::Eqn, "EQN", "eqn", 1, 4, 0},
};

// KindOf indexes by code without a search, so a row out of place would silently give the record of
// another kind.
constexpr bool rowsInCodeOrder() {
  for (int i = 0; i < kKindCount; ++i) {
    if (KindCode(kRows[i].code) != i + 1) return false;
  }
  return true;
}
static_assert(rowsInCodeOrder(), "row k - 1 of the kind table is code k");

// Conversion has to come before padding, because resize counts bytes and a Cyrillic letter takes
// two in UTF-8 but one in code page 866: РЕЛЕ goes from 8 bytes to 4, then to 6 with two blanks.
std::string padded(const char* utf8) {
  std::string name = utf8ToCp866(utf8);
  name.resize(6, ' ');
  return name;
}

std::array<ElementKind, kKindCount> buildKinds() {
  std::array<ElementKind, kKindCount> kinds;
  for (int i = 0; i < kKindCount; ++i) {
    const KindRow& row = kRows[i];
    kinds[static_cast<std::size_t>(i)] = ElementKind{
        row.code, padded(row.name), padded(row.name2), row.nState, row.nParam, row.nInput};
  }
  return kinds;
}

// Here n is the count the kind requires, not the count that was found.
std::string mustBe(int n, const char* suffix) {
  return ru(msg::kMustBe) + std::to_string(n) + ru(suffix);
}

}  // namespace

const std::array<ElementKind, kKindCount>& ElementKinds() {
  // Built once from the UTF-8 source texts; never changed afterwards.
  static const std::array<ElementKind, kKindCount> kinds = buildKinds();
  return kinds;
}

// Code 5 (Relay) reads index 4. None has no row and would give index -1, so a result of FindKind
// has to be compared with None before it comes here.
const ElementKind& KindOf(Kind code) {
  return ElementKinds()[static_cast<std::size_t>(KindCode(code) - 1)];
}

Kind FindKind(std::string_view word) {
  for (const ElementKind& kind : ElementKinds()) {
    if (SameName(kind.name, word) || SameName(kind.name2, word)) return kind.code;
  }
  return Kind::None;
}

// Zero passes the Even rule here but not in CheckInputCount: V is accepted with no parameters,
// while the same rule on inputs asks for at least two.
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
    // What remains are exact counts, 0 included, so ABS with one parameter gets the message built
    // around 0.
    default:
      return count == kind.nParam ? std::string() : mustBe(kind.nParam, msg::kParametersSuffix);
  }
}

// The number of parameters matters under LikeParameters only; the other rules look at the input
// count alone.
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
