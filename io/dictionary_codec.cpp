#include "io/dictionary_codec.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace velmo {

namespace {

std::uint64_t toBigEndian(std::uint64_t v) {
  if constexpr (std::endian::native == std::endian::little) return __builtin_bswap64(v);
  return v;
}

// The writer's index is a few hundred KB, and making it costs a page fault
// for every 4 KB: a thread that writes one file after another keeps the
// last one it gave back and takes it again.
thread_local std::unique_ptr<ChildIndex> spareIndex;

std::unique_ptr<ChildIndex> takeIndex(int capacity) {
  if (spareIndex && spareIndex->capacity() == capacity) return std::move(spareIndex);
  return std::make_unique<ChildIndex>(capacity);
}

void giveBack(std::unique_ptr<ChildIndex> index) {
  if (index) spareIndex = std::move(index);
}

}  // namespace

DictionaryCodec::DictionaryCodec(std::int16_t capacity)
    : capacity_(capacity),
      decodeStack_(static_cast<std::size_t>(capacity)),
      dictionary_(static_cast<std::size_t>(capacity)) {}

DictionaryCodec::~DictionaryCodec() { giveBack(std::move(childIndex_)); }

void DictionaryCodec::release() {
  giveBack(std::move(childIndex_));
  dictionary_.clear();
  dictionary_.shrink_to_fit();
  decodeStack_.clear();
  decodeStack_.shrink_to_fit();
}

void DictionaryCodec::beginEncoding() {
  if (!childIndex_) childIndex_ = takeIndex(capacity_);
  resetDictionary();
  pendingBits_ = 0;
  pendingBitCount_ = 0;
  finishedCount_ = 0;
  prevCode_ = -1;
  stackLen_ = 0;
  stackPos_ = 0;
}

void DictionaryCodec::encode(std::uint8_t byte, CodecOutput& out) { encode(std::span(&byte, 1), out); }

// One dictionary lookup a byte. The byte either extends the string matched
// so far (its code becomes the match) or ends it: then the match's code goes
// out, the pair enters the dictionary and the byte starts a new match. The
// loop keeps everything in locals, so that the byte stores of the finished
// bytes cannot make the compiler reload the table's shape.
void DictionaryCodec::encode(std::span<const std::uint8_t> bytes, CodecOutput& out) {
  if (bytes.empty()) return;
  const std::uint8_t* p = bytes.data();
  const std::uint8_t* const end = p + bytes.size();
  if (prevCode_ == -1) prevCode_ = static_cast<std::int16_t>(*p++);
  ChildIndex& index = *childIndex_;
  ChildIndex::Slots slots = index.View();
  const auto resetAt = static_cast<std::uint32_t>(capacity_ - 1);
  auto prev = static_cast<std::uint32_t>(prevCode_);
  auto next = static_cast<std::uint32_t>(nextCode_);
  auto mask = static_cast<std::uint32_t>(widthMask_);
  auto width = static_cast<unsigned>(std::bit_width(mask));
  std::uint64_t bits = pendingBits_;
  unsigned count = pendingBitCount_;
  std::uint8_t* at = finished_.data() + finishedCount_;
  std::uint8_t* const full = finished_.data() + kFinishedRoom;
  for (; p != end; ++p) {
    // Full after the entry of the byte before: the dictionary starts again
    // before this byte is looked up.
    if (next >= resetAt) [[unlikely]] {
      index.Clear();
      slots = index.View();
      next = 256;
      mask = 2;
      width = 2;
    }
    const std::uint32_t ch = *p;
    const std::uint32_t key = ChildIndex::KeyOf(prev, ch);
    const std::uint32_t s = slots.Find(key);
    const std::uint64_t slot = slots[s];
    if (slots.Holds(slot, key)) {
      prev = ChildIndex::CodeIn(slot);
      continue;
    }
    // The match's code: a byte code is a 0 bit and its 8 bits; a longer
    // code is 255 - code in two's complement from the bit of the width mask
    // down (its first bit is 1). The pending bits stand at the top of
    // `bits`: eight bytes are stored, the ones they complete counted.
    const unsigned w = prev <= 255 ? 9u : width;
    const std::uint64_t value = prev <= 255 ? prev : ((255u - prev) & ((1u << width) - 1));
    count += w;
    bits |= value << (64u - count);
    const std::uint64_t bigEndian = toBigEndian(bits);
    std::memcpy(at, &bigEndian, sizeof bigEndian);
    at += count >> 3;
    bits <<= count & ~7u;
    count &= 7u;
    slots.Put(s, key, next);
    ++next;
    if (next - 255 > mask) {
      mask *= 2;
      width = static_cast<unsigned>(std::bit_width(mask));
    }
    prev = ch;
    if (at >= full) [[unlikely]] {
      finishedCount_ = static_cast<std::size_t>(at - finished_.data());
      flushFinished(out);
      at = finished_.data();
    }
  }
  prevCode_ = static_cast<std::int16_t>(prev);
  nextCode_ = static_cast<std::int16_t>(next);
  widthMask_ = static_cast<std::int16_t>(mask);
  pendingBits_ = bits;
  pendingBitCount_ = count;
  finishedCount_ = static_cast<std::size_t>(at - finished_.data());
  flushFinished(out);
}

// The code matched so far goes out (after a reset, when the last entry
// filled the dictionary), then the last, partly filled byte, its remaining
// low bits 0.
void DictionaryCodec::endEncoding(CodecOutput& out) {
  if (prevCode_ != -1) {
    if (nextCode_ >= capacity_ - 1) resetDictionary();
    const auto code = static_cast<std::uint32_t>(prevCode_);
    const unsigned w = code <= 255 ? 9u : static_cast<unsigned>(std::bit_width(static_cast<unsigned>(widthMask_)));
    const std::uint64_t value = code <= 255 ? code : ((255u - code) & ((1u << w) - 1));
    std::uint64_t bits = pendingBits_ | (value << (64u - pendingBitCount_ - w));
    unsigned count = pendingBitCount_ + w;
    for (; count >= 8; count -= 8, bits <<= 8) finished_[finishedCount_++] = static_cast<std::uint8_t>(bits >> 56);
    pendingBits_ = bits;
    pendingBitCount_ = count;
    prevCode_ = -1;
  }
  if (pendingBitCount_ > 0) finished_[finishedCount_++] = static_cast<std::uint8_t>(pendingBits_ >> 56);
  pendingBits_ = 0;
  pendingBitCount_ = 0;
  flushFinished(out);
}

void DictionaryCodec::flushFinished(CodecOutput& out) {
  if (finishedCount_ == 0) return;
  out.putBytes(finished_.data(), finishedCount_);
  finishedCount_ = 0;
}

void DictionaryCodec::beginDecoding() {
  resetDictionary();
  bitMask_ = 0;
  bitBuffer_ = 0;
  prevCode_ = -1;
  stackLen_ = 0;
  stackPos_ = 0;
}

void DictionaryCodec::endDecoding() {
  bitMask_ = 0;
  stackLen_ = 0;
  stackPos_ = 0;
}

// --- the dictionary -------------------------------------------------------------

void DictionaryCodec::resetDictionary() {
  for (int i = 0; i < 256; ++i) {
    dictionary_[static_cast<std::size_t>(i)] =
        DictionaryEntry{-1, -1, static_cast<std::uint8_t>(i)};
  }
  widthMask_ = 2;
  nextCode_ = 256;
  if (childIndex_) childIndex_->Clear();
}

void DictionaryCodec::addEntry(std::int16_t prefix, std::uint8_t ch, int lag) {
  const std::int16_t n = nextCode_;
  DictionaryEntry& parent = dictionary_[static_cast<std::size_t>(prefix)];
  dictionary_[static_cast<std::size_t>(n)] = DictionaryEntry{prefix, parent.ChainLink, ch};
  parent.ChainLink = n;
  nextCode_ = static_cast<std::int16_t>(n + 1);
  if (nextCode_ - 255 + lag > widthMask_) widthMask_ = static_cast<std::int16_t>(widthMask_ * 2);
}

// --- reading a unit -------------------------------------------------------------

int DictionaryCodec::getBit(CodecInput& in) {
  if (bitMask_ == 0) {
    std::uint8_t byte = 0;
    if (!in.getByte(byte)) return -1;
    bitBuffer_ = byte;
    bitMask_ = 128;
  }
  const int bit = (bitBuffer_ & bitMask_) != 0 ? 1 : 0;
  bitMask_ >>= 1;
  return bit;
}

std::int16_t DictionaryCodec::getCode(CodecInput& in) {
  int bit = getBit(in);
  if (bit < 0) return -1;
  if (bit == 0) {
    int code = 0;
    for (int i = 0; i < 8; ++i) {
      bit = getBit(in);
      if (bit < 0) return -1;
      code = (code << 1) | bit;
    }
    return static_cast<std::int16_t>(code);
  }
  std::uint16_t value = 0xFFFF;
  for (int w = widthMask_ >> 1; w != 0; w >>= 1) {
    bit = getBit(in);
    if (bit < 0) return -1;
    if (bit == 0) value = static_cast<std::uint16_t>(value & ~w);
  }
  return static_cast<std::int16_t>(255 - static_cast<std::int16_t>(value));
}

// A code the writer cannot have produced (one beyond the next free entry, a
// long code with no history) marks a broken unit.
bool DictionaryCodec::expandCode(std::int16_t code) {
  if (code < 0 || code >= capacity_) return false;
  if (prevCode_ == -1 ? code > 255 : code > nextCode_) return false;
  const auto rootOf = [this](std::int16_t c) {
    while (dictionary_[static_cast<std::size_t>(c)].Prefix != -1)
      c = dictionary_[static_cast<std::size_t>(c)].Prefix;
    return dictionary_[static_cast<std::size_t>(c)].Char;
  };
  if (prevCode_ != -1) addEntry(prevCode_, rootOf(code < nextCode_ ? code : prevCode_), 1);
  prevCode_ = code;
  std::size_t length = 1;
  for (std::int16_t c = code; dictionary_[static_cast<std::size_t>(c)].Prefix != -1; ++length)
    c = dictionary_[static_cast<std::size_t>(c)].Prefix;
  std::size_t at = length;
  for (std::int16_t c = code; c != -1; c = dictionary_[static_cast<std::size_t>(c)].Prefix)
    decodeStack_[--at] = dictionary_[static_cast<std::size_t>(c)].Char;
  stackLen_ = static_cast<std::uint16_t>(length);
  stackPos_ = 0;
  if (nextCode_ >= capacity_ - 2) {
    resetDictionary();
    prevCode_ = -1;
  }
  return true;
}

bool DictionaryCodec::decode(std::uint8_t* out, std::size_t count, CodecInput& in) {
  for (std::size_t i = 0; i < count; ++i) {
    if (stackPos_ >= stackLen_) {
      const std::int16_t code = getCode(in);
      if (code == -1 || !expandCode(code)) {
        std::memset(out + i, 0, count - i);
        return false;
      }
    }
    out[i] = decodeStack_[stackPos_++];
  }
  return true;
}

// --- byte spans -------------------------------------------------------------------

namespace {

class VectorOutput : public CodecOutput {
 public:
  void putByte(std::uint8_t byte) override { bytes.push_back(byte); }
  void putBytes(const std::uint8_t* more, std::size_t count) override { bytes.insert(bytes.end(), more, more + count); }
  std::vector<std::uint8_t> bytes;
};

class SpanInput : public CodecInput {
 public:
  explicit SpanInput(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
  bool getByte(std::uint8_t& byte) override {
    if (at_ >= bytes_.size()) return false;
    byte = bytes_[at_++];
    return true;
  }

 private:
  std::span<const std::uint8_t> bytes_;
  std::size_t at_ = 0;
};

}  // namespace

std::vector<std::uint8_t> EncodeUnit(std::span<const std::uint8_t> bytes, std::int16_t capacity) {
  DictionaryCodec codec(capacity);
  VectorOutput out;
  codec.beginEncoding();
  codec.encode(bytes, out);
  codec.endEncoding(out);
  return std::move(out.bytes);
}

std::optional<std::vector<std::uint8_t>> DecodeUnit(std::span<const std::uint8_t> unit,
                                                    std::size_t count, std::int16_t capacity) {
  DictionaryCodec codec(capacity);
  SpanInput in(unit);
  std::vector<std::uint8_t> bytes(count);
  codec.beginDecoding();
  if (!codec.decode(bytes.data(), count, in)) return std::nullopt;
  return bytes;
}

}  // namespace velmo
