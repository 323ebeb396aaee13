#pragma once
// The 57 element kinds: codes, the two names a model may write for each, and
// the three count words that shape an element record.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace velmo {

inline constexpr int kKindCount = 57;

// Kind codes that the compiler and the engine treat specially.
namespace kind {
inline constexpr int V = 1;
inline constexpr int L = 3;
inline constexpr int Table = 19;
inline constexpr int Maxin = 33;
inline constexpr int Minin = 34;
inline constexpr int Get = 39;
inline constexpr int Set = 40;
inline constexpr int Robot = 41;
inline constexpr int Delay = 44;
inline constexpr int Formula = 48;
inline constexpr int For = 50;
inline constexpr int Fload = 51;
inline constexpr int Eqn = 57;
}  // namespace kind

// Count rule values of nParam and nInput.
namespace rule {
inline constexpr int Any = -1;
inline constexpr int LikeParameters = -2;  // inputs only
inline constexpr int Odd = -3;
inline constexpr int Even = -4;
inline constexpr int AtLeastOne = -5;
}  // namespace rule

struct ElementKind {
  std::int16_t code;
  std::string name;   // English, upper case, padded to 6 (code page 866)
  std::string name2;  // second name, padded to 6 (code page 866)
  std::int16_t nState;  // -1: computed by the statement (L)
  std::int16_t nParam;
  std::int16_t nInput;
};

// Row k - 1 holds code k.
const std::array<ElementKind, kKindCount>& ElementKinds();
const ElementKind& KindOf(int code);  // code 1..57

// The code whose name or second name equals `word` (SameName), rows in
// order, name before name2; 0 when none.
int FindKind(std::string_view word);

// The message (code page 866) for `count` parameters under the kind's rule,
// empty when the count is allowed.
std::string CheckParameterCount(const ElementKind& kind, int count);
// The same for inputs; `parameters` is the number of parameters read.
std::string CheckInputCount(const ElementKind& kind, int count, int parameters);

}  // namespace velmo
