#pragma once
// The command line of a `--` mode (--batch, --calc, --freq, --headless), read
// the same way for every mode: the mode's own name is skipped wherever it
// stands, unless the mode lists it as an option (--calc takes its expression
// so); a listed option that takes a value takes the next argument, whatever
// it is; any other argument that starts with "--" is unknown; the rest are
// plain arguments, in which start_options.h finds the options of the
// interactive program (-T, /F, ...) and the file names. Each mode walks the
// items in order, so what it reports first is what comes first.

#include <span>
#include <string_view>
#include <vector>

namespace velmo {

struct LongOption {
  std::string_view name;
  bool takesValue = false;
};

struct CommandLineItem {
  enum class Kind {
    Option,         // a listed option, with its value when it takes one
    Argument,       // not a long option
    UnknownOption,  // starts with "--" and is not listed
    MissingValue,   // a listed option that takes a value stands last
  };
  Kind kind = Kind::Argument;
  std::string_view text;   // the option or the argument as given
  std::string_view value;  // the value of an Option that takes one
};

std::vector<CommandLineItem> parseModeCommandLine(std::span<const std::string_view> args,
                                                  std::string_view mode,
                                                  std::span<const LongOption> options);

// The arguments after the program's name.
std::vector<std::string_view> commandArguments(int argc, char** argv);

}  // namespace velmo
