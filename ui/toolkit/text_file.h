#pragma once
// Reading and writing the text files of editor windows. Files are code page
// 866 or UTF-8, with CR LF or LF line ends; inside, text is code page 866
// and lines end with '\n' alone. A file is written back in the encoding it
// was read in.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

#include "model/core/text_encoding.h"

namespace velmo {

struct TextFileContent {
  std::string text;     // '\n' line ends
  bool crlf = true;     // write back with CR LF (new files get CR LF)
  TextEncoding encoding = TextEncoding::Cp866;  // new files are code page 866
  bool byteOrderMark = false;                   // a UTF-8 file that began with one
  // Characters of a UTF-8 file that code page 866 lacks; they read as '?'.
  std::size_t unmappedCount = 0;
  std::optional<UnmappedCharacter> firstUnmapped = std::nullopt;
};

// False with a message when the file cannot be read. A ^Z at the end (an
// old end-of-file mark) is dropped.
bool readTextFile(const std::filesystem::path& path, TextFileContent& content,
                  std::string& error);

// The name of the backup: the same name with the extension BAK.
std::filesystem::path backupName(const std::filesystem::path& path);

// Writes through a temporary file in the same directory. When the file
// existed, the previous version becomes the .BAK file (replacing an older
// one). On failure the previous file stays as it was and a message says why.
bool writeTextFile(const std::filesystem::path& path, const TextFileContent& content,
                   std::string& error);

}  // namespace velmo
