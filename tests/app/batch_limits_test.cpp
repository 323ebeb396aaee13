// Batch runs that end before their time loop does: a signal, --max-time,
// --max-steps; the memory budget; the time left on the progress line.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "app/batch_command.h"
#include "app/batch_limits.h"
#include "app/batch_progress.h"
#include "app/memory_size.h"
#include "graphs/graph_file.h"
#include "model/core/memory_budget.h"
#include "research/research_state.h"
#include "tests/app/command_outcome.h"
#include "tests/support/headless_model.h"
#include "tests/support/test_support.h"

namespace velmo {
namespace {

namespace fs = std::filesystem;
using Outcome = test::CommandOutcome;

// The arguments are those that follow --batch, which is put in front here. The command runs inside
// the test process, so its environment and working directory are the test's own.
Outcome runBatch(std::vector<std::string> args) {
  args.insert(args.begin(), "--batch");
  return test::runCommand(runBatchCommand, std::move(args));
}

// A time loop of 10^12 steps, one sample each: it ends by a limit, a
// signal or the memory.
std::string endlessModel(const test::TempDir& dir) {
  const std::string path = (dir / "LONG.MOD").string();
  // StepOut equals the loop step. The tests rely on it to turn steps into samples: 500 steps must
  // leave 500 samples.
  std::ofstream(path, std::ios::binary) << "t FOR (0, 1e9, 0.001);\n r V(0, 1);\n OUTPUT r;\n StepOut 0.001;\nnext;\n";
  return path;
}

// Returns -1 for a graph that does not load, so a missing or broken file fails the "more than 0"
// checks too. The budget is declared before the result and so outlives the view loaded against it.
int samplesIn(const fs::path& graph) {
  MemoryBudget budget;
  const GraphLoadResult loaded = LoadGraph(budget, graph.string());
  return loaded.Code == kGraphLoaded ? static_cast<int>(loaded.View->store.SampleCount()) : -1;
}

TEST(BatchLimits, MaxStepsStopsAsF8WithAMessageAndKeepsTheGraph) {
  test::TempDir dir;
  const std::string model = endlessModel(dir);
  const Outcome r = runBatch({"--max-steps", "500", model});
  // Ending at a limit the user set counts as success: the code is 0, although the message goes to
  // the error output.
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_NE(r.err.find(model + ": stopped after 500 steps (--max-steps)"), std::string::npos) << r.err;
  // One sample a step.
  EXPECT_EQ(samplesIn(dir / "LONG.GR1"), 500);
}

TEST(BatchLimits, MaxTimeStopsTheRunAfterAboutThatLong) {
  test::TempDir dir;
  const std::string model = endlessModel(dir);
  const auto start = std::chrono::steady_clock::now();
  // 256M holds about 33 million samples of 8 bytes, so the time limit is reached before the memory
  // runs out.
  const Outcome r = runBatch({"--max-time", "0.3", "--memory", "256M", model});
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_NE(r.err.find(": stopped after 0.3 s (--max-time), "), std::string::npos) << r.err;
  // Only the lower bound is checked, since a loaded machine may take any time longer.
  EXPECT_GE(took.count(), 0.3);
  EXPECT_GT(samplesIn(dir / "LONG.GR1"), 0);
}

TEST(BatchLimits, TheMemoryBudgetEndsARunWithTheMessageAndKeepsTheGraph) {
  test::TempDir dir;
  const std::string model = endlessModel(dir);
  const Outcome r = runBatch({"--memory", "1M", model});
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.err.find("Мало памяти для графика"), std::string::npos) << r.err;
  // One curve: 8 bytes a sample, so a megabyte holds well under 131072.
  const int samples = samplesIn(dir / "LONG.GR1");
  // The upper bound is 1048576 / 8 = 131072. The lower one shows that the samples taken before the
  // memory ran out were kept, and it also fails on the -1 of a graph that does not load.
  EXPECT_GT(samples, 100000);
  EXPECT_LT(samples, 131072);
}

TEST(BatchLimits, TheEnvironmentSetsTheBudgetWhenTheCommandLineDoesNot) {
  test::TempDir dir;
  const std::string model = endlessModel(dir);
  // The variable belongs to the whole test process, so all three runs come before unsetenv and the
  // results are checked afterwards.
  setenv("VELMO_MEMORY", "1M", 1);
  const Outcome small = runBatch({model});
  // 200000 samples of 8 bytes take 1600000 bytes, more than 1M and less than 2M. This run can
  // succeed only if the option wins over the variable.
  const Outcome overridden = runBatch({"--memory", "2M", "--max-steps", "200000", model});
  setenv("VELMO_MEMORY", "lots", 1);
  const Outcome bad = runBatch({model});
  unsetenv("VELMO_MEMORY");
  EXPECT_EQ(small.code, 1);
  EXPECT_NE(small.err.find("Мало памяти для графика"), std::string::npos) << small.err;
  // 2M holds the 200000 samples of 8 bytes that 1M could not.
  EXPECT_EQ(overridden.code, 0) << overridden.err;
  EXPECT_EQ(bad.code, 2);
  EXPECT_NE(bad.err.find("VELMO_MEMORY=lots is not a memory size"), std::string::npos) << bad.err;
}

TEST(BatchLimits, BadOrRepeatedOptionsAreUsageErrors) {
  // No a.MOD is created, so code 2 with the usage text has to come from checking the arguments.
  // Among the memory sizes, 12 bytes is below the least size of 1 MiB, 2000G is above the greatest
  // of 1024G, and T is not a known suffix.
  const std::vector<std::vector<std::string>> cases = {
      {"--max-time", "0", "a.MOD"},      {"--max-time", "-1", "a.MOD"},
      {"--max-time", "soon", "a.MOD"},   {"--max-time"},
      {"--max-steps", "0", "a.MOD"},     {"--max-steps", "1.5", "a.MOD"},
      {"--max-steps", "-3", "a.MOD"},    {"--memory", "12", "a.MOD"},
      {"--memory", "2T", "a.MOD"},       {"--memory", "2000G", "a.MOD"},
      {"--table", "--table", "a.MOD"},   {"--max-steps", "5", "--max-steps", "6", "a.MOD"},
  };
  for (const auto& args : cases) {
    const Outcome r = runBatch(args);
    EXPECT_EQ(r.code, 2) << args[0] << " " << (args.size() > 1 ? args[1] : "");
    EXPECT_NE(r.err.find("usage: velmo --batch"), std::string::npos) << r.err;
  }
  const Outcome twice = runBatch({"--png", "64x48", "--png", "64x48", "a.MOD"});
  EXPECT_NE(twice.err.find("--png is given twice"), std::string::npos) << twice.err;
}

// The signal handler is the program's: the run goes in a child process.
// The parent sends the signal once the child has taken SIGINT and SIGTERM
// over (its caught-signal mask says so), so the test cannot race it.
int batchChildEndedBy(int signal, const std::string& model, const fs::path& log,
                      const char* memory = "64M") {
  const pid_t child = fork();
  if (child == 0) {
    const int fd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ::dup2(fd, 1);
    ::dup2(fd, 2);
    // The strings are named variables because argv needs writable characters that live until the
    // command returns. As for main, a null pointer ends the array and is not counted in the 5.
    std::string a0 = "velmo", a1 = "--batch", a2 = "--memory", a3 = memory, a4 = model;
    char* argv[] = {a0.data(), a1.data(), a2.data(), a3.data(), a4.data(), nullptr};
    std::fflush(nullptr);
    // _exit ends the copied test process at once: it neither goes on with the remaining tests nor
    // runs destructors and exit handlers that belong to the parent. The command's result becomes
    // the exit status.
    _exit(runBatchCommand(5, argv));
  }
  // In /proc/PID/status, SigCgt is a hexadecimal mask where signal n has bit n - 1: SIGINT (2) is
  // bit 1 and SIGTERM (15) bit 14, so both together give 4002. An unreadable file or a missing
  // line counts as not yet, and the caller asks again.
  const auto caught = [&] {
    std::ifstream status("/proc/" + std::to_string(child) + "/status");
    for (std::string line; std::getline(status, line);) {
      if (line.rfind("SigCgt:", 0) == 0) {
        const unsigned long long mask = std::stoull(line.substr(7), nullptr, 16);
        return (mask >> (SIGINT - 1) & 1) && (mask >> (SIGTERM - 1) & 1);
      }
    }
    return false;
  };
  // Waits some 10 seconds at most (2000 times 5 ms), then sends the signal in any case, so a child
  // that never installs its handlers cannot hang the test here.
  for (int i = 0; i < 2000 && !caught(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  std::this_thread::sleep_for(std::chrono::milliseconds(50));  // into the run
  kill(child, signal);
  int status = 0;
  waitpid(child, &status, 0);
  // A child killed by the signal gives a negative number, -15 for SIGTERM, which cannot be taken
  // for the 143 of a run that handled the signal and exited.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
}

TEST(BatchLimits, SigintAndSigtermKeepTheGraphsAndSaySo) {
  // The exit codes are 128 plus the signal number: 128 + 2 = 130 and 128 + 15 = 143.
  const struct {
    int signal;
    int exitCode;
    const char* says;
  } cases[] = {{SIGINT, 130, "interrupted (SIGINT)"}, {SIGTERM, 143, "terminated (SIGTERM)"}};
  for (const auto& c : cases) {
    test::TempDir dir;
    const std::string model = endlessModel(dir);
    EXPECT_EQ(batchChildEndedBy(c.signal, model, dir / "log.txt"), c.exitCode) << c.says;
    EXPECT_NE(test::readFileText(dir / "log.txt").find(c.says), std::string::npos)
        << test::readFileText(dir / "log.txt");
    EXPECT_GT(samplesIn(dir / "LONG.GR1"), 0) << c.says;
  }
}

// A research grid of some 50000 nodes: far more than a test waits for.
std::string bigResearch(const test::TempDir& dir) {
  const std::string path = (dir / "BIG.MOD").string();
  // k takes (4 - 0.5) / 0.01 + 1 = 351 values and d takes (1.5 - 0.1) / 0.01 + 1 = 141. Each pair
  // is a node with a time loop of 400 steps of its own.
  std::ofstream(path, std::ios::binary) << "k FOR (0.5, 4, 0.01);\n d FOR (0.1, 1.5, 0.01);\n"
                                           "  t FOR (0, 4, 0.01);\n   w V(0, 1);\n   e SUM(1, -1) (w y);\n"
                                           "   u U(k*d) (e);\n   y L(1/p2+0.5p+1) (u);\n"
                                           "   mx MAXIN(0, 100) (y);\n  next;\n  RESEARCH mx;\n next;\nnext;\n";
  return path;
}

// Gives -1 when the research file does not load, so the caller's "more than 0" check covers that
// as well.
int storedNodes(const fs::path& rsh) {
  ResearchState state(rsh.string());
  std::string error;
  return state.LoadResearch(rsh.string(), error) ? state.StoredNodes : -1;
}

TEST(BatchLimits, ASignalPausesAResearchWhichKeepsItsNodes) {
  test::TempDir dir;
  EXPECT_EQ(batchChildEndedBy(SIGTERM, bigResearch(dir), dir / "log.txt", "256M"), 143);
  const std::string log = test::readFileText(dir / "log.txt");
  EXPECT_NE(log.find("BIG.RSH: stopped, "), std::string::npos) << log;
  EXPECT_NE(log.find("terminated (SIGTERM)"), std::string::npos) << log;
  // Both bounds matter: some nodes were saved, and the signal came before the grid was finished.
  const int nodes = storedNodes(dir / "BIG.RSH");
  EXPECT_GT(nodes, 0);
  EXPECT_LT(nodes, 49491);  // 351 x 141, the whole grid
}

TEST(BatchLimits, StopCheckCountsStepsAndAnswersWithStop) {
  struct Quiet : RunEvents {
    int asked = 0;
    HandledEvent handleNextEvent() override {
      ++asked;
      return {};
    }
  } inner;
  int signal = 0;
  // The poll after the third step stops the run.
  BatchStopCheck check(inner, BatchLimits{0, 3}, [&] { return signal; });
  for (int step = 1; step <= 2; ++step) EXPECT_TRUE(check.handleNextEvent().empty) << step;
  EXPECT_TRUE(eventStopsRun(check.handleNextEvent()));
  EXPECT_EQ(check.reason(), BatchStopReason::MaxSteps);
  EXPECT_EQ(check.steps(), 3u);
  // The third poll was answered by the check itself, without asking the inner handler.
  EXPECT_EQ(inner.asked, 2);

  BatchStopCheck bySignal(inner, BatchLimits{}, [&] { return signal; });
  EXPECT_TRUE(bySignal.handleNextEvent().empty);
  // The lambda holds the variable by reference, so the next poll sees the new value as a signal
  // that has just come in.
  signal = SIGTERM;
  EXPECT_TRUE(eventStopsRun(bySignal.handleNextEvent()));
  EXPECT_EQ(bySignal.signal(), SIGTERM);
}

// The sizes try both ends of the range: 1048576 bytes pass and 1048575 do not, 1024G passes and
// 1025G does not. The long row of nines would overflow 64 bits once multiplied by 2^30 and must be
// refused, not wrapped.
TEST(BatchLimits, MemorySizesAndTheDefault) {
  const struct {
    const char* text;
    std::int64_t bytes;  // 0: refused
  } cases[] = {
      {"1M", 1 << 20},          {"512m", std::int64_t{512} << 20}, {"2G", std::int64_t{2} << 30},
      {"4096k", 4 << 20},       {"1048576", 1 << 20},              {"1024G", std::int64_t{1} << 40},
      {"1025G", 0},             {"1048575", 0},                    {"", 0},
      {"G", 0},                 {"1.5G", 0},                       {"-1G", 0},
      {"99999999999999999G", 0}, {"1T", 0},
  };
  for (const auto& c : cases) {
    const std::optional<std::int64_t> size = parseMemorySize(c.text);
    EXPECT_EQ(size.value_or(0), c.bytes) << c.text;
  }
  constexpr std::uint64_t kGiB = std::uint64_t{1} << 30;
  EXPECT_EQ(defaultBatchMemory(16 * kGiB), std::int64_t(kGiB));      // 1 GiB at most
  EXPECT_EQ(defaultBatchMemory(kGiB), std::int64_t(kGiB / 2));        // half the machine
  EXPECT_EQ(defaultBatchMemory(0), std::int64_t(kGiB));               // unknown machine
}

// The time left is elapsed * (1 - share) / share: 60 s at a quarter done gives 60 * 0.75 / 0.25 =
// 180 s, or 0:03:00. A share of zero or below gives no pace to reckon with, hence the question
// mark.
TEST(BatchLimits, TimeLeftAtThePaceSoFar) {
  const struct {
    double elapsed, share;
    const char* text;
  } cases[] = {
      {10, 0.5, "left 0:00:10"},       {60, 0.25, "left 0:03:00"},
      {3600, 0.5, "left 1:00:00"},     {86400, 0.25, "left 3 d 00:00:00"},
      {1, 1e-12, "left > 100 years"},  {5, 0, "left ?"},
      {5, 1, "left 0:00:00"},          {5, -0.1, "left ?"},
  };
  for (const auto& c : cases) EXPECT_EQ(formatTimeLeft(c.elapsed, c.share), c.text) << c.elapsed << " " << c.share;
}

// The progress line reads the clock only once in a number of steps: the
// line still comes when the steps are quick, and again when they turn slow
// after quick ones.
TEST(BatchLimits, TheProgressLineComesForQuickStepsAndForSlowOnesAfterThem) {
  test::HeadlessModel m;
  ASSERT_TRUE(m.compile("t FOR (0, 10, 1);\nx V(0, 1);\nOUTPUT x;\nnext\n"));
  ASSERT_GE(m.context.root->InnermostLevel, 1);
  std::FILE* out = std::tmpfile();
  ASSERT_NE(out, nullptr);
  // Counts the carriage returns in the whole file so far. Reading moves the file position that the
  // progress output shares, so the caller seeks back to the end before more is written.
  const auto linesWritten = [out] {
    std::fflush(out);
    std::rewind(out);
    int lines = 0;
    for (int c = std::fgetc(out); c != EOF; c = std::fgetc(out)) lines += c == '\r';
    return lines;
  };
  {
    BatchProgress progress(m.context, out, true);
    using Clock = std::chrono::steady_clock;
    const auto quickUntil = Clock::now() + std::chrono::milliseconds(400);
    while (Clock::now() < quickUntil) progress.handleNextEvent();
    const int afterQuick = linesWritten();
    EXPECT_GE(afterQuick, 1);
    std::fseek(out, 0, SEEK_END);
    // With 2 ms of sleep a step, this phase has at most 750 steps. A clock interval that stayed as
    // long as the quick steps allowed might not come round again in that time.
    const auto slowUntil = Clock::now() + std::chrono::milliseconds(1500);
    while (Clock::now() < slowUntil) {
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
      progress.handleNextEvent();
    }
    EXPECT_GT(linesWritten(), afterQuick);
    // The block ends before fclose, so the progress object is gone while its stream is still open,
    // and anything written on the way out lands at the end.
    std::fseek(out, 0, SEEK_END);
  }
  std::fclose(out);
}

}  // namespace
}  // namespace velmo
