/*
 * Carries reads and writes to a ByteFile, either as they are or through a dictionary codec,
 * depending on mode_. SetCompression moves the stream from disabled to idle, BeginUnit then opens
 * a writing or reading unit, and EndUnit goes back to idle; outside a unit bytes pass unchanged.
 * Objects travel as a 16-bit type number followed by their own data, and registry_ finds the
 * loader for that number. The file reports its failures into the stream's status, where the first
 * one stays; after it, reads give zeros and writes are dropped.
 */
#include "io/compressed_file_stream.h"

#include <cstring>

#include "io/memory_file.h"
#include "io/stream_object.h"
#include "model/core/memory_budget.h"

namespace velmo {

namespace {

// The codec's bytes go to the file, and come from it, through the stream's
// transfer buffer.
class FileOutput : public CodecOutput {
 public:
  explicit FileOutput(ByteFile& file) : file_(file) {}
  void putByte(std::uint8_t byte) override { file_.write(&byte, 1); }
  void putBytes(const std::uint8_t* bytes, std::size_t count) override { file_.write(bytes, count); }

 private:
  ByteFile& file_;
};

class FileInput : public CodecInput {
 public:
  explicit FileInput(ByteFile& file) : file_(file) {}
  // The file is told not to report its end; Read() records the error when decoding fails.
  bool getByte(std::uint8_t& byte) override { return file_.read(&byte, 1, false); }

 private:
  ByteFile& file_;
};

}  // namespace

CompressedFileStream::CompressedFileStream(std::int16_t capacity, MemoryBudget* budget)
    : codec_(capacity), budget_(budget) {}

// Null means a capacity out of range or a budget that refused. A file that cannot be opened still
// gives a stream, with the failure in its status, so callers have to check both.
std::unique_ptr<CompressedFileStream> CompressedFileStream::Open(const std::string& fileName,
                                                                 std::uint16_t openMode,
                                                                 std::uint16_t bufferSize,
                                                                 std::int16_t dictCapacity,
                                                                 MemoryBudget* budget) {
  if (dictCapacity < kMinCapacity || dictCapacity > kMaxCapacity) return nullptr;
  // The dictionary's 5-byte entries and the decode stack.
  const std::int64_t bytes = 6 * std::int64_t{dictCapacity};
  // Taken before the stream is built, so a refusal leaves nothing to undo; a capacity of 4096
  // costs 24576 bytes.
  if (budget != nullptr && !budget->take(bytes)) return nullptr;
  std::unique_ptr<CompressedFileStream> stream(new CompressedFileStream(dictCapacity, budget));
  if (budget != nullptr) stream->charged_ = bytes;
  auto file = std::make_unique<BufferedFile>(bufferSize, static_cast<StreamErrors&>(*stream));
  file->open(fileName, openMode);
  stream->file_ = std::move(file);
  return stream;
}

std::unique_ptr<CompressedFileStream> CompressedFileStream::OpenInMemory(
    std::vector<std::uint8_t> bytes, std::int16_t dictCapacity) {
  if (dictCapacity < kMinCapacity || dictCapacity > kMaxCapacity) return nullptr;
  std::unique_ptr<CompressedFileStream> stream(new CompressedFileStream(dictCapacity, nullptr));
  auto memory = std::make_unique<MemoryFile>(std::move(bytes), static_cast<StreamErrors&>(*stream));
  // A second, non-owning pointer to the object file_ owns, kept so that Bytes() can reach the
  // vector.
  stream->memory_ = memory.get();
  stream->file_ = std::move(memory);
  return stream;
}

std::vector<std::uint8_t> CompressedFileStream::Bytes() const {
  return memory_ != nullptr ? memory_->bytes() : std::vector<std::uint8_t>();
}

CompressedFileStream::~CompressedFileStream() { Close(); }

// Flushing comes first because ending a writing unit still needs the codec and the open file. The
// destructor calls this again after an explicit Close; charged_ is zero by then, so the budget
// gets its bytes back only once.
void CompressedFileStream::Close() {
  if (IsOpen()) {
    Flush();
    file_->close();
  }
  if (budget_ != nullptr) {
    budget_->give(charged_);
    charged_ = 0;
  }
  codec_.release();
  mode_ = kDisabled;
}

void CompressedFileStream::StreamError(std::int16_t code, std::int16_t info) {
  if (status_ != kOk) return;  // the first failure is the one worth reporting
  status_ = code;
  errorInfo_ = info;
  if (errorHook_) errorHook_(*this);
}

// This ends a unit being written, not just the buffer's contents: the mode falls back to idle, and
// later writes go out uncompressed until another BeginUnit.
void CompressedFileStream::Flush() {
  if (mode_ == kWritingUnit) EndUnit();
  if (IsOpen()) file_->flush();
}

bool CompressedFileStream::SyncToDisk() {
  Flush();
  return file_ ? file_->sync() : false;
}

// Counts bytes as they lie in the file, so within a unit it follows the compressed data, not what
// callers passed in.
std::int64_t CompressedFileStream::Position() { return file_ ? file_->position() : 0; }

std::int64_t CompressedFileStream::Size() { return file_ ? file_->size() : 0; }

// Only the file moves. The codec keeps its state and knows nothing of the jump, so an open unit
// should be ended before seeking.
void CompressedFileStream::Seek(std::int64_t position) {
  if (file_) file_->seek(position);
}

void CompressedFileStream::Truncate() {
  if (file_) file_->truncate();
}

void CompressedFileStream::Read(void* buffer, std::size_t count) {
  if (count == 0) return;
  auto* out = static_cast<std::uint8_t*>(buffer);
  if (status_ != kOk) {
    std::memset(out, 0, count);
    return;
  }
  switch (mode_) {
    case kReadingUnit: {
      // The adapter holds just a reference and can be made anew for each call; the decoding state
      // lives in codec_, so one unit can be read in many pieces.
      FileInput in(*file_);
      if (!codec_.decode(out, count, in)) StreamError(kReadError, 0);
      return;
    }
    case kWritingUnit:
      std::memset(out, 0, count);
      StreamError(kReadError, 0);
      return;
    default:
      file_->read(out, count, true);
  }
}

void CompressedFileStream::Write(const void* buffer, std::size_t count) {
  if (count == 0 || status_ != kOk) return;
  switch (mode_) {
    case kWritingUnit: {
      FileOutput out(*file_);
      codec_.encode(std::span(static_cast<const std::uint8_t*>(buffer), count), out);
      return;
    }
    case kReadingUnit:
      StreamError(kWriteError, 0);
      return;
    default:
      file_->write(buffer, count);
  }
}

// --- units --------------------------------------------------------------------

void CompressedFileStream::SetCompression(bool on) {
  if (on) {
    if (mode_ == kDisabled) mode_ = kIdle;
    return;
  }
  // Ending the unit while the mode still names it lets the codec write out its last codes.
  EndUnit();
  mode_ = kDisabled;
}

void CompressedFileStream::BeginUnit(std::uint8_t mode) {
  if (mode_ == kWritingUnit) EndUnit();
  // While compression is off this does nothing and reports nothing, so the reads or writes that
  // follow go through unchanged. Writer and reader therefore need the same setting.
  if (mode_ == kDisabled || codec_.released()) return;
  if (mode == kWritingUnit) {
    codec_.beginEncoding();
  } else if (mode == kReadingUnit) {
    codec_.beginDecoding();
  } else {
    return;
  }
  mode_ = mode;
}

void CompressedFileStream::EndUnit() {
  if (mode_ == kWritingUnit) {
    FileOutput out(*file_);
    codec_.endEncoding(out);
  }
  if (mode_ == kReadingUnit) codec_.endDecoding();
  if (mode_ != kDisabled) mode_ = kIdle;
}

// --- objects ----------------------------------------------------------------------

void CompressedFileStream::PutObject(const StreamObject* object) {
  // A null object is stored as type 0, which GetObject turns back into null without an error.
  if (object == nullptr) {
    WriteI16(0);
    return;
  }
  const std::uint16_t type = object->TypeNumber();
  // Checked before anything is written, so a type that has no registration leaves no number in the
  // file.
  if (registry_ == nullptr || registry_->Find(type) == nullptr) {
    StreamError(kPutError, static_cast<std::int16_t>(type));
    return;
  }
  WriteI16(static_cast<std::int16_t>(type));
  object->Store(*this);
}

std::unique_ptr<StreamObject> CompressedFileStream::GetObject() {
  const auto type = static_cast<std::uint16_t>(ReadI16());
  // Null stands for both a stored null and a failed read; only the status tells them apart.
  if (status_ != kOk || type == 0) return nullptr;
  const ObjectTypeRegistry::Type* found = registry_ != nullptr ? registry_->Find(type) : nullptr;
  if (found == nullptr) {
    StreamError(kGetError, static_cast<std::int16_t>(type));
    return nullptr;
  }
  std::unique_ptr<StreamObject> object = found->load(*this);
  // An object whose loading failed partway is destroyed here rather than handed out half filled.
  if (status_ != kOk) return nullptr;
  return object;
}

// Within a writing unit the object joins it and the unit stays open. From idle it gets a unit of
// its own: the mode goes from idle to writing, differs from `saved`, and EndUnit closes it. With
// compression off, BeginUnit changes nothing, the modes match, and the object is stored plain.
void CompressedFileStream::PutObjectCompressed(const StreamObject* object) {
  const std::uint8_t saved = mode_;
  if (saved != kWritingUnit) BeginUnit(kWritingUnit);
  PutObject(object);
  if (mode_ != saved) EndUnit();
}

// Mirrors PutObjectCompressed, so objects must be read in the grouping they were written in: one
// stored in its own unit needs its own reading unit.
std::unique_ptr<StreamObject> CompressedFileStream::GetObjectCompressed() {
  const std::uint8_t saved = mode_;
  if (saved != kReadingUnit) BeginUnit(kReadingUnit);
  std::unique_ptr<StreamObject> object = GetObject();
  if (mode_ != saved) EndUnit();
  return object;
}

}  // namespace velmo
