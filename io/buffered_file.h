#pragma once
// The file under the compressed stream: plain bytes through one transfer
// buffer that holds either read-ahead or pending writes, with positions,
// size, truncation and durable sync. Failures go to the stream's errors.

#include <cstdint>
#include <string>
#include <vector>

#include "io/stream_status.h"

namespace velmo {

class BufferedFile {
 public:
  static constexpr std::uint16_t kCreate = 0x3C00;
  static constexpr std::uint16_t kOpenRead = 0x3D00;

  BufferedFile(std::uint16_t bufferSize, StreamErrors& errors);
  ~BufferedFile();
  BufferedFile(const BufferedFile&) = delete;
  BufferedFile& operator=(const BufferedFile&) = delete;

  void open(const std::string& fileName, std::uint16_t openMode);
  // Writes what is pending and closes the file.
  void close();
  bool isOpen() const { return fd_ >= 0; }

  void write(const void* data, std::size_t count);
  // False at the end of the file or on a failure (the rest of `data`
  // zero); the end is reported as a read error only when `report` is set.
  bool read(void* data, std::size_t count, bool report);
  // Writes the pending bytes; false when the stream has failed.
  bool flush();
  // Flushes and makes the bytes durable; false when that failed.
  bool sync();
  std::int64_t position();
  std::int64_t size();
  void seek(std::int64_t position);
  void truncate();

 private:
  void dropReadAhead();

  StreamErrors& errors_;
  int fd_ = -1;
  std::vector<std::uint8_t> buffer_;
  std::size_t bufPos_ = 0;
  std::size_t bufEnd_ = 0;
  bool bufferHoldsWrites_ = false;
};

}  // namespace velmo
