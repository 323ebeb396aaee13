#pragma once
// Plain little-endian fields over any byte stream: the helpers the file
// formats built on the compressed stream write and read their fields with.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace velmo {

class DataStream {
 public:
  virtual ~DataStream() = default;
  virtual void Read(void* buffer, std::size_t count) = 0;
  virtual void Write(const void* buffer, std::size_t count) = 0;

  void WriteU8(std::uint8_t v) { Write(&v, 1); }
  void WriteI16(std::int16_t v);
  void WriteI32(std::int32_t v);
  void WriteSingle(float v);
  void WriteSingles(std::span<const float> values);
  void WriteShortString(const std::string& s);  // length byte + at most 255 characters
  std::uint8_t ReadU8();
  std::int16_t ReadI16();
  std::int32_t ReadI32();
  float ReadSingle();
  void ReadSingles(std::span<float> values);
  std::string ReadShortString();
};

// Fields gathered in memory, to go to another stream in one write: many
// small fields cost one call there instead of one each. Reading it gives
// zeros.
class GatheredFields final : public DataStream {
 public:
  void Read(void* buffer, std::size_t count) override;
  void Write(const void* buffer, std::size_t count) override;
  std::size_t size() const { return bytes_.size(); }
  // Writes what was gathered to `to` and starts empty again.
  void WriteTo(DataStream& to);

 private:
  std::vector<std::uint8_t> bytes_;
};

}  // namespace velmo
