/*
 * Sorts the arguments of a mode into a flat list of classified items in one pass from left to
 * right, leaving it to the caller to act on them or report errors. The items hold views, so the
 * argument strings must outlive them.
 */
#include "app/mode_command_line.h"

#include <algorithm>

namespace velmo {

std::vector<CommandLineItem> parseModeCommandLine(std::span<const std::string_view> args,
                                                  std::string_view mode,
                                                  std::span<const LongOption> options) {
  std::vector<CommandLineItem> items;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view text = args[i];
    const auto listed = std::find_if(options.begin(), options.end(),
                                     [&](const LongOption& option) { return option.name == text; });
    // The listed options are searched before the mode's name is compared, so a mode that lists
    // itself is kept as an option.
    if (listed == options.end()) {
      if (text == mode) continue;
      const bool isLong = text.substr(0, 2) == "--";
      items.push_back({isLong ? CommandLineItem::Kind::UnknownOption : CommandLineItem::Kind::Argument,
                       text, {}});
      continue;
    }
    if (!listed->takesValue) {
      items.push_back({CommandLineItem::Kind::Option, text, {}});
    } else if (i + 1 < args.size()) {
      // The increment consumes the value, so even one starting with "--" is not classified again.
      items.push_back({CommandLineItem::Kind::Option, text, args[++i]});
    } else {
      items.push_back({CommandLineItem::Kind::MissingValue, text, {}});
    }
  }
  return items;
}

std::vector<std::string_view> commandArguments(int argc, char** argv) {
  // With argc 0 the range is empty instead of starting past its end.
  return std::vector<std::string_view>(argv + (argc > 0 ? 1 : 0), argv + argc);
}

}  // namespace velmo
