#include "io/dictionary_codec.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace velmo {

DictionaryCodec::DictionaryCodec(std::int16_t capacity)
    : capacity_(capacity),
      decodeStack_(static_cast<std::size_t>(capacity)),
      dictionary_(static_cast<std::size_t>(capacity)) {}

void DictionaryCodec::release() {
  dictionary_.clear();
  dictionary_.shrink_to_fit();
  decodeStack_.clear();
  decodeStack_.shrink_to_fit();
}

void DictionaryCodec::beginEncoding() {
  if (!childIndex_) childIndex_ = std::make_unique<ChildIndex>();
  resetDictionary();
  pendingBits_ = 0;
  pendingBitCount_ = 0;
  finishedCount_ = 0;
  prevCode_ = -1;
  curCode_ = 0;
  stackLen_ = 0;
  stackPos_ = 0;
}

void DictionaryCodec::encode(std::uint8_t byte, CodecOutput& out) {
  compressByte(byte);
  flushFinished(out);
}

void DictionaryCodec::encode(std::span<const std::uint8_t> bytes, CodecOutput& out) {
  for (const std::uint8_t byte : bytes) {
    compressByte(byte);
    // A code is at most 16 bits: two bytes, with room kept for them.
    if (finishedCount_ + 2 > kFinishedRoom) flushFinished(out);
  }
  flushFinished(out);
}

void DictionaryCodec::endEncoding(CodecOutput& out) {
  if (prevCode_ != -1) {
    // The pass with CurCode -1 emits the code matched so far.
    curCode_ = -1;
    compressByte(0);
  }
  // The last, partly filled byte, its remaining low bits 0.
  if (pendingBitCount_ > 0) {
    finished_[finishedCount_++] = static_cast<std::uint8_t>(pendingBits_ << (8 - pendingBitCount_));
    pendingBits_ = 0;
    pendingBitCount_ = 0;
  }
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
  curCode_ = 0;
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
  if (lag == 0 && childIndex_) childIndex_->Insert(prefix, ch, n);
  nextCode_ = static_cast<std::int16_t>(n + 1);
  if (nextCode_ - 255 + lag > widthMask_) widthMask_ = static_cast<std::int16_t>(widthMask_ * 2);
}

// --- writing a unit -------------------------------------------------------------

// Places the low `count` bits of value after the bits placed before, most
// significant first; every byte they complete is finished.
void DictionaryCodec::putBits(std::uint32_t value, int count) {
  pendingBits_ = (pendingBits_ << count) | value;
  pendingBitCount_ += count;
  while (pendingBitCount_ >= 8) {
    pendingBitCount_ -= 8;
    finished_[finishedCount_++] = static_cast<std::uint8_t>(pendingBits_ >> pendingBitCount_);
  }
  pendingBits_ &= (1u << pendingBitCount_) - 1;
}

// A byte code is a 0 bit and its 8 bits; a longer code is 255 - code in
// two's complement from the bit of WidthMask down (its first bit is 1).
void DictionaryCodec::putCode(std::int16_t code) {
  if (code <= 255) {
    putBits(static_cast<std::uint32_t>(code), 9);
    return;
  }
  // The low bits of V up to the bit of WidthMask.
  const int width = std::bit_width(static_cast<unsigned>(widthMask_));
  const auto v = static_cast<std::uint16_t>(255 - code);
  putBits(v & ((1u << width) - 1), width);
}

void DictionaryCodec::compressByte(int byte) {
  if (prevCode_ == -1) {
    prevCode_ = static_cast<std::int16_t>(byte);
    return;
  }
  if (nextCode_ >= capacity_ - 1) resetDictionary();
  if (curCode_ != -1) curCode_ = static_cast<std::int16_t>(byte);
  const std::int16_t child = findChild(prevCode_, curCode_);
  if (child != -1) {
    prevCode_ = child;
    return;
  }
  putCode(prevCode_);
  addEntry(prevCode_, static_cast<std::uint8_t>(curCode_), 0);
  prevCode_ = curCode_;
}

// The children of a prefix are the entries on its ChainLink thread whose
// Prefix is that prefix; the index finds the same entry directly.
std::int16_t DictionaryCodec::findChild(std::int16_t prefix, int ch) const {
  if (ch < 0) return -1;  // the end-of-unit pass matches nothing
  const std::int16_t found = childIndex_->Find(dictionary_, prefix, static_cast<std::uint8_t>(ch));
  return found;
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
