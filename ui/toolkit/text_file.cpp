/*
 * Converts between files on disk and the editor's text in memory. Reading decodes the bytes and
 * reduces line ends, recording encoding, byte order mark and line-end style in the content;
 * writing uses these to reverse the steps. Failures come back as false with a message.
 */
#include "ui/toolkit/text_file.h"

#include <fstream>
#include <iterator>
#include <system_error>

#include "model/core/safe_file_write.h"

namespace velmo {

namespace fs = std::filesystem;

bool readTextFile(const fs::path& path, TextFileContent& content, std::string& error) {
  std::error_code ec;
  // Some platforms let a directory be opened as a stream, so it is refused first. A missing path
  // gives false here and fails at the open.
  if (fs::is_directory(path, ec)) {
    error = "Not a file: " + path.string();
    return false;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "Cannot open file " + path.string();
    return false;
  }
  std::string raw;
  // The iterators read the stream buffer directly, so an exception from it would not set the
  // stream's state; the handler does that for the check below.
  try {
    raw.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  } catch (const std::ios_base::failure&) {
    in.setstate(std::ios::badbit);
  }
  if (in.bad()) {
    error = "Cannot read file " + path.string();
    return false;
  }
  if (!raw.empty() && raw.back() == '\x1A') raw.pop_back();
  // `content` is changed only from here on, after the last failure return.
  DecodedText decoded = decodeText(raw);
  raw = std::move(decoded.text);
  content.encoding = decoded.encoding;
  content.byteOrderMark = decoded.byteOrderMark;
  content.unmappedCount = decoded.unmappedCount;
  content.firstUnmapped = decoded.firstUnmapped;
  content.text.clear();
  content.text.reserve(raw.size());
  bool sawCrLf = false;
  bool sawBareLf = false;
  for (std::size_t i = 0; i < raw.size(); ++i) {
    const char c = raw[i];
    if (c == '\r' && i + 1 < raw.size() && raw[i + 1] == '\n') {
      sawCrLf = true;
      continue;  // the '\n' follows
    }
    if (c == '\n' && (i == 0 || raw[i - 1] != '\r')) sawBareLf = true;
    content.text += c;
  }
  // Mixed line ends count as CR LF and are all written that way; so does a text without line ends.
  // Only a text whose line ends are all bare LF keeps LF.
  content.crlf = sawCrLf || !sawBareLf;
  return true;
}

fs::path backupName(const fs::path& path) {
  fs::path backup = path;
  backup.replace_extension(".BAK");
  return backup;
}

bool writeTextFile(const fs::path& path, const TextFileContent& content, std::string& error) {
  std::string out;
  out.reserve(content.text.size() + content.text.size() / 16);
  for (char c : content.text) {
    if (c == '\n' && content.crlf) out += '\r';
    out += c;
  }
  out = encodeText(out, content.encoding, content.byteOrderMark);
  SafeFileWriter file(path);
  if (!file.open()) {
    error = "Cannot create file " + file.temporary().string();
    return false;
  }
  file.write(out);
  if (!file.completeTemporary()) {
    error = "Cannot write file " + path.string();
    return false;
  }
  std::error_code ec;
  const bool existed = fs::exists(path, ec);
  if (existed) {
    const fs::path backup = backupName(path);
    // A file that itself ends in .BAK has no separate backup and is simply replaced.
    if (backup != path) {
      // A missing old backup is no error: rename overwrites `ec`, so its result alone decides.
      fs::remove(backup, ec);
      fs::rename(path, backup, ec);
      if (ec) {
        error = "Cannot make backup file " + backup.string();
        return false;
      }
    }
  }
  if (!file.commitWritten(true)) {
    std::error_code ignored;
    if (existed) fs::rename(backupName(path), path, ignored);  // put the old file back
    error = "Cannot write file " + path.string();
    return false;
  }
  return true;
}

}  // namespace velmo
