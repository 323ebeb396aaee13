#pragma once
// The help file: numbered topics, each with a title and a text in both
// languages. Texts mark a cross reference as {shown text:topic number}.
//
// The file is written by the build from our help source (help_source.h) and
// read by the help viewer, through the compressed stream (io/): "VHLP" and
// version 2 (i16), the help index object (type 10001: count, topic numbers)
// and each topic object (type 10000: number, then four strings: English
// title, Russian title, English text, Russian text, each an i32 length and
// code page 866 bytes) in a compressed unit of its own.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "model/core/text_pair.h"

namespace velmo {

inline constexpr int kHelpContentsTopic = 0;
inline constexpr int kHelpLicenceTopic = 37;
inline constexpr int kHelpFaqTopic = 38;

struct HelpTopic {
  int number = 0;
  TextPair title;
  TextPair text;
};

struct HelpFile {
  std::vector<HelpTopic> topics;
  const HelpTopic* find(int number) const;
};

std::vector<std::uint8_t> encodeHelpFile(const HelpFile& help);
// Nothing, with a message, for anything that is not a whole help file.
std::optional<HelpFile> decodeHelpFile(std::span<const std::uint8_t> bytes, std::string& error);
std::optional<HelpFile> readHelpFile(const std::filesystem::path& path, std::string& error);

// A topic laid out for the screen: the lines (references shown by their
// text) and where the references are.
struct HelpLink {
  int line = 0;
  int column = 0;
  int length = 0;
  int topic = 0;
};
struct HelpPage {
  std::vector<std::string> lines;
  std::vector<HelpLink> links;
};
// Lines break at '\n' and, for longer ones, at the last blank before
// `columns`; a reference is never broken. A wrapped line that starts with
// blanks (a table row) goes on under its second column.
HelpPage layoutHelpText(const std::string& text, int columns);

}  // namespace velmo
