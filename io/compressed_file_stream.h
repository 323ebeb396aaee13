#pragma once
// The buffered file stream that every binary file of the system goes
// through. At any point the writer can switch to a dictionary-compressed bit
// stream for one unit of data and back; the reader must switch in the same
// places and ask for exactly the bytes the writer put into each unit, since a
// unit carries neither its length nor an end mark. Three parts do the work:
// the buffered file (buffered_file.h), the codec of a unit
// (dictionary_codec.h) and the typed fields (data_stream.h); the stream
// joins them, keeps the status and frames the objects.

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "io/buffered_file.h"
#include "io/byte_file.h"
#include "io/data_stream.h"
#include "io/dictionary_codec.h"
#include "io/stream_status.h"

namespace velmo {

class MemoryBudget;
class ObjectTypeRegistry;
class MemoryFile;
class StreamObject;

class CompressedFileStream final : public DataStream, private StreamErrors {
 public:
  // Open modes.
  static constexpr std::uint16_t kCreate = BufferedFile::kCreate;
  static constexpr std::uint16_t kOpenRead = BufferedFile::kOpenRead;

  // Modes of compression.
  static constexpr std::uint8_t kDisabled = 0;
  static constexpr std::uint8_t kIdle = 1;
  static constexpr std::uint8_t kWritingUnit = 2;
  static constexpr std::uint8_t kReadingUnit = 3;

  static constexpr std::int16_t kMinCapacity = 1280;
  static constexpr std::int16_t kMaxCapacity = 8448;

  // Status codes.
  static constexpr std::int16_t kOk = stream_status::kOk;
  static constexpr std::int16_t kAccessError = stream_status::kAccessError;
  static constexpr std::int16_t kInitError = stream_status::kInitError;
  static constexpr std::int16_t kReadError = stream_status::kReadError;
  static constexpr std::int16_t kWriteError = stream_status::kWriteError;
  static constexpr std::int16_t kGetError = stream_status::kGetError;
  static constexpr std::int16_t kPutError = stream_status::kPutError;

  // Nothing when dictCapacity is outside 1280..8448 or the budget (when
  // given) cannot hold the dictionary and the decode stack; a stream whose
  // file could not be opened comes back with StreamStatus -2. The budget,
  // when given, must outlive the stream.
  static std::unique_ptr<CompressedFileStream> Open(const std::string& fileName,
                                                    std::uint16_t openMode,
                                                    std::uint16_t bufferSize,
                                                    std::int16_t dictCapacity,
                                                    MemoryBudget* budget = nullptr);
  // A stream over bytes in memory (`bytes` to read, or empty to write
  // into), with the same units and objects as a file; Bytes() gives what it
  // holds. Nothing when dictCapacity is out of range.
  static std::unique_ptr<CompressedFileStream> OpenInMemory(std::vector<std::uint8_t> bytes,
                                                            std::int16_t dictCapacity);
  // The bytes of a stream in memory (empty for a file).
  std::vector<std::uint8_t> Bytes() const;

  ~CompressedFileStream() override;
  CompressedFileStream(const CompressedFileStream&) = delete;
  CompressedFileStream& operator=(const CompressedFileStream&) = delete;

  void Close();
  void Read(void* buffer, std::size_t count) override;
  void Write(const void* buffer, std::size_t count) override;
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

  void StreamError(std::int16_t code, std::int16_t info) override;
  // Called after every error; the stream's status is already set.
  void SetErrorHook(std::function<void(CompressedFileStream&)> hook) { errorHook_ = std::move(hook); }

  std::int16_t StreamStatus() const { return status_; }
  std::int16_t ErrorInfo() const { return errorInfo_; }
  std::uint8_t Mode() const { return mode_; }
  std::int16_t DictCapacity() const { return codec_.capacity(); }
  std::int16_t WidthMask() const { return codec_.widthMask(); }
  std::int16_t NextCode() const { return codec_.nextCode(); }
  bool IsOpen() const { return file_ && file_->isOpen(); }

 private:
  CompressedFileStream(std::int16_t capacity, MemoryBudget* budget);
  bool StreamFailed() const override { return status_ != kOk; }

  std::int16_t status_ = kOk;
  std::int16_t errorInfo_ = 0;
  std::unique_ptr<ByteFile> file_;
  const MemoryFile* memory_ = nullptr;  // file_, when the bytes lie in memory
  DictionaryCodec codec_;
  std::uint8_t mode_ = kIdle;

  MemoryBudget* budget_;
  std::int64_t charged_ = 0;
  const ObjectTypeRegistry* registry_ = nullptr;
  std::function<void(CompressedFileStream&)> errorHook_;
};

}  // namespace velmo
