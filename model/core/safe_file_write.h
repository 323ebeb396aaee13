#pragma once
// Writing a file so that a failure never leaves a half-written file in place
// of a good one: the bytes go to a temporary beside the target (same
// directory, so the rename cannot cross file systems), and the temporary is
// renamed over the target only when every byte reached it; otherwise it is
// removed and the target stays as it was.

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace velmo {

// The temporary suffix of our own files (graph files, configuration,
// tables): the name other tools of the system expect to find while a save
// is under way.
inline constexpr std::string_view kSafeWriteSuffix = ".$$$";

enum class SafeWriteSync : bool { No = false, Yes = true };

// The temporary of `target`: its name with the suffix, or, when that would
// be longer than a file name may be, a shorter name in the same folder (the
// start of the target's name, a digest of it, the suffix).
std::filesystem::path SafeWriteTemporaryName(const std::filesystem::path& target,
                                             std::string_view suffix = kSafeWriteSuffix);

// One file written through its temporary. Two ways to use it:
//  - open(), write() as often as needed, commit();
//  - a writer with a stream of its own creates and fills temporary(), closes
//    it and hands its verdict to commitWritten();
//  - a writer that must act between the last byte and the rename (keep a
//    backup of the old target) calls open(), write(), completeTemporary(),
//    does its step, then commitWritten(true).
// A writer that goes away without a successful commit removes the temporary.
class SafeFileWriter {
 public:
  explicit SafeFileWriter(std::filesystem::path target, std::string_view temporarySuffix = kSafeWriteSuffix);
  ~SafeFileWriter();
  SafeFileWriter(const SafeFileWriter&) = delete;
  SafeFileWriter& operator=(const SafeFileWriter&) = delete;

  // Creates (or truncates) the temporary; false, with error(), when it
  // cannot be created.
  bool open();
  bool isOpen() const { return fd_ >= 0; }
  // A failed write is remembered and reported by commit().
  void write(std::string_view bytes);
  void write(const void* data, std::size_t size);

  // Writes out what is buffered, syncs to disk when asked, closes and
  // renames over the target. False, with error(), when any of it failed:
  // then the temporary is gone and the target untouched.
  bool commit(SafeWriteSync sync = SafeWriteSync::No);
  // The first half of commit(): every byte written out, synced when asked,
  // the temporary closed; the target not yet touched. False, with error(),
  // when any of it failed: then the temporary is gone.
  bool completeTemporary(SafeWriteSync sync = SafeWriteSync::No);
  // For a temporary written by another stream (already closed): renames it
  // over the target when `everyByteWritten`, otherwise only removes it.
  bool commitWritten(bool everyByteWritten);

  const std::filesystem::path& target() const { return target_; }
  const std::filesystem::path& temporary() const { return temporary_; }
  // "cannot create T", "cannot write T" or "cannot write TARGET: reason";
  // empty while nothing failed.
  const std::string& error() const { return error_; }
  // The errno of the failed step (0 when the failure was the caller's).
  int errorNumber() const { return errorNumber_; }

 private:
  bool flushBuffer();
  void fail(std::string text, int errorNumber);
  void closeAndRemove();

  std::filesystem::path target_;
  std::filesystem::path temporary_;
  std::string buffer_;
  int fd_ = -1;
  bool writeFailed_ = false;
  bool committed_ = false;
  std::string error_;
  int errorNumber_ = 0;
};

// The whole of `bytes` into `target` through the temporary; false with the
// error text in `*error` (when given) on failure.
bool writeFileSafely(const std::filesystem::path& target, std::string_view bytes, std::string* error = nullptr,
                     SafeWriteSync sync = SafeWriteSync::No, std::string_view temporarySuffix = kSafeWriteSuffix);

}  // namespace velmo
