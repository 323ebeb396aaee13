#pragma once
// The bytes of a compressed stream held in memory: what a stream writes
// grows the vector, what it reads comes from it. Used for formats that are
// made and read as a whole (the help file) and by their tests and fuzz
// targets, which work on byte spans.

#include <cstdint>
#include <vector>

#include "io/byte_file.h"
#include "io/stream_status.h"

namespace velmo {

class MemoryFile final : public ByteFile {
 public:
  MemoryFile(std::vector<std::uint8_t> bytes, StreamErrors& errors)
      : errors_(errors), bytes_(std::move(bytes)) {}

  const std::vector<std::uint8_t>& bytes() const { return bytes_; }

  bool isOpen() const override { return true; }
  void close() override {}
  void write(const void* data, std::size_t count) override;
  bool read(void* data, std::size_t count, bool report) override;
  bool flush() override { return !errors_.StreamFailed(); }
  bool sync() override { return !errors_.StreamFailed(); }
  std::int64_t position() override { return static_cast<std::int64_t>(at_); }
  std::int64_t size() override { return static_cast<std::int64_t>(bytes_.size()); }
  void seek(std::int64_t position) override;
  void truncate() override { bytes_.resize(at_); }

 private:
  StreamErrors& errors_;
  std::vector<std::uint8_t> bytes_;
  std::size_t at_ = 0;
};

}  // namespace velmo
