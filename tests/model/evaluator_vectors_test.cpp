// Every case of the shared evaluator vectors.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <fstream>

#include "model/core/format_real.h"
#include "model/evaluator.h"
#include "tests/model/model_test_support.h"
#include "tests/support/test_support.h"

namespace velmo {
namespace {

using nlohmann::json;

// Runs the expression cases of a JSON file through Evaluate and compares error position, marker,
// value and printed text. A case carries two expected results, its own and one under "extended";
// the extended one rules, and the flags, read by hasFlag, decide where the other is accepted too.
// All cases share one context, filled once with the lookup values as elements.
bool hasFlag(const json& c, const char* flag) {
  for (const auto& f : c["flags"]) {
    if (f == flag) return true;
  }
  return false;
}

TEST(EvaluatorVectors, EveryCaseAgrees) {
  const auto dir = test::vectorsDir();
  if (!dir || !std::filesystem::exists(*dir / "evaluator.json")) GTEST_SKIP() << "no vectors";
  std::ifstream in(*dir / "evaluator.json");
  const json vectors = json::parse(in);

  ModelContext context;
  CreateModelRoot(context, "V.MOD");
  std::vector<std::pair<std::string, double>> lookup;
  for (const auto& [name, value] : vectors["lookup"].items()) lookup.emplace_back(name, value.get<double>());
  test::addValueElements(context, lookup);

  int checked = 0;
  for (const auto& c : vectors["cases"]) {
    const std::string id = c["id"];
    const std::string text = test::cp(c["text"].get<std::string>());
    // The evaluator keeps a message that is already there, so one case's text would otherwise stay
    // for the next.
    context.LastMessage.clear();
    const Evaluation result = Evaluate(context, text, nullptr, kNoLevelLimit, false);
    const bool fragile = hasFlag(c, "fragile");
    const json& extended = c["extended"];
    const int expectedPos = c["errorPos"];
    const int extendedPos = extended["errorPos"];
    if (fragile) {
      EXPECT_TRUE(result.errorPos == expectedPos || result.errorPos == extendedPos) << id << " " << c["text"];
    } else {
      EXPECT_EQ(result.errorPos, extendedPos) << id << " " << c["text"];
    }
    // Counted before the continue below, so that cases ending in an error are part of the final
    // total.
    ++checked;
    if (result.errorPos != 0) {
      continue;
    }
    EXPECT_EQ(result.marker, c["marker"].get<int>()) << id << " " << c["text"];
    // Parsed from a string, since a JSON number would pass through a double and lose digits.
    const long double extendedValue = std::strtold(extended["value"].get<std::string>().c_str(), nullptr);
    const double tolerance = c["tolerance"].is_null() ? 0.0 : c["tolerance"].get<double>();
    // Even with no tolerance given, a result of 2000 may be off by 2e-12.
    const long double slack = std::max<long double>(tolerance, std::fabs(extendedValue) * 1e-15L);
    bool close = std::fabs(result.value - extendedValue) <= slack;
    // The main value is accepted only for fragile cases, and within the tolerance alone.
    if (!close && !c["value"].is_null()) {
      close = std::fabs(result.value - c["value"].get<double>()) <= tolerance && fragile;
    }
    EXPECT_TRUE(close) << id << " " << c["text"] << " gave " << static_cast<double>(result.value)
                       << " expected " << extended["value"];
    const std::string text866 = FormatReal(result.value, 1, 0, 0);
    const std::string mainText = c["resultText"].is_null() ? "" : c["resultText"].get<std::string>();
    const std::string extendedText = extended["resultText"];
    EXPECT_TRUE(text866 == extendedText ||
                ((fragile || hasFlag(c, "result-text-sensitive")) && text866 == mainText))
        << id << " " << c["text"] << " text " << text866 << " expected " << extendedText;
  }
  EXPECT_EQ(checked, static_cast<int>(vectors["cases"].size()));
}

}  // namespace
}  // namespace velmo
