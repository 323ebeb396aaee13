#pragma once
// The names around a research result file: the result file of a model and
// the temporary and backup files of a save.

#include <string>

namespace velmo {

// MODEL.MOD gives MODEL.RSH (in `tempDir` when it is not empty).
std::string ResearchResultFile(const std::string& modelFile, const std::string& tempDir);
// The result file's name with its last three characters replaced.
std::string ResearchTemporaryFile(const std::string& resultFile);  // MODEL.$
std::string ResearchBackupFile(const std::string& resultFile);     // MODEL.BAK

// The largest number of nodes a result file may bring.
inline constexpr long kMaxLoadedNodes = 4'000'000;

}  // namespace velmo
