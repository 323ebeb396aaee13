#pragma once
// The dictionary compression of one unit of the compressed stream, on its
// own: the writer's codes packed into bits, most significant first, and the
// reader expanding them again, with the dictionary reset when it is full.
// The codec knows no file: the encoder hands every finished byte to an
// output, the decoder takes its bytes from an input, so it works as well on
// byte spans in memory (EncodeUnit, DecodeUnit) as inside the file stream.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "io/compression_dictionary.h"

namespace velmo {

class CodecOutput {
 public:
  virtual ~CodecOutput() = default;
  virtual void putByte(std::uint8_t byte) = 0;
  // Several finished bytes at once; an output that can take them in one
  // piece says so.
  virtual void putBytes(const std::uint8_t* bytes, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) putByte(bytes[i]);
  }
};

class CodecInput {
 public:
  virtual ~CodecInput() = default;
  // False at the end of the input or when reading failed.
  virtual bool getByte(std::uint8_t& byte) = 0;
};

class DictionaryCodec {
 public:
  // A dictionary (and decode stack) of `capacity` entries.
  explicit DictionaryCodec(std::int16_t capacity);
  ~DictionaryCodec();
  DictionaryCodec(const DictionaryCodec&) = delete;
  DictionaryCodec& operator=(const DictionaryCodec&) = delete;

  // Gives the dictionary back; a released codec starts no unit.
  void release();
  bool released() const { return dictionary_.empty(); }

  // Writing a unit: every byte, then the end, which emits the code matched
  // so far and the last, partly filled byte. The finished bytes of a call
  // reach `out` by the time it returns.
  void beginEncoding();
  void encode(std::uint8_t byte, CodecOutput& out);
  void encode(std::span<const std::uint8_t> bytes, CodecOutput& out);
  void endEncoding(CodecOutput& out);

  // Reading a unit: exactly `count` bytes into `out`. False, with the rest
  // of `out` zero, when the input ends or holds a code the writer cannot
  // have produced.
  void beginDecoding();
  bool decode(std::uint8_t* out, std::size_t count, CodecInput& in);
  void endDecoding();

  std::int16_t capacity() const { return capacity_; }
  std::int16_t widthMask() const { return widthMask_; }
  std::int16_t nextCode() const { return nextCode_; }

 private:
  void resetDictionary();
  void addEntry(std::int16_t prefix, std::uint8_t ch, int lag);
  // The finished bytes gathered so far go to `out`.
  void flushFinished(CodecOutput& out);
  int getBit(CodecInput& in);
  std::int16_t getCode(CodecInput& in);
  bool expandCode(std::int16_t code);

  std::int16_t capacity_;
  std::vector<std::uint8_t> decodeStack_;
  std::uint16_t stackPos_ = 0;
  std::uint16_t stackLen_ = 0;
  std::vector<DictionaryEntry> dictionary_;
  std::unique_ptr<ChildIndex> childIndex_;  // the writer's search, made at its first unit
  // Reading: the bit of the byte being taken apart that comes next (0: a
  // new byte first), and that byte.
  std::uint16_t bitMask_ = 0;
  std::uint16_t bitBuffer_ = 0;
  // Writing: the bits placed since the last finished byte (fewer than 8,
  // between codes, at the top of pendingBits_), and the finished bytes not
  // yet given to the output. The room has slack for a whole word stored
  // past the last finished byte.
  std::uint64_t pendingBits_ = 0;
  unsigned pendingBitCount_ = 0;
  static constexpr std::size_t kFinishedRoom = 256;
  std::array<std::uint8_t, kFinishedRoom + 16> finished_{};
  std::size_t finishedCount_ = 0;
  std::int16_t prevCode_ = -1;
  std::int16_t widthMask_ = 2;
  std::int16_t nextCode_ = 256;
};

// One unit of `bytes` as the stream writes it.
std::vector<std::uint8_t> EncodeUnit(std::span<const std::uint8_t> bytes, std::int16_t capacity);
// The first `count` bytes a unit holds; nothing when it holds fewer or is
// broken.
std::optional<std::vector<std::uint8_t>> DecodeUnit(std::span<const std::uint8_t> unit,
                                                    std::size_t count, std::int16_t capacity);

}  // namespace velmo
