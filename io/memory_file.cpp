/*
 * Keeps a stream's bytes in a vector, with one position shared by reading and writing that never
 * passes the end.
 */
#include "io/memory_file.h"

#include <algorithm>
#include <cstring>

namespace velmo {

void MemoryFile::write(const void* data, std::size_t count) {
  if (errors_.StreamFailed()) return;
  if (bytes_.size() < at_ + count) bytes_.resize(at_ + count);
  std::memcpy(bytes_.data() + at_, data, count);
  at_ += count;
}

bool MemoryFile::read(void* data, std::size_t count, bool report) {
  auto* p = static_cast<std::uint8_t*>(data);
  // All or nothing: asking for 4 bytes with 3 left gives four zeros and leaves the position alone.
  if (errors_.StreamFailed() || count > bytes_.size() - at_) {
    std::memset(p, 0, count);
    if (report && !errors_.StreamFailed()) errors_.StreamError(stream_status::kReadError, 0);
    return false;
  }
  std::memcpy(p, bytes_.data() + at_, count);
  at_ += count;
  return true;
}

void MemoryFile::seek(std::int64_t position) {
  at_ = static_cast<std::size_t>(std::clamp<std::int64_t>(position, 0, size()));
}

}  // namespace velmo
