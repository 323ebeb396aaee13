/*
 * Turns typed fields into bytes and back through the two virtual calls, Read and Write, that a
 * concrete stream supplies. Integers are split and joined by shifts, so their byte order does not
 * depend on the host, while arrays of singles pass as raw memory. No field carries its type, so a
 * reader must ask for the same fields in the same order.
 */
#include "io/data_stream.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace velmo {

// Shifting the unsigned copy keeps the sign bits: -2 is 0xFFFE and goes out as FE FF.
void DataStream::WriteI16(std::int16_t v) {
  const auto u = static_cast<std::uint16_t>(v);
  const std::uint8_t b[2] = {static_cast<std::uint8_t>(u), static_cast<std::uint8_t>(u >> 8)};
  Write(b, 2);
}

void DataStream::WriteI32(std::int32_t v) {
  const auto u = static_cast<std::uint32_t>(v);
  const std::uint8_t b[4] = {static_cast<std::uint8_t>(u), static_cast<std::uint8_t>(u >> 8),
                             static_cast<std::uint8_t>(u >> 16), static_cast<std::uint8_t>(u >> 24)};
  Write(b, 4);
}

void DataStream::WriteSingle(float v) { WriteI32(std::bit_cast<std::int32_t>(v)); }

void DataStream::WriteSingles(std::span<const float> values) {
  static_assert(std::endian::native == std::endian::little, "singles are written in host order");
  Write(values.data(), values.size_bytes());
}

void DataStream::WriteShortString(const std::string& s) {
  // The length must fit its one byte, so 300 characters go out as 255 and the rest are dropped
  // without an error.
  const std::size_t n = std::min<std::size_t>(s.size(), 255);
  WriteU8(static_cast<std::uint8_t>(n));
  Write(s.data(), n);
}

std::uint8_t DataStream::ReadU8() {
  std::uint8_t v = 0;
  Read(&v, 1);
  return v;
}

std::int16_t DataStream::ReadI16() {
  // Zeroed first, so a Read that stores nothing yields 0.
  std::uint8_t b[2] = {};
  Read(b, 2);
  return static_cast<std::int16_t>(b[0] | (b[1] << 8));
}

std::int32_t DataStream::ReadI32() {
  std::uint8_t b[4] = {};
  Read(b, 4);
  return static_cast<std::int32_t>(std::uint32_t{b[0]} | (std::uint32_t{b[1]} << 8) |
                                   (std::uint32_t{b[2]} << 16) | (std::uint32_t{b[3]} << 24));
}

float DataStream::ReadSingle() { return std::bit_cast<float>(ReadI32()); }

void DataStream::ReadSingles(std::span<float> values) {
  static_assert(std::endian::native == std::endian::little, "singles are read in host order");
  Read(values.data(), values.size_bytes());
}

std::string DataStream::ReadShortString() {
  const std::uint8_t n = ReadU8();
  std::string s(n, '\0');
  Read(s.data(), n);
  return s;
}

void GatheredFields::Read(void* buffer, std::size_t count) { std::memset(buffer, 0, count); }

void GatheredFields::Write(const void* buffer, std::size_t count) {
  const auto* bytes = static_cast<const std::uint8_t*>(buffer);
  bytes_.insert(bytes_.end(), bytes, bytes + count);
}

void GatheredFields::WriteTo(DataStream& to) {
  if (!bytes_.empty()) to.Write(bytes_.data(), bytes_.size());
  // Cleared whatever became of the write, so these fields cannot be sent a second time.
  bytes_.clear();
}

}  // namespace velmo
