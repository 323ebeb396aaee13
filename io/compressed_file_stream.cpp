#include "io/compressed_file_stream.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>

#include "io/stream_object.h"
#include "model/core/memory_budget.h"

namespace velmo {

namespace {

std::int16_t errnoInfo() { return static_cast<std::int16_t>(errno); }

}  // namespace

CompressedFileStream::CompressedFileStream(std::int16_t capacity, std::uint16_t bufferSize,
                                           MemoryBudget* budget)
    : buffer_(std::max<std::size_t>(bufferSize, 1)),
      capacity_(capacity),
      decodeStack_(static_cast<std::size_t>(capacity)),
      dictionary_(static_cast<std::size_t>(capacity)),
      budget_(budget) {}

std::unique_ptr<CompressedFileStream> CompressedFileStream::Open(const std::string& fileName,
                                                                 std::uint16_t openMode,
                                                                 std::uint16_t bufferSize,
                                                                 std::int16_t dictCapacity,
                                                                 MemoryBudget* budget) {
  if (dictCapacity < kMinCapacity || dictCapacity > kMaxCapacity) return nullptr;
  // The dictionary's 5-byte entries and the decode stack.
  const std::int64_t bytes = 6 * std::int64_t{dictCapacity};
  if (budget != nullptr && !budget->take(bytes)) return nullptr;
  std::unique_ptr<CompressedFileStream> stream(
      new CompressedFileStream(dictCapacity, bufferSize, budget));
  if (budget != nullptr) stream->charged_ = bytes;
  stream->OpenFile(fileName, openMode);
  return stream;
}

CompressedFileStream::~CompressedFileStream() { Close(); }

void CompressedFileStream::OpenFile(const std::string& fileName, std::uint16_t openMode) {
  int flags = 0;
  if (openMode == kCreate) {
    flags = O_RDWR | O_CREAT | O_TRUNC;
  } else if (openMode == kOpenRead) {
    flags = O_RDONLY;
  } else {
    StreamError(kInitError, 0);
    return;
  }
  fd_ = ::open(fileName.c_str(), flags | O_CLOEXEC, 0666);
  if (fd_ < 0) StreamError(kInitError, errnoInfo());
}

void CompressedFileStream::Close() {
  if (fd_ >= 0) {
    Flush();
    if (::close(fd_) != 0) StreamError(kAccessError, errnoInfo());
    fd_ = -1;
  }
  if (budget_ != nullptr) {
    budget_->give(charged_);
    charged_ = 0;
  }
  dictionary_.clear();
  dictionary_.shrink_to_fit();
  decodeStack_.clear();
  decodeStack_.shrink_to_fit();
  mode_ = kDisabled;
}

void CompressedFileStream::StreamError(std::int16_t code, std::int16_t info) {
  if (status_ != kOk) return;  // the first failure is the one worth reporting
  status_ = code;
  errorInfo_ = info;
  if (errorHook_) errorHook_(*this);
}

// --- the file layer ---------------------------------------------------------

bool CompressedFileStream::FlushBuffer() {
  if (!bufferHoldsWrites_) return true;
  std::size_t done = 0;
  while (done < bufPos_) {
    const ssize_t n = ::write(fd_, buffer_.data() + done, bufPos_ - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      StreamError(kAccessError, n < 0 ? errnoInfo() : std::int16_t{ENOSPC});
      break;
    }
    done += static_cast<std::size_t>(n);
  }
  bufPos_ = 0;
  bufEnd_ = 0;
  bufferHoldsWrites_ = false;
  return status_ == kOk;
}

void CompressedFileStream::DropReadAhead() {
  if (bufferHoldsWrites_ || bufPos_ == bufEnd_) {
    bufPos_ = bufEnd_ = 0;
    return;
  }
  const auto unread = static_cast<off_t>(bufEnd_ - bufPos_);
  bufPos_ = bufEnd_ = 0;
  if (::lseek(fd_, -unread, SEEK_CUR) < 0) StreamError(kAccessError, errnoInfo());
}

void CompressedFileStream::PlainWrite(const void* data, std::size_t count) {
  if (status_ != kOk || fd_ < 0) return;
  if (!bufferHoldsWrites_) {
    DropReadAhead();
    bufferHoldsWrites_ = true;
  }
  const auto* p = static_cast<const std::uint8_t*>(data);
  while (count > 0 && status_ == kOk) {
    const std::size_t n = std::min(count, buffer_.size() - bufPos_);
    std::memcpy(buffer_.data() + bufPos_, p, n);
    bufPos_ += n;
    p += n;
    count -= n;
    if (bufPos_ == buffer_.size() && FlushBuffer()) bufferHoldsWrites_ = true;
  }
}

bool CompressedFileStream::PlainRead(void* data, std::size_t count, bool report) {
  auto* p = static_cast<std::uint8_t*>(data);
  if (status_ != kOk || fd_ < 0) {
    std::memset(p, 0, count);
    return false;
  }
  if (bufferHoldsWrites_ && !FlushBuffer()) {
    std::memset(p, 0, count);
    return false;
  }
  while (count > 0) {
    if (bufPos_ == bufEnd_) {
      const ssize_t n = ::read(fd_, buffer_.data(), buffer_.size());
      if (n < 0 && errno == EINTR) continue;
      bufPos_ = 0;
      bufEnd_ = n > 0 ? static_cast<std::size_t>(n) : 0;
      if (n <= 0) {
        std::memset(p, 0, count);
        if (report) StreamError(n < 0 ? kAccessError : kReadError, n < 0 ? errnoInfo() : 0);
        return false;
      }
    }
    const std::size_t n = std::min(count, bufEnd_ - bufPos_);
    std::memcpy(p, buffer_.data() + bufPos_, n);
    bufPos_ += n;
    p += n;
    count -= n;
  }
  return true;
}

void CompressedFileStream::Flush() {
  if (mode_ == kWritingUnit) EndUnit();
  if (fd_ >= 0) FlushBuffer();
}

bool CompressedFileStream::SyncToDisk() {
  Flush();
  if (status_ == kOk && fd_ >= 0 && ::fsync(fd_) != 0) StreamError(kAccessError, errnoInfo());
  return status_ == kOk;
}

std::int64_t CompressedFileStream::Position() {
  if (fd_ < 0) return 0;
  const off_t at = ::lseek(fd_, 0, SEEK_CUR);
  if (at < 0) {
    StreamError(kAccessError, errnoInfo());
    return 0;
  }
  if (bufferHoldsWrites_) return at + static_cast<off_t>(bufPos_);
  return at - static_cast<off_t>(bufEnd_ - bufPos_);
}

std::int64_t CompressedFileStream::Size() {
  if (fd_ < 0 || !FlushBuffer()) return 0;
  struct stat st {};
  if (::fstat(fd_, &st) != 0) {
    StreamError(kAccessError, errnoInfo());
    return 0;
  }
  return st.st_size;
}

void CompressedFileStream::Seek(std::int64_t position) {
  if (fd_ < 0 || !FlushBuffer()) return;
  bufPos_ = bufEnd_ = 0;
  if (::lseek(fd_, static_cast<off_t>(position), SEEK_SET) < 0) StreamError(kAccessError, errnoInfo());
}

void CompressedFileStream::Truncate() {
  const std::int64_t at = Position();
  if (fd_ < 0 || !FlushBuffer()) return;
  DropReadAhead();
  if (::ftruncate(fd_, static_cast<off_t>(at)) != 0) StreamError(kAccessError, errnoInfo());
}

void CompressedFileStream::Read(void* buffer, std::size_t count) {
  if (count == 0) return;
  auto* out = static_cast<std::uint8_t*>(buffer);
  if (status_ != kOk) {
    std::memset(out, 0, count);
    return;
  }
  switch (mode_) {
    case kReadingUnit:
      DecompressInto(out, count);
      return;
    case kWritingUnit:
      std::memset(out, 0, count);
      StreamError(kReadError, 0);
      return;
    default:
      PlainRead(out, count, true);
  }
}

void CompressedFileStream::Write(const void* buffer, std::size_t count) {
  if (count == 0 || status_ != kOk) return;
  switch (mode_) {
    case kWritingUnit: {
      const auto* p = static_cast<const std::uint8_t*>(buffer);
      for (std::size_t i = 0; i < count; ++i) CompressByte(p[i]);
      return;
    }
    case kReadingUnit:
      StreamError(kWriteError, 0);
      return;
    default:
      PlainWrite(buffer, count);
  }
}

// --- units --------------------------------------------------------------------

void CompressedFileStream::SetCompression(bool on) {
  if (on) {
    if (mode_ == kDisabled) mode_ = kIdle;
    return;
  }
  EndUnit();
  mode_ = kDisabled;
}

void CompressedFileStream::BeginUnit(std::uint8_t mode) {
  if (mode_ == kWritingUnit) EndUnit();
  if (mode_ == kDisabled || dictionary_.empty()) return;
  if (mode != kWritingUnit && mode != kReadingUnit) return;
  if (mode == kWritingUnit && !childIndex_) childIndex_ = std::make_unique<ChildIndex>();
  ResetDictionary();
  bitMask_ = mode == kWritingUnit ? 128 : 0;
  bitBuffer_ = 0;
  prevCode_ = -1;
  curCode_ = 0;
  stackLen_ = 0;
  stackPos_ = 0;
  mode_ = mode;
}

void CompressedFileStream::EndUnit() {
  if (mode_ == kWritingUnit) {
    if (prevCode_ != -1) {
      // The pass with CurCode -1 emits the code matched so far.
      curCode_ = -1;
      CompressByte(0);
    }
    if (bitMask_ != 128) {
      const auto last = static_cast<std::uint8_t>(bitBuffer_);
      PlainWrite(&last, 1);
    }
  }
  if (mode_ == kReadingUnit) {
    bitMask_ = 0;
    stackLen_ = 0;
    stackPos_ = 0;
  }
  if (mode_ != kDisabled) mode_ = kIdle;
}

// --- the dictionary -------------------------------------------------------------

void CompressedFileStream::ResetDictionary() {
  for (int i = 0; i < 256; ++i) {
    dictionary_[static_cast<std::size_t>(i)] =
        DictionaryEntry{-1, -1, static_cast<std::uint8_t>(i)};
  }
  widthMask_ = 2;
  nextCode_ = 256;
  if (childIndex_) childIndex_->Clear();
}

void CompressedFileStream::AddEntry(std::int16_t prefix, std::uint8_t ch, int lag) {
  const std::int16_t n = nextCode_;
  DictionaryEntry& parent = dictionary_[static_cast<std::size_t>(prefix)];
  dictionary_[static_cast<std::size_t>(n)] = DictionaryEntry{prefix, parent.ChainLink, ch};
  parent.ChainLink = n;
  if (lag == 0 && childIndex_) childIndex_->Insert(prefix, ch, n);
  nextCode_ = static_cast<std::int16_t>(n + 1);
  if (nextCode_ - 255 + lag > widthMask_) widthMask_ = static_cast<std::int16_t>(widthMask_ * 2);
}

// --- writing a unit -------------------------------------------------------------

// Places the low `count` bits of value, most significant first, filling
// BitBuffer from the bit BitMask down; a full byte goes to the file.
void CompressedFileStream::PutBits(std::uint32_t value, int count) {
  while (count > 0) {
    const int room = std::bit_width(static_cast<unsigned>(bitMask_));  // 8 for 128 .. 1 for 1
    const int n = std::min(room, count);
    const std::uint32_t chunk = (value >> (count - n)) & ((1u << n) - 1);
    bitBuffer_ = static_cast<std::uint16_t>(bitBuffer_ | (chunk << (room - n)));
    count -= n;
    bitMask_ = room == n ? 0 : static_cast<std::uint16_t>(1u << (room - n - 1));
    if (bitMask_ == 0) {
      const auto byte = static_cast<std::uint8_t>(bitBuffer_);
      PlainWrite(&byte, 1);
      bitBuffer_ = 0;
      bitMask_ = 128;
    }
  }
}

// A byte code is a 0 bit and its 8 bits; a longer code is 255 - code in
// two's complement from the bit of WidthMask down (its first bit is 1).
void CompressedFileStream::PutCode(std::int16_t code) {
  if (code <= 255) {
    PutBits(static_cast<std::uint32_t>(code), 9);
    return;
  }
  const auto v = static_cast<std::uint16_t>(255 - code);
  PutBits(v, std::bit_width(static_cast<unsigned>(widthMask_)));
}

void CompressedFileStream::CompressByte(int byte) {
  if (prevCode_ == -1) {
    prevCode_ = static_cast<std::int16_t>(byte);
    return;
  }
  if (nextCode_ >= capacity_ - 1) ResetDictionary();
  if (curCode_ != -1) curCode_ = static_cast<std::int16_t>(byte);
  const std::int16_t child = FindChild(prevCode_, curCode_);
  if (child != -1) {
    prevCode_ = child;
    return;
  }
  PutCode(prevCode_);
  AddEntry(prevCode_, static_cast<std::uint8_t>(curCode_), 0);
  prevCode_ = curCode_;
}

// The children of a prefix are the entries on its ChainLink thread whose
// Prefix is that prefix; the index finds the same entry directly.
std::int16_t CompressedFileStream::FindChild(std::int16_t prefix, int ch) const {
  if (ch < 0) return -1;  // the end-of-unit pass matches nothing
  const std::int16_t found = childIndex_->Find(dictionary_, prefix, static_cast<std::uint8_t>(ch));
  return found;
}

// --- reading a unit -------------------------------------------------------------

int CompressedFileStream::GetBit() {
  if (bitMask_ == 0) {
    std::uint8_t byte = 0;
    if (!PlainRead(&byte, 1, false)) return -1;
    bitBuffer_ = byte;
    bitMask_ = 128;
  }
  const int bit = (bitBuffer_ & bitMask_) != 0 ? 1 : 0;
  bitMask_ >>= 1;
  return bit;
}

std::int16_t CompressedFileStream::GetCode() {
  int bit = GetBit();
  if (bit < 0) return -1;
  if (bit == 0) {
    int code = 0;
    for (int i = 0; i < 8; ++i) {
      bit = GetBit();
      if (bit < 0) return -1;
      code = (code << 1) | bit;
    }
    return static_cast<std::int16_t>(code);
  }
  std::uint16_t value = 0xFFFF;
  for (int w = widthMask_ >> 1; w != 0; w >>= 1) {
    bit = GetBit();
    if (bit < 0) return -1;
    if (bit == 0) value = static_cast<std::uint16_t>(value & ~w);
  }
  return static_cast<std::int16_t>(255 - static_cast<std::int16_t>(value));
}

// A code the writer cannot have produced (one beyond the next free entry, a
// long code with no history) marks a broken unit.
bool CompressedFileStream::ExpandCode(std::int16_t code) {
  if (code < 0 || code >= capacity_) return false;
  if (prevCode_ == -1 ? code > 255 : code > nextCode_) return false;
  const auto rootOf = [this](std::int16_t c) {
    while (dictionary_[static_cast<std::size_t>(c)].Prefix != -1)
      c = dictionary_[static_cast<std::size_t>(c)].Prefix;
    return dictionary_[static_cast<std::size_t>(c)].Char;
  };
  if (prevCode_ != -1) AddEntry(prevCode_, rootOf(code < nextCode_ ? code : prevCode_), 1);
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
    ResetDictionary();
    prevCode_ = -1;
  }
  return true;
}

void CompressedFileStream::DecompressInto(std::uint8_t* out, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    if (stackPos_ >= stackLen_) {
      const std::int16_t code = GetCode();
      if (code == -1 || !ExpandCode(code)) {
        std::memset(out + i, 0, count - i);
        StreamError(kReadError, 0);
        return;
      }
    }
    out[i] = decodeStack_[stackPos_++];
  }
}

// --- objects ----------------------------------------------------------------------

void CompressedFileStream::PutObject(const StreamObject* object) {
  if (object == nullptr) {
    WriteI16(0);
    return;
  }
  const std::uint16_t type = object->TypeNumber();
  if (registry_ == nullptr || registry_->Find(type) == nullptr) {
    StreamError(kPutError, static_cast<std::int16_t>(type));
    return;
  }
  WriteI16(static_cast<std::int16_t>(type));
  object->Store(*this);
}

std::unique_ptr<StreamObject> CompressedFileStream::GetObject() {
  const auto type = static_cast<std::uint16_t>(ReadI16());
  if (status_ != kOk || type == 0) return nullptr;
  const ObjectTypeRegistry::Type* found = registry_ != nullptr ? registry_->Find(type) : nullptr;
  if (found == nullptr) {
    StreamError(kGetError, static_cast<std::int16_t>(type));
    return nullptr;
  }
  std::unique_ptr<StreamObject> object = found->load(*this);
  if (status_ != kOk) return nullptr;
  return object;
}

void CompressedFileStream::PutObjectCompressed(const StreamObject* object) {
  const std::uint8_t saved = mode_;
  if (saved != kWritingUnit) BeginUnit(kWritingUnit);
  PutObject(object);
  if (mode_ != saved) EndUnit();
}

std::unique_ptr<StreamObject> CompressedFileStream::GetObjectCompressed() {
  const std::uint8_t saved = mode_;
  if (saved != kReadingUnit) BeginUnit(kReadingUnit);
  std::unique_ptr<StreamObject> object = GetObject();
  if (mode_ != saved) EndUnit();
  return object;
}

// --- little-endian helpers -------------------------------------------------------

void CompressedFileStream::WriteI16(std::int16_t v) {
  const auto u = static_cast<std::uint16_t>(v);
  const std::uint8_t b[2] = {static_cast<std::uint8_t>(u), static_cast<std::uint8_t>(u >> 8)};
  Write(b, 2);
}

void CompressedFileStream::WriteI32(std::int32_t v) {
  const auto u = static_cast<std::uint32_t>(v);
  const std::uint8_t b[4] = {static_cast<std::uint8_t>(u), static_cast<std::uint8_t>(u >> 8),
                             static_cast<std::uint8_t>(u >> 16), static_cast<std::uint8_t>(u >> 24)};
  Write(b, 4);
}

void CompressedFileStream::WriteSingle(float v) { WriteI32(std::bit_cast<std::int32_t>(v)); }

void CompressedFileStream::WriteSingles(std::span<const float> values) {
  static_assert(std::endian::native == std::endian::little, "singles are written in host order");
  Write(values.data(), values.size_bytes());
}

void CompressedFileStream::WriteShortString(const std::string& s) {
  const std::size_t n = std::min<std::size_t>(s.size(), 255);
  WriteU8(static_cast<std::uint8_t>(n));
  Write(s.data(), n);
}

std::uint8_t CompressedFileStream::ReadU8() {
  std::uint8_t v = 0;
  Read(&v, 1);
  return v;
}

std::int16_t CompressedFileStream::ReadI16() {
  std::uint8_t b[2] = {};
  Read(b, 2);
  return static_cast<std::int16_t>(b[0] | (b[1] << 8));
}

std::int32_t CompressedFileStream::ReadI32() {
  std::uint8_t b[4] = {};
  Read(b, 4);
  return static_cast<std::int32_t>(std::uint32_t{b[0]} | (std::uint32_t{b[1]} << 8) |
                                   (std::uint32_t{b[2]} << 16) | (std::uint32_t{b[3]} << 24));
}

float CompressedFileStream::ReadSingle() { return std::bit_cast<float>(ReadI32()); }

void CompressedFileStream::ReadSingles(std::span<float> values) {
  static_assert(std::endian::native == std::endian::little, "singles are read in host order");
  Read(values.data(), values.size_bytes());
}

std::string CompressedFileStream::ReadShortString() {
  const std::uint8_t n = ReadU8();
  std::string s(n, '\0');
  Read(s.data(), n);
  return s;
}

}  // namespace velmo
