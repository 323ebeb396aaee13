#pragma once
// The buffered file stream that every binary file of the system goes
// through. At any point the writer can switch to a dictionary-compressed bit
// stream for one unit of data and back; the reader must switch in the same
// places and ask for exactly the bytes the writer put into each unit, since a
// unit carries neither its length nor an end mark.

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "io/compression_dictionary.h"

namespace velmo {

class MemoryBudget;
class ObjectTypeRegistry;
class StreamObject;

class CompressedFileStream {
 public:
  // Open modes.
  static constexpr std::uint16_t kCreate = 0x3C00;
  static constexpr std::uint16_t kOpenRead = 0x3D00;

  // Modes of compression.
  static constexpr std::uint8_t kDisabled = 0;
  static constexpr std::uint8_t kIdle = 1;
  static constexpr std::uint8_t kWritingUnit = 2;
  static constexpr std::uint8_t kReadingUnit = 3;

  static constexpr std::int16_t kMinCapacity = 1280;
  static constexpr std::int16_t kMaxCapacity = 8448;

  // Status codes.
  static constexpr std::int16_t kOk = 0;
  static constexpr std::int16_t kAccessError = -1;
  static constexpr std::int16_t kInitError = -2;
  static constexpr std::int16_t kReadError = -3;
  static constexpr std::int16_t kWriteError = -4;
  static constexpr std::int16_t kGetError = -5;
  static constexpr std::int16_t kPutError = -6;

  // Nothing when dictCapacity is outside 1280..8448 or the budget (when
  // given) cannot hold the dictionary and the decode stack; a stream whose
  // file could not be opened comes back with StreamStatus -2. The budget,
  // when given, must outlive the stream.
  static std::unique_ptr<CompressedFileStream> Open(const std::string& fileName,
                                                    std::uint16_t openMode,
                                                    std::uint16_t bufferSize,
                                                    std::int16_t dictCapacity,
                                                    MemoryBudget* budget = nullptr);
  ~CompressedFileStream();
  CompressedFileStream(const CompressedFileStream&) = delete;
  CompressedFileStream& operator=(const CompressedFileStream&) = delete;

  void Close();
  void Read(void* buffer, std::size_t count);
  void Write(const void* buffer, std::size_t count);
  void Flush();
  // Flush, then make the file's bytes durable; false when anything failed.
  bool SyncToDisk();
  std::int64_t Position();
  std::int64_t Size();
  void Seek(std::int64_t position);
  void Truncate();

  void SetCompression(bool on);
  void BeginUnit(std::uint8_t mode);
  void EndUnit();

  // Objects are framed by a 16-bit type number looked up in the registry
  // given here; without a registry every object is unregistered.
  void SetRegistry(const ObjectTypeRegistry* registry) { registry_ = registry; }
  void PutObject(const StreamObject* object);
  std::unique_ptr<StreamObject> GetObject();
  void PutObjectCompressed(const StreamObject* object);
  std::unique_ptr<StreamObject> GetObjectCompressed();

  void StreamError(std::int16_t code, std::int16_t info);
  // Called after every error; the stream's status is already set.
  void SetErrorHook(std::function<void(CompressedFileStream&)> hook) { errorHook_ = std::move(hook); }

  std::int16_t StreamStatus() const { return status_; }
  std::int16_t ErrorInfo() const { return errorInfo_; }
  std::uint8_t Mode() const { return mode_; }
  std::int16_t DictCapacity() const { return capacity_; }
  std::int16_t WidthMask() const { return widthMask_; }
  std::int16_t NextCode() const { return nextCode_; }
  bool IsOpen() const { return fd_ >= 0; }

  // Plain little-endian helpers for the file formats built on the stream.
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

 private:
  CompressedFileStream(std::int16_t capacity, std::uint16_t bufferSize, MemoryBudget* budget);

  // The file layer, plain bytes through the transfer buffer.
  void OpenFile(const std::string& fileName, std::uint16_t openMode);
  bool FlushBuffer();
  // False at the end of the file or on a failure, reported only when asked.
  bool PlainRead(void* buffer, std::size_t count, bool report);
  void PlainWrite(const void* buffer, std::size_t count);
  void DropReadAhead();

  // Compression.
  void ResetDictionary();
  void AddEntry(std::int16_t prefix, std::uint8_t ch, int lag);
  void CompressByte(int byte);
  std::int16_t FindChild(std::int16_t prefix, int ch) const;
  void PutBits(std::uint32_t value, int count);
  void PutCode(std::int16_t code);
  void DecompressInto(std::uint8_t* out, std::size_t count);
  int GetBit();
  std::int16_t GetCode();
  bool ExpandCode(std::int16_t code);

  std::int16_t status_ = kOk;
  std::int16_t errorInfo_ = 0;
  int fd_ = -1;
  std::vector<std::uint8_t> buffer_;
  std::size_t bufPos_ = 0;
  std::size_t bufEnd_ = 0;
  bool bufferHoldsWrites_ = false;
  std::int16_t capacity_;
  std::uint8_t mode_ = kIdle;
  std::vector<std::uint8_t> decodeStack_;
  std::uint16_t stackPos_ = 0;
  std::uint16_t stackLen_ = 0;
  std::vector<DictionaryEntry> dictionary_;
  std::unique_ptr<ChildIndex> childIndex_;  // the writer's search, made at its first unit
  std::uint16_t bitMask_ = 0;
  std::uint16_t bitBuffer_ = 0;
  std::int16_t prevCode_ = -1;
  std::int16_t curCode_ = 0;
  std::int16_t widthMask_ = 2;
  std::int16_t nextCode_ = 256;

  MemoryBudget* budget_;
  std::int64_t charged_ = 0;
  const ObjectTypeRegistry* registry_ = nullptr;
  std::function<void(CompressedFileStream&)> errorHook_;
};

}  // namespace velmo
