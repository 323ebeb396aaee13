/*
 * Writes a listing through a SafeFileWriter that exists only between a successful open and the
 * close that commits it. Text written while there is no writer is ignored, so callers need not
 * test isOpen() first.
 */
#include "model/listing_file.h"

#include "model/core/cp866.h"

namespace velmo {

// An unfinished listing is dropped by its writer, leaving any earlier one.
ListingFile::~ListingFile() = default;

bool ListingFile::open(const std::filesystem::path& path, TextEncoding encoding) {
  // Commits a listing still open before its path and writer are replaced.
  if (out_) close();
  path_ = path;
  encoding_ = encoding;
  out_ = std::make_unique<SafeFileWriter>(path);
  if (!out_->open()) out_.reset();
  return out_ != nullptr;
}

void ListingFile::write(std::string_view text) {
  if (!out_) return;
  if (encoding_ == TextEncoding::Utf8) {
    out_->write(cp866ToUtf8(text));
  } else {
    out_->write(text);
  }
}

void ListingFile::put(char c) { write(std::string_view(&c, 1)); }

bool ListingFile::close() {
  if (!out_) return false;
  const bool written = out_->commit();
  out_.reset();
  return written;
}

std::filesystem::path GeneratedFileName(const std::string& modelFileName,
                                        const std::string& extension,
                                        const std::string& tempDir) {
  std::string name = modelFileName;
  // The dot is kept, so the extension comes without one: "MODEL.MOD" with "PRN" gives "MODEL.PRN".
  // A name shorter than 3 characters becomes the extension alone.
  name.resize(name.size() >= 3 ? name.size() - 3 : 0);
  name += extension;
  std::filesystem::path result(name);
  if (!tempDir.empty()) result = std::filesystem::path(tempDir) / result.filename();
  return result;
}

}  // namespace velmo
