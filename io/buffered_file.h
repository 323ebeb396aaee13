#pragma once
// The file under the compressed stream: plain bytes through one transfer
// buffer that holds either read-ahead or pending writes, with positions,
// size, truncation and durable sync. Failures go to the stream's errors.

#include <cstdint>
#include <string>
#include <vector>

#include "io/byte_file.h"
#include "io/stream_status.h"

namespace velmo {

class BufferedFile final : public ByteFile {
 public:
  static constexpr std::uint16_t kCreate = 0x3C00;
  static constexpr std::uint16_t kOpenRead = 0x3D00;

  BufferedFile(std::uint16_t bufferSize, StreamErrors& errors);
  ~BufferedFile() override;
  BufferedFile(const BufferedFile&) = delete;
  BufferedFile& operator=(const BufferedFile&) = delete;

  void open(const std::string& fileName, std::uint16_t openMode);
  void close() override;
  bool isOpen() const override { return fd_ >= 0; }
  void write(const void* data, std::size_t count) override;
  bool read(void* data, std::size_t count, bool report) override;
  bool flush() override;
  bool sync() override;
  std::int64_t position() override;
  std::int64_t size() override;
  void seek(std::int64_t position) override;
  void truncate() override;

 private:
  void dropReadAhead();
  void startWriteback(std::size_t written);

  StreamErrors& errors_;
  int fd_ = -1;
  std::vector<std::uint8_t> buffer_;
  std::size_t bufPos_ = 0;
  std::size_t bufEnd_ = 0;
  bool bufferHoldsWrites_ = false;
  std::size_t unhinted_ = 0;  // bytes written since the last writeback hint
};

}  // namespace velmo
