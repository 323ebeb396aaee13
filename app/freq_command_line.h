#pragma once
// The batch form of the frequency analysis:
//   --freq [--num "b0,b1,..."] [--den "a0,a1,..."] [--from W0] [--to W1]
//          [--kind 0|1|2] [--png WxH] --out FILE
// Coefficients are in ascending powers of s; what is not given keeps the
// dialog's initial value.

#include <span>
#include <string>
#include <string_view>

#include "freq/freq_settings.h"

namespace velmo {

struct FreqCommandLine {
  FreqSettings settings;
  std::string outPath;
  int pngWidth = 0;  // --png WxH: a picture of the graph as FILE.png; 0: none
  int pngHeight = 0;
};

struct FreqCommandLineResult {
  bool ok = false;
  FreqCommandLine line;
  std::string error;  // UTF-8, when not ok
};

// Reads the options (a "--freq" among them is skipped). Only the form of the
// options is checked here; checkFreqSettings judges the values.
FreqCommandLineResult parseFreqCommandLine(std::span<const std::string_view> args);

}  // namespace velmo
