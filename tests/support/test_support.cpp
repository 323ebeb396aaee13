/*
 * Finds the source tree and its test data, reads whole files, makes throwaway directories and
 * compares floating-point numbers. Fixture and vector paths both start from the source directory.
 */
#include "tests/support/test_support.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <unistd.h>

namespace velmo::test {

std::filesystem::path sourceDir() {
  // The variable, read at run time, wins over the compiled-in path.
  if (const char* env = std::getenv("VELMO_SOURCE_DIR")) return env;
  return VELMO_SOURCE_DIR;
}

std::filesystem::path fixturePath(const std::string& name) {
  return sourceDir() / "tests" / "fixtures" / name;
}

std::optional<std::filesystem::path> vectorsDir() {
  std::vector<std::filesystem::path> candidates;
  // The first candidate that is a directory wins, so the variable comes first.
  if (const char* env = std::getenv("VELMO_VECTORS")) candidates.emplace_back(env);
  candidates.push_back(sourceDir() / "tests" / "vectors");
  candidates.push_back(sourceDir().parent_path() / "shared" / "vectors");
  for (const auto& c : candidates) {
    std::error_code ec;
    if (std::filesystem::is_directory(c, ec)) return c;
  }
  return std::nullopt;
}

std::vector<std::uint8_t> readFileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  // A file that cannot be opened gives an empty vector, not an exception.
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

std::string readFileText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

TempDir::TempDir() {
  static std::atomic<unsigned> counter{0};
  std::random_device rd;
  const auto base = std::filesystem::temp_directory_path();
  for (;;) {
    // The process id separates parallel test programs, the counter the objects within one.
    auto candidate = base / ("velmo-test-" + std::to_string(::getpid()) + "-" +
                             std::to_string(counter++) + "-" + std::to_string(rd() % 100000));
    std::error_code ec;
    // False for a directory that already exists, so a leftover is never adopted.
    if (std::filesystem::create_directory(candidate, ec)) {
      path_ = candidate;
      return;
    }
  }
}

TempDir::~TempDir() {
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

double relativeDifference(double a, double b) {
  // The floor makes two zeros differ by 0 instead of NaN.
  const double scale = std::max({std::fabs(a), std::fabs(b), 1e-300});
  return std::fabs(a - b) / scale;
}

bool withinTolerance(double actual, double expected, double tolerance) {
  // With tolerance 0.01, expected 200 allows 2, but expected 0.5 still allows 0.01.
  return std::fabs(actual - expected) <= tolerance * std::max(1.0, std::fabs(expected));
}

}  // namespace velmo::test
