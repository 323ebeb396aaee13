#pragma once
// The expression evaluator: reads an expression text (without blanks)
// character by character and computes its value as it goes. There is no
// compiled form; formula elements are evaluated from their text every step.

#include <string>
#include <string_view>

#include "model/model_context.h"

namespace velmo {

inline constexpr std::size_t kMaxExpressionLength = 255;
inline constexpr int kNoLevelLimit = 9999;

struct Evaluation {
  long double value = 0;  // 0 after an error
  int errorPos = 0;       // 0, or the 1-based position of the failing character
  // 0: a plain number; 1: an operator, a parenthesis or a name was met;
  // 2: an element value was read.
  int marker = 0;
  bool ok() const { return errorPos == 0; }
};

// Names are element outputs of the context's model (or, when `research` is
// given, its axis names). `levelLimit` and `ask` are FindSignal's. The
// marker is also left in context.ResultMarker. A text longer than the 255
// characters an expression may have fails at its 256th character.
Evaluation Evaluate(ModelContext& context, std::string_view text, const ResearchNames* research,
                    int levelLimit, bool ask);

// `Power` of base x and exponent y; false when y·ln|x| exceeds 87.
bool Power(long double x, long double y, long double& result);

// The element called `name` (SameName) and the address of its signal n, or
// null. A signal number beyond the element, or an element of an inner loop
// level that may not be used, sets LastMessage and ModelStatus 1.
Real48* FindSignal(ModelContext& context, std::string_view name, int n, int levelLimit, bool ask);

// Trailing and leading blanks removed (for names in messages).
std::string TrimName(std::string_view name);

}  // namespace velmo
