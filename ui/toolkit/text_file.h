#pragma once
// Reading and writing the text files of editor windows. Files are code page
// 866 with CR LF or LF line ends; inside, lines end with '\n' alone.

#include <filesystem>
#include <string>

namespace velmo {

struct TextFileContent {
  std::string text;     // '\n' line ends
  bool crlf = true;     // write back with CR LF (new files get CR LF)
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
