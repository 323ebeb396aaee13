#include "ui/toolkit/help_file.h"

#include <charconv>
#include <fstream>
#include <iterator>

namespace velmo {

namespace {

constexpr char kMagic[4] = {'V', 'H', 'L', 'P'};
constexpr std::uint16_t kVersion = 1;
// No real topic text comes near this; a larger length is a damaged file.
constexpr std::uint32_t kMaxString = 1u << 20;

void putU16(std::vector<std::uint8_t>& out, std::uint16_t v) {
  out.push_back(static_cast<std::uint8_t>(v));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}

void putString(std::vector<std::uint8_t>& out, const std::string& s) {
  const auto n = static_cast<std::uint32_t>(s.size());
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(n >> (8 * i)));
  out.insert(out.end(), s.begin(), s.end());
}

class Reader {
 public:
  explicit Reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
  bool u16(std::uint16_t& v) {
    if (left() < 2) return false;
    v = static_cast<std::uint16_t>(bytes_[pos_] | bytes_[pos_ + 1] << 8);
    pos_ += 2;
    return true;
  }
  bool string(std::string& s) {
    if (left() < 4) return false;
    std::uint32_t n = 0;
    for (int i = 0; i < 4; ++i) n |= static_cast<std::uint32_t>(bytes_[pos_ + i]) << (8 * i);
    pos_ += 4;
    if (n > kMaxString || n > left()) return false;
    s.assign(reinterpret_cast<const char*>(bytes_.data() + pos_), n);
    pos_ += n;
    return true;
  }
  std::size_t left() const { return bytes_.size() - pos_; }

 private:
  std::span<const std::uint8_t> bytes_;
  std::size_t pos_ = 0;
};

}  // namespace

const HelpTopic* HelpFile::find(int number) const {
  for (const auto& t : topics)
    if (t.number == number) return &t;
  return nullptr;
}

std::vector<std::uint8_t> encodeHelpFile(const HelpFile& help) {
  std::vector<std::uint8_t> out(kMagic, kMagic + 4);
  putU16(out, kVersion);
  putU16(out, static_cast<std::uint16_t>(help.topics.size()));
  for (const auto& t : help.topics) {
    putU16(out, static_cast<std::uint16_t>(t.number));
    putString(out, t.title.english);
    putString(out, t.title.russian);
    putString(out, t.text.english);
    putString(out, t.text.russian);
  }
  return out;
}

std::optional<HelpFile> decodeHelpFile(std::span<const std::uint8_t> bytes, std::string& error) {
  if (bytes.size() < 8 || !std::equal(kMagic, kMagic + 4, bytes.begin())) {
    error = "Not a help file";
    return std::nullopt;
  }
  Reader in(bytes.subspan(4));
  std::uint16_t version = 0;
  std::uint16_t count = 0;
  in.u16(version);
  in.u16(count);
  if (version != kVersion) {
    error = "Unknown help file version " + std::to_string(version);
    return std::nullopt;
  }
  HelpFile help;
  for (int i = 0; i < count; ++i) {
    HelpTopic t;
    std::uint16_t number = 0;
    if (!in.u16(number) || !in.string(t.title.english) || !in.string(t.title.russian) ||
        !in.string(t.text.english) || !in.string(t.text.russian)) {
      error = "Help file is damaged (topic " + std::to_string(i + 1) + " of " +
              std::to_string(count) + ")";
      return std::nullopt;
    }
    t.number = number;
    help.topics.push_back(std::move(t));
  }
  if (in.left() != 0) {
    error = "Help file is damaged (data after the last topic)";
    return std::nullopt;
  }
  return help;
}

std::optional<HelpFile> readHelpFile(const std::filesystem::path& path, std::string& error) {
  std::error_code ec;
  std::ifstream file(path, std::ios::binary);
  if (std::filesystem::is_directory(path, ec) || !file) {
    error = "Cannot open help file " + path.string();
    return std::nullopt;
  }
  std::vector<std::uint8_t> bytes;
  try {
    bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  } catch (const std::ios_base::failure&) {
    file.setstate(std::ios::badbit);
  }
  if (file.bad()) {
    error = "Cannot read help file " + path.string();
    return std::nullopt;
  }
  return decodeHelpFile(bytes, error);
}

namespace {

// One word or one reference, with the blanks before it.
struct Piece {
  std::string shown;
  int topic = -1;  // -1: plain text
  int spaces = 0;
};

std::vector<Piece> piecesOf(const std::string& line) {
  std::vector<Piece> pieces;
  std::size_t i = 0;
  while (i < line.size()) {
    Piece p;
    while (i < line.size() && line[i] == ' ') {
      ++p.spaces;
      ++i;
    }
    if (i >= line.size()) break;
    if (line[i] == '{') {
      const auto close = line.find('}', i);
      const auto colon = close == std::string::npos ? close : line.rfind(':', close);
      int topic = -1;
      if (close != std::string::npos && colon != std::string::npos && colon > i) {
        const char* first = line.data() + colon + 1;
        const char* last = line.data() + close;
        auto [ptr, ec] = std::from_chars(first, last, topic);
        if (ec != std::errc() || ptr != last || topic < 0) topic = -1;
      }
      if (topic >= 0) {
        p.shown = line.substr(i + 1, colon - i - 1);
        p.topic = topic;
        i = close + 1;
        pieces.push_back(std::move(p));
        continue;
      }
    }
    while (i < line.size() && line[i] != ' ' && line[i] != '{') p.shown += line[i++];
    if (p.shown.empty()) p.shown += line[i++];  // a '{' that opens no reference
    pieces.push_back(std::move(p));
  }
  return pieces;
}

// Where the continuation of a wrapped line starts: under the second column
// of an indented line (the first word after two or more blanks), so that a
// table row wraps within its column; under its first word when that column
// lies too far right; at the margin for a line that is not indented.
int hangingIndent(const std::vector<Piece>& pieces, int columns) {
  if (pieces.empty() || pieces.front().spaces == 0) return 0;
  const int first = pieces.front().spaces;
  int position = 0;
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    position += pieces[i].spaces;
    if (i > 0 && pieces[i].spaces >= 2) return position <= columns * 2 / 3 ? position : first;
    position += static_cast<int>(pieces[i].shown.size());
  }
  return first;
}

}  // namespace

HelpPage layoutHelpText(const std::string& text, int columns) {
  HelpPage page;
  std::size_t start = 0;
  while (start <= text.size()) {
    auto end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    const std::string source = text.substr(start, end - start);
    const std::vector<Piece> pieces = piecesOf(source);
    const int hang = hangingIndent(pieces, columns);
    std::string current;
    for (const auto& piece : pieces) {
      const int width = static_cast<int>(piece.shown.size());
      int spaces = piece.spaces;
      if (columns > 0 && current.find_first_not_of(' ') != std::string::npos &&
          static_cast<int>(current.size()) + spaces + width > columns) {
        page.lines.push_back(current);
        current.assign(static_cast<std::size_t>(hang), ' ');
        spaces = 0;
      }
      current.append(static_cast<std::size_t>(spaces), ' ');
      if (piece.topic >= 0) {
        page.links.push_back({static_cast<int>(page.lines.size()),
                              static_cast<int>(current.size()), width, piece.topic});
      }
      current += piece.shown;
    }
    page.lines.push_back(current);
    if (end == text.size()) break;
    start = end + 1;
  }
  return page;
}

}  // namespace velmo
