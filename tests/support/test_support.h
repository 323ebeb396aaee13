#pragma once
// Helpers shared by the test programs: paths of fixtures and reference
// vectors, whole-file reads, and named tolerances.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace velmo::test {

// Tolerances named for where they come from.
inline constexpr double kReal48Epsilon = 1.0 / (1ull << 39);   // one unit of the 40-bit mantissa
inline constexpr double kSingleEpsilon = 1.0 / (1 << 23);      // one unit of a float mantissa

// The project's source tree.
std::filesystem::path sourceDir();
// tests/fixtures/<name>
std::filesystem::path fixturePath(const std::string& name);
// The shared reference vectors (../shared/vectors next to the checkout, or
// $VELMO_VECTORS); empty when they are not present on this machine.
std::optional<std::filesystem::path> vectorsDir();

std::vector<std::uint8_t> readFileBytes(const std::filesystem::path& path);
std::string readFileText(const std::filesystem::path& path);

// A fresh, empty directory under the system's temporary directory, removed
// when the object goes away.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

// Makes a directory the current one for as long as the object lives.
class CurrentDirectory {
 public:
  explicit CurrentDirectory(const std::filesystem::path& dir) : saved_(std::filesystem::current_path()) {
    std::filesystem::current_path(dir);
  }
  ~CurrentDirectory() { std::filesystem::current_path(saved_); }
  CurrentDirectory(const CurrentDirectory&) = delete;
  CurrentDirectory& operator=(const CurrentDirectory&) = delete;

 private:
  std::filesystem::path saved_;
};

// Relative difference |a - b| / max(|a|, |b|, tiny).
double relativeDifference(double a, double b);

// True when `actual` lies within `tolerance` of `expected`, the tolerance
// scaled by |expected| once that is above 1.
bool withinTolerance(double actual, double expected, double tolerance);

}  // namespace velmo::test
