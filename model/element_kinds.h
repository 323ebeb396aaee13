#pragma once
// The 57 element kinds: codes, the two names a model may write for each, and
// the three count words that shape an element record.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace velmo {

inline constexpr int kKindCount = 57;

// The kind codes: row numbers of the kind table, in its order (None is no
// kind: a word that names none).
enum class Kind : std::int16_t {
  None = 0,
  V,
  U,
  L,
  Abs,
  Relay,
  Luft,
  Mul,
  Fid,
  FndAmp,
  FndFre,
  Fdi1,
  Fdi2,
  FndMax,
  FndMin,
  Restr,
  RegPio,
  Key,
  Div,
  Table,
  Sum,
  Tact,
  CifReg,
  Sin,
  Exp,
  Ln,
  Frict,
  Relay3,
  Relay2,
  Reg,
  Impuls,
  Fix,
  Quant,
  MaxIn,
  MinIn,
  Int,
  Param,
  Vector,
  Int0,
  Get,
  Set,
  Robot,
  Insens,
  Arctg,
  Delay,
  Syncro,
  Power,
  Vl,
  Formula,
  TimReg,
  For,
  Fload,
  Flearn,
  Fdeal,
  Ftrend,
  Tirist,
  Rnd,
  Eqn,
};
static_assert(static_cast<int>(Kind::Eqn) == kKindCount, "one code per row of the kind table");

constexpr int KindCode(Kind kind) { return static_cast<int>(kind); }

// Count rule values of nParam and nInput.
namespace rule {
inline constexpr int Any = -1;
inline constexpr int LikeParameters = -2;  // inputs only
inline constexpr int Odd = -3;
inline constexpr int Even = -4;
inline constexpr int AtLeastOne = -5;
}  // namespace rule

struct ElementKind {
  Kind code;
  std::string name;   // English, upper case, padded to 6 (code page 866)
  std::string name2;  // second name, padded to 6 (code page 866)
  std::int16_t nState;  // -1: computed by the statement (L)
  std::int16_t nParam;
  std::int16_t nInput;
};

// Row k - 1 holds code k.
const std::array<ElementKind, kKindCount>& ElementKinds();
const ElementKind& KindOf(Kind code);  // V..Eqn

// The code whose name or second name equals `word` (SameName), rows in
// order, name before name2; None when none.
Kind FindKind(std::string_view word);

// The message (code page 866) for `count` parameters under the kind's rule,
// empty when the count is allowed.
std::string CheckParameterCount(const ElementKind& kind, int count);
// The same for inputs; `parameters` is the number of parameters read.
std::string CheckInputCount(const ElementKind& kind, int count, int parameters);

}  // namespace velmo
