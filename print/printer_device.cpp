/*
 * Carries the byte stream of a print job to a file, a device or the standard input of a started
 * program. ParsePrinterDevice turns the setting into a target; DevicePrinterPort opens it at the
 * first write and closes it in finish(), after a failure or when destroyed. The methods share the
 * descriptor and the child's process id, where -1 means none, and a write that finds no descriptor
 * opens the target anew.
 */
#include "print/printer_device.h"

#include <fcntl.h>
#include <linux/lp.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <system_error>
#include <thread>

extern char** environ;

namespace velmo {
namespace {

// Splits a command at blanks; a double-quoted stretch keeps its blanks.
std::optional<std::vector<std::string>> splitArguments(std::string_view text) {
  std::vector<std::string> arguments;
  std::string current;
  // Kept apart from `current` so that a pair of quotes with nothing between them still counts as
  // an argument: lp -t "" gives three, the last one empty. Quotes do not end a word either: a"b
  // c"d is the single argument ab cd.
  bool inWord = false;
  bool quoted = false;
  for (char c : text) {
    if (c == '"') {
      quoted = !quoted;
      inWord = true;
    } else if ((c == ' ' || c == '\t') && !quoted) {
      if (inWord) arguments.push_back(current);
      current.clear();
      inWord = false;
    } else {
      current += c;
      inWord = true;
    }
  }
  if (quoted) return std::nullopt;
  if (inWord) arguments.push_back(current);
  // An empty first argument names no program to start.
  if (arguments.empty() || arguments.front().empty()) return std::nullopt;
  return arguments;
}

bool blank(std::string_view text) { return text.find_first_not_of(" \t") == std::string_view::npos; }

// A closed pipe must come back as EPIPE, not as the signal that ends the
// program: SIGPIPE is held back for the write and a signal it raised is
// taken away before it is let through again.
class SigpipeHeld {
 public:
  SigpipeHeld() {
    sigemptyset(&pipeSet_);
    sigaddset(&pipeSet_, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipeSet_, &old_);
    sigset_t pending;
    sigpending(&pending);
    // A SIGPIPE that was pending before belongs to someone else and must stay pending, so the
    // destructor takes one away only when there was none at this point.
    alreadyPending_ = sigismember(&pending, SIGPIPE) == 1;
  }
  ~SigpipeHeld() {
    if (raised_ && !alreadyPending_) {
      // The zero timeout takes the signal without waiting. This must happen before the old mask
      // returns, or unblocking would deliver the signal.
      const timespec zero{};
      while (sigtimedwait(&pipeSet_, nullptr, &zero) < 0 && errno == EINTR) {
      }
    }
    pthread_sigmask(SIG_SETMASK, &old_, nullptr);
  }
  void raised() { raised_ = true; }

 private:
  sigset_t pipeSet_{};
  sigset_t old_{};
  bool alreadyPending_ = false;
  bool raised_ = false;
};

}  // namespace

std::filesystem::path DefaultPrinterFile(const std::string& tempDir) {
  std::error_code error;
  std::filesystem::path dir = tempDir.empty() ? std::filesystem::temp_directory_path(error) : std::filesystem::path(tempDir);
  // Reached only when the system's directory was looked up and not found; with tempDir set,
  // `error` stays clear.
  if (error) dir = "/tmp";
  return dir / kDefaultPrinterFile;
}

std::optional<PrinterDevice> ParsePrinterDevice(std::string_view setting, const std::string& tempDir) {
  PrinterDevice device;
  if (blank(setting)) {
    device.file = DefaultPrinterFile(tempDir);
    return device;
  }
  const std::size_t first = setting.find_first_not_of(" \t");
  if (setting[first] == '|') {
    std::optional<std::vector<std::string>> arguments = splitArguments(setting.substr(first + 1));
    if (!arguments) return std::nullopt;
    device.kind = PrinterDevice::Kind::Program;
    device.arguments = std::move(*arguments);
    return device;
  }
  device.file = std::string(setting);
  return device;
}

DevicePrinterPort::DevicePrinterPort(std::optional<PrinterDevice> device, int timeoutMs)
    : device_(std::move(device)), timeoutMs_(timeoutMs) {}

// The result is dropped here, so a caller that wants to know how the job ended calls finish()
// first. With a program still running this can wait as long as the timeout.
DevicePrinterPort::~DevicePrinterPort() { finish(); }

// Needs a device, which write() checks beforehand. On success fd_ is the end to write to, and for
// a program child_ is set as well.
bool DevicePrinterPort::open() {
  if (device_->kind == PrinterDevice::Kind::File) {
    // Non-blocking, so that a device or a pipe without a reader cannot stop
    // the program in open() or write().
    fd_ = ::open(device_->file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0644);
    if (fd_ < 0) {
      fail("cannot open " + device_->file.string(), errno);
      return false;
    }
    return true;
  }
  // Both ends are close-on-exec, so the program keeps only the duplicate on its standard input. If
  // it inherited the write end, it would never see the end of its input.
  int pipeEnds[2];
  if (::pipe2(pipeEnds, O_CLOEXEC) != 0) {
    fail("cannot make a pipe", errno);
    return false;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[0], STDIN_FILENO);
  std::vector<char*> argv;
  // The pointers lead into device_->arguments, which must not change until the program is started;
  // the null ends the list.
  for (std::string& argument : device_->arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  // This side's read end has to go whether or not the start worked: while it is open here, writing
  // to a program that has ended would not give EPIPE.
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipeEnds[0]);
  if (spawned != 0) {
    ::close(pipeEnds[1]);
    // posix_spawnp returns its error number, so that is passed on and not errno.
    fail("cannot start " + device_->arguments.front(), spawned);
    return false;
  }
  child_ = pid;
  // Only this end becomes non-blocking. The two ends of a pipe have separate flags, so the program
  // still reads its input in the ordinary blocking way.
  fd_ = pipeEnds[1];
  ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) | O_NONBLOCK);
  return true;
}

// Gives 0 only when all bytes were taken. On a failure some of them may already be out, and
// bytesWritten_ counts those too.
int DevicePrinterPort::write(std::string_view bytes) {
  if (!device_) return fail("no usable printer device", 0);
  if (fd_ < 0 && !open()) {
    closeAll();
    return kPrinterNotReady;
  }
  SigpipeHeld held;
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
      bytesWritten_ += static_cast<std::size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      pollfd waiting{fd_, POLLOUT, 0};
      // Each poll gets the full timeout, so it limits a single pause of the printer and not the
      // length of the job.
      const int ready = ::poll(&waiting, 1, timeoutMs_);
      if (ready > 0 && !(waiting.revents & (POLLERR | POLLNVAL))) continue;
      if (ready < 0 && errno == EINTR) continue;
      if (ready == 0) return fail("the printer took nothing for " + std::to_string(timeoutMs_ / 1000.0) + " s", 0);
      return fail("the printer refused the bytes", errno);
    }
    if (n < 0 && errno == EPIPE) held.raised();
    // A write that returns 0 sets no errno, so the message then goes without a system text.
    return fail("cannot write to the printer", n < 0 ? errno : 0);
  }
  return 0;
}

int DevicePrinterPort::fail(const std::string& what, int errorNumber) {
  lastError_ = errorNumber != 0 ? what + ": " + std::strerror(errorNumber) : what;
  // Asked before closeAll(), because it needs the open descriptor. closeAll() may then replace
  // lastError_ with the program's own failure.
  const int condition = conditionOfDevice();
  closeAll();
  return condition;
}

int DevicePrinterPort::conditionOfDevice() const {
  struct stat info{};
  // Only a character device is asked for its status; files and pipes have none and count as not
  // ready.
  if (fd_ < 0 || ::fstat(fd_, &info) != 0 || !S_ISCHR(info.st_mode)) return kPrinterNotReady;
  int status = 0;
  // A parallel or USB printer says whether it ran out of paper.
  if (::ioctl(fd_, LPGETSTATUS, &status) == 0 && (status & LP_POUTPA)) return kPrinterOutOfPaper;
  return kPrinterNotReady;
}

int DevicePrinterPort::closeAll() {
  int result = 0;
  // The write end is closed before the wait, because that is what ends the program's input; a
  // program reading to the end would otherwise run into the timeout. A second call finds both
  // members at -1 and returns 0.
  if (fd_ >= 0 && ::close(fd_) != 0 && errno != EINTR) result = kPrinterNotReady;
  fd_ = -1;
  if (child_ < 0) return result;
  // The program has its end of input: it must finish within the timeout.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs_);
  int status = 0;
  pid_t reaped = 0;
  // waitpid gives 0 while the program runs, its id once it has ended and -1 on an error. It is
  // asked before the clock, so even a timeout of 0 notices a program that has already ended.
  while ((reaped = ::waitpid(child_, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  // SIGKILL cannot be caught, and the waitpid after it collects the process so that no zombie
  // stays.
  if (reaped == 0) {
    ::kill(child_, SIGKILL);
    ::waitpid(child_, &status, 0);
    lastError_ = device_->arguments.front() + " did not finish";
    result = kPrinterNotReady;
  } else if (reaped < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    // An end by a signal or with an exit code other than 0 is a failed print, even when the
    // program took every byte.
    lastError_ = device_->arguments.front() + " failed";
    result = kPrinterNotReady;
  }
  child_ = -1;
  return result;
}

int DevicePrinterPort::finish() { return closeAll(); }

}  // namespace velmo
