#include "model/core/safe_file_write.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <system_error>
#include <utility>

namespace velmo {

namespace {

// Small writes (a table row, a listing line) are gathered into one system
// call per this many bytes.
constexpr std::size_t kBufferLimit = 64 * 1024;

// The longest file name the file systems we run on allow, in bytes.
constexpr std::size_t kNameMax = 255;
// What a shortened temporary keeps of the target's name.
constexpr std::size_t kKeptNameBytes = 200;

}  // namespace

std::filesystem::path SafeWriteTemporaryName(const std::filesystem::path& target,
                                             std::string_view suffix) {
  const std::string name = target.filename().string();
  if (name.size() + suffix.size() <= kNameMax) {
    std::filesystem::path temporary = target;
    temporary += std::string(suffix);
    return temporary;
  }
  // Too long with the suffix: the start of the name and a digest of all of
  // it, so that two long names in one folder get two temporaries.
  std::uint64_t digest = 14695981039346656037ull;  // FNV-1a
  for (unsigned char c : name) digest = (digest ^ c) * 1099511628211ull;
  char hex[24];
  std::snprintf(hex, sizeof hex, "-%016llx", static_cast<unsigned long long>(digest));
  return target.parent_path() / (name.substr(0, kKeptNameBytes) + hex + std::string(suffix));
}

SafeFileWriter::SafeFileWriter(std::filesystem::path target, std::string_view temporarySuffix)
    : target_(std::move(target)), temporary_(SafeWriteTemporaryName(target_, temporarySuffix)) {}

SafeFileWriter::~SafeFileWriter() {
  if (!committed_) closeAndRemove();
}

bool SafeFileWriter::open() {
  if (fd_ >= 0) ::close(fd_);
  buffer_.clear();
  writeFailed_ = false;
  committed_ = false;
  error_.clear();
  errorNumber_ = 0;
  do {
    fd_ = ::open(temporary_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  } while (fd_ < 0 && errno == EINTR);
  if (fd_ < 0) {
    fail("cannot create " + temporary_.string(), errno);
    return false;
  }
  return true;
}

void SafeFileWriter::write(std::string_view bytes) { write(bytes.data(), bytes.size()); }

void SafeFileWriter::write(const void* data, std::size_t size) {
  if (fd_ < 0 || writeFailed_) return;
  buffer_.append(static_cast<const char*>(data), size);
  if (buffer_.size() >= kBufferLimit) flushBuffer();
}

bool SafeFileWriter::flushBuffer() {
  std::size_t done = 0;
  while (done < buffer_.size()) {
    const ssize_t n = ::write(fd_, buffer_.data() + done, buffer_.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // A short write is followed by one that says why (a full disk, a size limit).
      writeFailed_ = true;
      fail("cannot write " + temporary_.string(), n < 0 ? errno : ENOSPC);
      buffer_.clear();
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  buffer_.clear();
  return true;
}

bool SafeFileWriter::commit(SafeWriteSync sync) { return completeTemporary(sync) && commitWritten(true); }

bool SafeFileWriter::completeTemporary(SafeWriteSync sync) {
  if (fd_ < 0) {
    if (error_.empty()) fail("cannot create " + temporary_.string(), 0);
    closeAndRemove();
    return false;
  }
  bool written = !writeFailed_ && flushBuffer();
  if (written && sync == SafeWriteSync::Yes && ::fsync(fd_) != 0) {
    fail("cannot write " + temporary_.string(), errno);
    written = false;
  }
  const int closed = ::close(fd_);
  fd_ = -1;
  if (written && closed != 0) {
    fail("cannot write " + temporary_.string(), errno);
    written = false;
  }
  if (!written) {
    closeAndRemove();
    return false;
  }
  return true;
}

bool SafeFileWriter::commitWritten(bool everyByteWritten) {
  if (!everyByteWritten) {
    if (error_.empty()) fail("cannot write " + temporary_.string(), 0);
    closeAndRemove();
    return false;
  }
  if (std::rename(temporary_.c_str(), target_.c_str()) != 0) {
    const int reason = errno;
    fail("cannot write " + target_.string() + ": " + std::generic_category().message(reason), reason);
    closeAndRemove();
    return false;
  }
  committed_ = true;
  return true;
}

void SafeFileWriter::fail(std::string text, int errorNumber) {
  error_ = std::move(text);
  errorNumber_ = errorNumber;
}

void SafeFileWriter::closeAndRemove() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  buffer_.clear();
  // unlink, not remove: a directory that happens to hold the temporary's name is not ours.
  ::unlink(temporary_.c_str());
}

bool writeFileSafely(const std::filesystem::path& target, std::string_view bytes, std::string* error,
                     SafeWriteSync sync, std::string_view temporarySuffix) {
  SafeFileWriter file(target, temporarySuffix);
  const bool ok = file.open() && (file.write(bytes), file.commit(sync));
  if (!ok && error) *error = file.error();
  return ok;
}

}  // namespace velmo
