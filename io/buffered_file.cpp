/*
 * Moves bytes between callers and a file descriptor through one buffer with two uses: pending
 * writes lie before bufPos_, while unread read-ahead lies between bufPos_ and bufEnd_.
 * bufferHoldsWrites_ tells which applies, and changing over settles the old use first: a read
 * flushes, a write drops the read-ahead and moves the file offset back. Failures go to the shared
 * errors object; once it has failed, write() does nothing and read() only gives zeros.
 */
#include "io/buffered_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace velmo {

namespace {

std::int16_t errnoInfo() { return static_cast<std::int16_t>(errno); }

// Larger than any 16-bit size, so the buffer has 262144 bytes whatever size the constructor is
// given.
constexpr std::size_t kLeastTransfer = 256 * 1024;
constexpr std::size_t kWritebackStep = 4 * 1024 * 1024;

}  // namespace

BufferedFile::BufferedFile(std::uint16_t bufferSize, StreamErrors& errors)
    : errors_(errors), buffer_(std::max<std::size_t>(bufferSize, kLeastTransfer)) {}

BufferedFile::~BufferedFile() {
  // Only the descriptor is released here; pending bytes reach the file through close() or flush(),
  // which must come first.
  if (fd_ >= 0) ::close(fd_);
}

void BufferedFile::close() {
  if (fd_ < 0) return;
  flush();
  if (::close(fd_) != 0) errors_.StreamError(stream_status::kAccessError, errnoInfo());
  // Cleared even when closing failed, because Linux has released the descriptor by then and its
  // number may soon belong to another file.
  fd_ = -1;
}

bool BufferedFile::sync() {
  flush();
  if (!errors_.StreamFailed() && fd_ >= 0 && ::fsync(fd_) != 0) {
    errors_.StreamError(stream_status::kAccessError, errnoInfo());
  }
  // An earlier failure of the stream also gives false, and in that case fsync is not tried.
  return !errors_.StreamFailed();
}

void BufferedFile::open(const std::string& fileName, std::uint16_t openMode) {
  int flags = 0;
  if (openMode == kCreate) {
    flags = O_RDWR | O_CREAT | O_TRUNC;
  } else if (openMode == kOpenRead) {
    flags = O_RDONLY;
  } else {
    errors_.StreamError(stream_status::kInitError, 0);
    return;
  }
  fd_ = ::open(fileName.c_str(), flags | O_CLOEXEC, 0666);
  if (fd_ < 0) errors_.StreamError(stream_status::kInitError, errnoInfo());
}

bool BufferedFile::flush() {
  if (!bufferHoldsWrites_) return true;
  std::size_t done = 0;
  while (done < bufPos_) {
    const ssize_t n = ::write(fd_, buffer_.data() + done, bufPos_ - done);
    if (n < 0 && errno == EINTR) continue;
    // A write may take only part of the bytes, so the loop goes on from `done`; one that takes
    // none is reported as a full disk, which also keeps the loop from spinning.
    if (n <= 0) {
      errors_.StreamError(stream_status::kAccessError, n < 0 ? errnoInfo() : std::int16_t{ENOSPC});
      break;
    }
    done += static_cast<std::size_t>(n);
  }
  startWriteback(done);
  // The buffer is emptied after a failure too, so bytes that were not written are gone; the
  // recorded error is what tells the caller.
  bufPos_ = 0;
  bufEnd_ = 0;
  bufferHoldsWrites_ = false;
  return !errors_.StreamFailed();
}

// A long write has the disk start on what it holds so far, every few
// megabytes, so that the sync that ends a save waits for the last part
// only. Only a hint: a file system that does not take it changes nothing.
void BufferedFile::startWriteback(std::size_t written) {
  unhinted_ += written;
  if (unhinted_ < kWritebackStep) return;
  const off_t end = ::lseek(fd_, 0, SEEK_CUR);
  const auto length = static_cast<off_t>(unhinted_);
  // The range is the run just written: after 16 full buffers of 256 KB, with the offset at 10 MB,
  // it covers 6 MB to 10 MB.
  if (end >= length) ::sync_file_range(fd_, end - length, length, SYNC_FILE_RANGE_WRITE);
  unhinted_ = 0;
}

void BufferedFile::dropReadAhead() {
  if (bufferHoldsWrites_ || bufPos_ == bufEnd_) {
    bufPos_ = bufEnd_ = 0;
    return;
  }
  const auto unread = static_cast<off_t>(bufEnd_ - bufPos_);
  bufPos_ = bufEnd_ = 0;
  // The file offset stands after the whole read-ahead, not where the caller stopped. With 1000
  // bytes fetched and 300 consumed it goes back 700, so the next write lands at 300.
  if (::lseek(fd_, -unread, SEEK_CUR) < 0) errors_.StreamError(stream_status::kAccessError, errnoInfo());
}

void BufferedFile::write(const void* data, std::size_t count) {
  if (errors_.StreamFailed() || fd_ < 0) return;
  if (!bufferHoldsWrites_) {
    dropReadAhead();
    bufferHoldsWrites_ = true;
  }
  const auto* p = static_cast<const std::uint8_t*>(data);
  while (count > 0 && !errors_.StreamFailed()) {
    const std::size_t n = std::min(count, buffer_.size() - bufPos_);
    std::memcpy(buffer_.data() + bufPos_, p, n);
    bufPos_ += n;
    p += n;
    count -= n;
    // flush() clears the flag, so it is set again; otherwise the rest of this write would sit in
    // the buffer as read-ahead and never be flushed.
    if (bufPos_ == buffer_.size() && flush()) bufferHoldsWrites_ = true;
  }
}

bool BufferedFile::read(void* data, std::size_t count, bool report) {
  auto* p = static_cast<std::uint8_t*>(data);
  if (errors_.StreamFailed() || fd_ < 0) {
    std::memset(p, 0, count);
    return false;
  }
  if (bufferHoldsWrites_ && !flush()) {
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
        // Bytes already copied stay, and only the part that could not be filled is zeroed.
        std::memset(p, 0, count);
        if (report) errors_.StreamError(n < 0 ? stream_status::kAccessError : stream_status::kReadError, n < 0 ? errnoInfo() : 0);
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

std::int64_t BufferedFile::position() {
  if (fd_ < 0) return 0;
  const off_t at = ::lseek(fd_, 0, SEEK_CUR);
  if (at < 0) {
    errors_.StreamError(stream_status::kAccessError, errnoInfo());
    return 0;
  }
  // The file offset is corrected by what the buffer holds: at 1000, 300 pending bytes give 1300,
  // while 700 unread bytes give 300.
  if (bufferHoldsWrites_) return at + static_cast<off_t>(bufPos_);
  return at - static_cast<off_t>(bufEnd_ - bufPos_);
}

std::int64_t BufferedFile::size() {
  // Pending bytes have to be in the file before fstat can count them.
  if (fd_ < 0 || !flush()) return 0;
  struct stat st {};
  if (::fstat(fd_, &st) != 0) {
    errors_.StreamError(stream_status::kAccessError, errnoInfo());
    return 0;
  }
  return st.st_size;
}

void BufferedFile::seek(std::int64_t position) {
  // Pending bytes belong at the old offset, so they go out before the move.
  if (fd_ < 0 || !flush()) return;
  bufPos_ = bufEnd_ = 0;
  unhinted_ = 0;  // the hints are for one run of writing
  if (::lseek(fd_, static_cast<off_t>(position), SEEK_SET) < 0) errors_.StreamError(stream_status::kAccessError, errnoInfo());
}

void BufferedFile::truncate() {
  const std::int64_t at = position();
  if (fd_ < 0 || !flush()) return;
  // Read-ahead may hold bytes past the cut, which must not be handed out once the file has lost
  // them.
  dropReadAhead();
  if (::ftruncate(fd_, static_cast<off_t>(at)) != 0) errors_.StreamError(stream_status::kAccessError, errnoInfo());
}

}  // namespace velmo
