// The soak test: the random-event drive of the whole application for a
// long time (30 minutes unless VELMO_SOAK_SECONDS says), and a thousand
// batch runs of the examples (VELMO_SOAK_BATCH_RUNS). Each reports the
// resident memory after its warm-up and at its end; the target is no
// growth after the warm-up. Any failure (a drive problem, a batch run that
// does not exit 0) ends the benchmark with an error.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "app/batch_command.h"
#include "tests/app/app_drive.h"

namespace velmo {
namespace {

namespace fs = std::filesystem;

long envNumber(const char* name, long fallback) {
  const char* text = std::getenv(name);
  return text && *text ? std::strtol(text, nullptr, 10) : fallback;
}

// Resident memory of this process, in MiB.
double residentMiB() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1 << 20);
}

fs::path freshFolder() {
  std::string pattern = (fs::temp_directory_path() / "velmo-soak-XXXXXX").string();
  if (!mkdtemp(pattern.data())) return {};
  return pattern;
}

void reportMemory(benchmark::State& state, double warm, double end) {
  state.counters["rss_warm_MiB"] = warm;
  state.counters["rss_end_MiB"] = end;
  state.counters["rss_growth_MiB"] = end - warm;
}

void BM_RandomEventSoak(benchmark::State& state) {
  const double seconds = static_cast<double>(envNumber("VELMO_SOAK_SECONDS", 1800));
  constexpr int kEventsPerSession = 400;
  // The drive checks that the program writes nothing where it started: a
  // folder of our own, which nobody else writes into.
  std::error_code cwdError;
  const fs::path startedIn = fs::current_path(cwdError);
  const fs::path quiet = freshFolder();
  fs::current_path(quiet, cwdError);
  for (auto _ : state) {
    std::mt19937 random(1);
    const auto start = std::chrono::steady_clock::now();
    long sessions = 0;
    double warm = 0;
    for (;;) {
      const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
      if (elapsed.count() >= seconds) break;
      std::vector<std::uint8_t> bytes(4 * kEventsPerSession);
      for (auto& b : bytes) b = static_cast<std::uint8_t>(random());
      const fs::path root = freshFolder();
      const test::DriveReport report = test::driveApplication(
          test::driveScript(bytes, kEventsPerSession), root, VELMO_HELP_FILE);
      std::error_code ec;
      fs::remove_all(root, ec);
      ++sessions;
      if (!report.problems.empty()) {
        std::fprintf(stderr, "%s\n-- script:\n%s", report.problems.front().c_str(), report.script.c_str());
        state.SkipWithError("a drive session found a problem");
        fs::current_path(startedIn, cwdError);
        return;
      }
      // The first tenth of the time fills caches and pools.
      if (warm == 0 && elapsed.count() >= seconds / 10) warm = residentMiB();
    }
    fs::current_path(startedIn, cwdError);
    fs::remove_all(quiet, cwdError);
    state.counters["sessions"] = static_cast<double>(sessions);
    state.counters["events"] = static_cast<double>(sessions * kEventsPerSession);
    reportMemory(state, warm == 0 ? residentMiB() : warm, residentMiB());
  }
}
BENCHMARK(BM_RandomEventSoak)->Iterations(1)->Unit(benchmark::kSecond);

// One batch run with its output thrown away; its exit code.
int quietBatch(const fs::path& model) {
  std::fflush(stdout);
  std::fflush(stderr);
  const int savedOut = dup(1), savedErr = dup(2);
  const int null = ::open("/dev/null", O_WRONLY);
  dup2(null, 1);
  dup2(null, 2);
  std::string a0 = "velmo", a1 = "--batch", a2 = model.string();
  char* argv[] = {a0.data(), a1.data(), a2.data(), nullptr};
  const int code = runBatchCommand(3, argv);
  std::fflush(stdout);
  std::fflush(stderr);
  dup2(savedOut, 1);
  dup2(savedErr, 2);
  ::close(null);
  ::close(savedOut);
  ::close(savedErr);
  return code;
}

void BM_BatchExamplesSoak(benchmark::State& state) {
  const long runs = envNumber("VELMO_SOAK_BATCH_RUNS", 1000);
  const std::array<const char*, 7> examples = {"SERVO.MOD", "DCMOTOR.MOD", "FAMILY.MOD", "PWM.MOD",
                                               "DELAY.MOD", "TABLES.MOD",  "OSCILL.MOD"};
  for (auto _ : state) {
    const fs::path folder = freshFolder();
    for (const char* name : examples)
      fs::copy_file(fs::path(VELMO_SOURCE_DIR) / "examples" / name, folder / name);
    double warm = 0;
    for (long i = 0; i < runs; ++i) {
      const fs::path model = folder / examples[static_cast<std::size_t>(i) % examples.size()];
      if (const int code = quietBatch(model); code != 0) {
        std::fprintf(stderr, "%s: exit %d at run %ld\n", model.c_str(), code, i + 1);
        state.SkipWithError("a batch run failed");
        break;
      }
      if (i + 1 == std::max(1L, runs / 10)) warm = residentMiB();
    }
    std::error_code ec;
    fs::remove_all(folder, ec);
    state.counters["runs"] = static_cast<double>(runs);
    reportMemory(state, warm, residentMiB());
  }
}
BENCHMARK(BM_BatchExamplesSoak)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
}  // namespace velmo
