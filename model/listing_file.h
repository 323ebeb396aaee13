#pragma once
// The listing of a compile (model name with extension PRN): the echoed source
// with computed constants and the error lines. Written to a temporary next
// to the target and renamed over it when closed, so a failed write never
// replaces a good listing.

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "model/core/safe_file_write.h"
#include "model/core/text_encoding.h"

namespace velmo {

class ListingFile {
 public:
  ListingFile() = default;
  ~ListingFile();
  ListingFile(const ListingFile&) = delete;
  ListingFile& operator=(const ListingFile&) = delete;

  // False when the temporary cannot be created. The text handed to write()
  // is code page 866; a UTF-8 listing is converted on the way out.
  bool open(const std::filesystem::path& path, TextEncoding encoding = TextEncoding::Cp866);
  bool isOpen() const { return out_ != nullptr; }
  void write(std::string_view text);
  void put(char c);
  // Moves the written text into place; false when writing or renaming failed.
  bool close();
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
  std::unique_ptr<SafeFileWriter> out_;  // null while no listing is written
  TextEncoding encoding_ = TextEncoding::Cp866;
};

// The generated-file name of a model file: its last three characters
// replaced by `extension`, in `tempDir` when that is not empty.
std::filesystem::path GeneratedFileName(const std::string& modelFileName,
                                        const std::string& extension,
                                        const std::string& tempDir);

}  // namespace velmo
