#pragma once
// The kinds of the nodes of a protocol formula's expression tree and the
// codes of its functions, shared by the parser that builds the trees and
// the evaluator that computes them.

#include <cstdint>

namespace velmo::protocol_node {

enum : std::uint8_t {
  kNumber = 0, kAdd = 1, kSubtract = 2, kMultiply = 3, kDivide = 4, kPower = 5,
  kBindDollar = 6, kBindHash = 7, kElement = 8, kBound = 9, kIf = 10, kFunction = 12,
  kBoundName = 13, kAt = 14, kMin = 15, kMax = 16,
};

// Function codes, in the order of kFunctionNames.
enum : std::uint8_t { kMinus = 0, kLn = 1, kLg = 2, kExp = 3, kSin = 4, kCos = 5, kTg = 6 };
inline constexpr const char* kFunctionNames[] = {"MINUS", "LN", "LG", "EXP", "SIN",
                                                 "COS",   "TG", "TR", "T"};

}  // namespace velmo::protocol_node
