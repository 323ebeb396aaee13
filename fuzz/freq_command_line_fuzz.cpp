// The --freq options come from whoever starts the program; every option list
// must parse or be refused, and whatever parses and passes the input checks
// must compute to the end.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "app/freq_command_line.h"
#include "freq/frequency_sweep.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  std::vector<std::string_view> args;  // the arguments, separated by NUL bytes
  for (std::size_t nul; (nul = input.find('\0')) != std::string_view::npos;) {
    args.push_back(input.substr(0, nul));
    input.remove_prefix(nul + 1);
  }
  args.push_back(input);
  const auto parsed = velmo::parseFreqCommandLine(args);
  if (parsed.ok && !velmo::checkFreqSettings(parsed.line.settings))
    velmo::FrequencySweep::computeAll(parsed.line.settings);
  return 0;
}
