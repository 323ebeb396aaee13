/*
 * Writes and reads the help file and lays out its text for display. A file holds a magic and a
 * version, an index of topic numbers, and then one compressed object for each topic in index
 * order. encodeHelpFile builds this in memory; decodeHelpFile and readHelpFile each open a stream
 * and hand it to readTopics, which checks the topics against the index and gives a message in
 * `error` when something does not fit. The stream objects merely carry the data between HelpFile
 * and the stream. layoutHelpText is separate: it cuts each line into pieces and wraps them to a
 * width.
 */
#include "ui/toolkit/help_file.h"

#include <algorithm>
#include <charconv>
#include <memory>

#include "io/compressed_file_stream.h"
#include "io/stream_object.h"

namespace velmo {

namespace {

// Four characters without a closing zero, so it is written and compared by length.
constexpr char kMagic[4] = {'V', 'H', 'L', 'P'};
// 2: the index and the topics are objects of the compressed stream.
constexpr std::uint16_t kVersion = 2;
// The stream's transfer buffer and dictionary for the help file.
constexpr std::uint16_t kHelpBuffer = 1024;
// Shared by the writer and both readers, which must agree on it.
constexpr std::int16_t kHelpDictionary = 2304;
// No real topic text comes near this; a larger length is a damaged file.
constexpr std::int32_t kMaxString = 1 << 20;

// Stores the byte count in 32 bits and then the bytes, with no terminator; readString takes them
// back in that order.
void writeString(CompressedFileStream& out, const std::string& s) {
  out.WriteI32(static_cast<std::int32_t>(s.size()));
  out.Write(s.data(), s.size());
}

bool readString(CompressedFileStream& in, std::string& s) {
  const std::int32_t n = in.ReadI32();
  // Checked before the string is sized, since a damaged count could otherwise ask for up to 2 GB.
  if (in.StreamStatus() != CompressedFileStream::kOk || n < 0 || n > kMaxString) return false;
  s.assign(static_cast<std::size_t>(n), '\0');
  in.Read(s.data(), s.size());
  return in.StreamStatus() == CompressedFileStream::kOk;
}

// The topic numbers in file order.
class HelpIndexObject : public StreamObject {
 public:
  std::uint16_t TypeNumber() const override { return kHelpIndexType; }
  // The count and the numbers take 16 bits each and must lie in 0 to 65535. Load casts back to
  // unsigned: 40000 is stored as -25536 and read as 40000 again.
  void Store(CompressedFileStream& out) const override {
    out.WriteI16(static_cast<std::int16_t>(numbers.size()));
    for (const int n : numbers) out.WriteI16(static_cast<std::int16_t>(n));
  }
  static std::unique_ptr<StreamObject> Load(CompressedFileStream& in) {
    auto index = std::make_unique<HelpIndexObject>();
    const auto count = static_cast<std::uint16_t>(in.ReadI16());
    // Stopping at the first stream error keeps a damaged count from filling the list with up to
    // 65535 entries.
    for (int i = 0; i < count && in.StreamStatus() == CompressedFileStream::kOk; ++i) {
      index->numbers.push_back(static_cast<std::uint16_t>(in.ReadI16()));
    }
    return index;
  }
  std::vector<int> numbers;
};

class HelpTopicObject : public StreamObject {
 public:
  std::uint16_t TypeNumber() const override { return kHelpTopicType; }
  void Store(CompressedFileStream& out) const override {
    out.WriteI16(static_cast<std::int16_t>(topic.number));
    writeString(out, topic.title.english);
    writeString(out, topic.title.russian);
    writeString(out, topic.text.english);
    writeString(out, topic.text.russian);
  }
  static std::unique_ptr<StreamObject> Load(CompressedFileStream& in) {
    auto object = std::make_unique<HelpTopicObject>();
    HelpTopic& t = object->topic;
    t.number = static_cast<std::uint16_t>(in.ReadI16());
    if (!readString(in, t.title.english) || !readString(in, t.title.russian) ||
        !readString(in, t.text.english) || !readString(in, t.text.russian)) {
      // readString can refuse a length while the stream itself is still in order, so the failure
      // is recorded on the stream here.
      in.StreamError(CompressedFileStream::kReadError, 0);
    }
    return object;
  }
  HelpTopic topic;
};

// One table for both directions, so that the type numbers written are the ones the reader can
// load.
ObjectTypeRegistry helpTypes() {
  ObjectTypeRegistry types;
  types.Register(kHelpIndexType, "THelpIndex", &HelpIndexObject::Load);
  types.Register(kHelpTopicType, "THelpTopic", &HelpTopicObject::Load);
  return types;
}

// The help file after its header: the index, then each topic in a
// compressed unit of its own, then the end.
std::optional<HelpFile> readTopics(CompressedFileStream& in, std::string& error) {
  char magic[4] = {};
  in.Read(magic, sizeof magic);
  const auto version = static_cast<std::uint16_t>(in.ReadI16());
  // The status is tested after both reads, so a file too short for its header is also reported as
  // not a help file.
  if (in.StreamStatus() != CompressedFileStream::kOk || !std::equal(kMagic, kMagic + 4, magic)) {
    error = "Not a help file";
    return std::nullopt;
  }
  if (version != kVersion) {
    error = "Unknown help file version " + std::to_string(version);
    return std::nullopt;
  }
  const ObjectTypeRegistry types = helpTypes();
  in.SetRegistry(&types);
  const std::unique_ptr<StreamObject> indexObject = in.GetObject();
  // The type check is what makes the static_cast below valid; the topics get the same check.
  if (!indexObject || indexObject->TypeNumber() != kHelpIndexType) {
    error = "Help file is damaged (the index)";
    return std::nullopt;
  }
  const auto& numbers = static_cast<const HelpIndexObject&>(*indexObject).numbers;
  HelpFile help;
  for (std::size_t i = 0; i < numbers.size(); ++i) {
    std::unique_ptr<StreamObject> object = in.GetObjectCompressed();
    // A topic must carry the number that the index has at its place, which catches swapped topics.
    // The message counts from 1.
    if (!object || object->TypeNumber() != kHelpTopicType ||
        static_cast<const HelpTopicObject&>(*object).topic.number != numbers[i]) {
      error = "Help file is damaged (topic " + std::to_string(i + 1) + " of " +
              std::to_string(numbers.size()) + ")";
      return std::nullopt;
    }
    help.topics.push_back(std::move(static_cast<HelpTopicObject&>(*object).topic));
  }
  // The topics have to use up the file exactly.
  if (in.Position() != in.Size()) {
    error = "Help file is damaged (data after the last topic)";
    return std::nullopt;
  }
  return help;
}

}  // namespace

// Returns the first topic with that number, or null. The pointer leads into `topics` and holds
// only while that list is unchanged.
const HelpTopic* HelpFile::find(int number) const {
  for (const auto& t : topics)
    if (t.number == number) return &t;
  return nullptr;
}

std::vector<std::uint8_t> encodeHelpFile(const HelpFile& help) {
  auto out = CompressedFileStream::OpenInMemory({}, kHelpDictionary);
  const ObjectTypeRegistry types = helpTypes();
  out->SetRegistry(&types);
  out->Write(kMagic, sizeof kMagic);
  out->WriteI16(static_cast<std::int16_t>(kVersion));
  HelpIndexObject index;
  // The index is filled in the order in which the topics are written below; readTopics compares
  // the two place by place.
  for (const auto& t : help.topics) index.numbers.push_back(t.number);
  out->PutObject(&index);
  for (const auto& t : help.topics) {
    HelpTopicObject topic;
    topic.topic = t;
    out->PutObjectCompressed(&topic);
  }
  // Flushed first, so that whatever the stream still buffers is part of the result.
  out->Flush();
  return out->Bytes();
}

std::optional<HelpFile> decodeHelpFile(std::span<const std::uint8_t> bytes, std::string& error) {
  auto in = CompressedFileStream::OpenInMemory(std::vector<std::uint8_t>(bytes.begin(), bytes.end()),
                                               kHelpDictionary);
  return readTopics(*in, error);
}

std::optional<HelpFile> readHelpFile(const std::filesystem::path& path, std::string& error) {
  std::error_code ec;
  // On some systems a directory can be opened like a file and fails only when read. The error code
  // overload keeps the test from throwing.
  if (std::filesystem::is_directory(path, ec)) {
    error = "Cannot open help file " + path.string();
    return std::nullopt;
  }
  auto in = CompressedFileStream::Open(path.string(), CompressedFileStream::kOpenRead, kHelpBuffer,
                                       kHelpDictionary);
  if (!in->IsOpen()) {
    error = "Cannot open help file " + path.string();
    return std::nullopt;
  }
  std::optional<HelpFile> help = readTopics(*in, error);
  // readTopics words a failed read as a bad or damaged file, so the message is replaced when the
  // stream reports an access error.
  if (!help && in->StreamStatus() == CompressedFileStream::kAccessError) {
    error = "Cannot read help file " + path.string();
  }
  return help;
}

namespace {

// One word or one reference, with the blanks before it.
struct Piece {
  std::string shown;
  int topic = -1;  // -1: plain text
  int spaces = 0;
};

// Cuts a line into words and references of the form {shown:number}. "see  {Masks:12}." gives
// "see", then "Masks" with 2 blanks and topic 12, then "." with none. Blanks at the end of the
// line are dropped.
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
      // The last colon before the brace counts, so the shown text may hold colons itself: {a:b:7}
      // shows "a:b" and leads to topic 7.
      const auto colon = close == std::string::npos ? close : line.rfind(':', close);
      int topic = -1;
      if (close != std::string::npos && colon != std::string::npos && colon > i) {
        const char* first = line.data() + colon + 1;
        const char* last = line.data() + close;
        auto [ptr, ec] = std::from_chars(first, last, topic);
        // The number must fill all the space up to the brace; {x:7a} stays plain text.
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
    // The loop above stops at a '{' without taking it, so it is taken here; otherwise `i` would
    // never move on.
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
    // For "  Esc   Close" the second column starts at 2 + 3 + 3 = 8. With 60 columns the limit is
    // 40, so continuations start at 8.
    if (i > 0 && pieces[i].spaces >= 2) return position <= columns * 2 / 3 ? position : first;
    position += static_cast<int>(pieces[i].shown.size());
  }
  return first;
}

}  // namespace

HelpPage layoutHelpText(const std::string& text, int columns) {
  HelpPage page;
  std::size_t start = 0;
  // With <= an empty text still gives one empty line, and a text ending in a newline gets an empty
  // last line.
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
      // A line breaks only when it already holds something besides blanks, so a piece wider than
      // the page stays whole on its line. With 20 columns, 15 characters, a blank and a word of 5
      // make 21 and wrap. Zero or fewer columns turn wrapping off.
      if (columns > 0 && current.find_first_not_of(' ') != std::string::npos &&
          static_cast<int>(current.size()) + spaces + width > columns) {
        page.lines.push_back(current);
        current.assign(static_cast<std::size_t>(hang), ' ');
        spaces = 0;
      }
      current.append(static_cast<std::size_t>(spaces), ' ');
      if (piece.topic >= 0) {
        // Recorded before the text is added: the number of finished lines is the index of this
        // one, and its present length is the column where the link starts.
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
