#pragma once
// File and directory dialogs. The file dialog lists the files of a
// directory that match a mask (and the subdirectories); the user picks one,
// types a name, or types a new mask or directory to list. The
// change-directory dialog makes another directory the current one.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace velmo {

class TProgram;

// Whether a file name matches a mask with * and ? (case folded, as on the
// file systems the program came from). "*.*" matches every name.
bool matchesMask(const std::string& name, const std::string& mask);

// The entries the file dialog shows for a directory: subdirectories first
// (with a trailing separator, ".." when there is a parent), then matching
// files, each group sorted by name.
std::vector<std::string> listDirectory(const std::filesystem::path& dir, const std::string& mask);

// `maskOrName` may hold a directory and a mask ("C:/work/*.MOD") or a
// file name to start with. Returns the full path of the chosen file, or
// nothing when cancelled.
std::optional<std::string> fileDialog(TProgram& program, const std::string& title,
                                      const std::string& maskOrName);

// Returns true when the current directory was changed.
bool changeDirDialog(TProgram& program);

}  // namespace velmo
