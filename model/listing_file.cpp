#include "model/listing_file.h"

#include <system_error>

namespace velmo {

ListingFile::~ListingFile() {
  if (out_.is_open()) {
    out_.close();
    std::error_code ignored;
    std::filesystem::remove(temporary_, ignored);
  }
}

bool ListingFile::open(const std::filesystem::path& path) {
  if (out_.is_open()) close();
  path_ = path;
  temporary_ = path;
  temporary_ += ".$$$";
  out_.open(temporary_, std::ios::binary | std::ios::trunc);
  return out_.is_open();
}

void ListingFile::write(std::string_view text) {
  if (out_.is_open()) out_.write(text.data(), static_cast<std::streamsize>(text.size()));
}

void ListingFile::put(char c) {
  if (out_.is_open()) out_.put(c);
}

bool ListingFile::close() {
  if (!out_.is_open()) return false;
  out_.flush();
  const bool written = out_.good();
  out_.close();
  std::error_code error;
  if (!written || out_.fail()) {
    std::filesystem::remove(temporary_, error);
    return false;
  }
  std::filesystem::rename(temporary_, path_, error);
  if (error) {
    std::filesystem::remove(temporary_, error);
    return false;
  }
  return true;
}

std::filesystem::path GeneratedFileName(const std::string& modelFileName,
                                        const std::string& extension,
                                        const std::string& tempDir) {
  std::string name = modelFileName;
  name.resize(name.size() >= 3 ? name.size() - 3 : 0);
  name += extension;
  std::filesystem::path result(name);
  if (!tempDir.empty()) result = std::filesystem::path(tempDir) / result.filename();
  return result;
}

}  // namespace velmo
