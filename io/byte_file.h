#pragma once
// Where the compressed stream's bytes lie: a file on disk (BufferedFile) or
// a byte vector in memory (MemoryFile). Failures go to the stream's errors.

#include <cstdint>

namespace velmo {

class ByteFile {
 public:
  virtual ~ByteFile() = default;
  virtual bool isOpen() const = 0;
  // Writes what is pending and closes.
  virtual void close() = 0;
  virtual void write(const void* data, std::size_t count) = 0;
  // False at the end or on a failure (the rest of `data` zero); the end is
  // reported as a read error only when `report` is set.
  virtual bool read(void* data, std::size_t count, bool report) = 0;
  // Writes the pending bytes; false when the stream has failed.
  virtual bool flush() = 0;
  // Flushes and makes the bytes durable; false when that failed.
  virtual bool sync() = 0;
  virtual std::int64_t position() = 0;
  virtual std::int64_t size() = 0;
  virtual void seek(std::int64_t position) = 0;
  virtual void truncate() = 0;
};

}  // namespace velmo
