// The research result file: the record, the texts, both node lists, the
// level texts and the window's labels, in one compressed unit after a
// plain format word.

#include "research/result_file.h"

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "io/compressed_file_stream.h"
#include "model/listing_file.h"
#include "model/model_messages.h"
#include "research/research_state.h"

namespace velmo {

namespace {

using Stream = CompressedFileStream;

constexpr std::uint16_t kBufferSize = 4096;
constexpr std::int16_t kDictCapacity = 4352;
constexpr std::int16_t kFormatWord = 1;
constexpr int kNameBytes = 7;
constexpr std::int32_t kNodeFollows = 1;
// A label of colour 0 would end the label sequence: its colour word is
// stored as this value instead.
constexpr std::uint16_t kBlackLabelColour = 0x8000;
// A stored label is these 32 bytes, a length byte and that many bytes more, so a length of 10
// makes a record of 43 bytes.
constexpr std::size_t kLabelRecordFixedBytes = 32;

// The dot stays: "TEST.RSH" becomes "TEST.BAK" with "BAK" and "TEST.$" with "$". A name of fewer
// than three characters is dropped whole.
std::string replaceLastThree(const std::string& name, const std::string& with) {
  return (name.size() >= 3 ? name.substr(0, name.size() - 3) : std::string()) + with;
}

// ---- writing --------------------------------------------------------------

void writeName(Stream& s, const std::string& name) {
  // The field has a fixed size: a length byte, then 6 characters padded with zeros. A longer name
  // is cut, so "PRESSURE" is stored as 6 and "PRESSU".
  std::uint8_t bytes[kNameBytes] = {};
  const std::size_t n = std::min<std::size_t>(name.size(), 6);
  bytes[0] = static_cast<std::uint8_t>(n);
  std::memcpy(bytes + 1, name.data(), n);
  s.Write(bytes, kNameBytes);
}

// The record's arrays are counted from 1, so element 0 is not stored. The cast keeps all 16 bits
// of an unsigned mask word, and readRecord casts them back to the element type.
template <class T, std::size_t N>
void writeI16s(Stream& s, const std::array<T, N>& a, int count) {
  for (int i = 1; i <= count; ++i) s.WriteI16(static_cast<std::int16_t>(a[static_cast<std::size_t>(i)]));
}

template <std::size_t N>
void writeSingles(Stream& s, const std::array<float, N>& a, int count) {
  for (int i = 1; i <= count; ++i) s.WriteSingle(a[static_cast<std::size_t>(i)]);
}

template <std::size_t N>
void writeBytes(Stream& s, const std::array<std::uint8_t, N>& a, int count) {
  for (int i = 1; i <= count; ++i) s.WriteU8(a[static_cast<std::size_t>(i)]);
}

// The arrays are written to their full capacity, not just up to ParamCount or CriterionCount, so
// the record has the same layout for each research. readRecord takes the fields in exactly this
// order; a field added, dropped or moved here must change there too.
void writeRecord(Stream& s, const ResearchRecord& r) {
  s.WriteI16(r.ParamCount);
  s.WriteI16(r.CriterionCount);
  for (int i = 1; i <= kMaxResearchAxes; ++i) writeName(s, r.AxisName[static_cast<std::size_t>(i)]);
  writeBytes(s, r.CriterionSignal, kMaxResearchCriteria);
  writeI16s(s, r.NodeCount, kMaxResearchParams);
  writeI16s(s, r.Divisions, kMaxResearchAxes);
  for (const auto* a : {&r.LabelScale, &r.Step, &r.RangeMin, &r.RangeMax, &r.ZoneMin, &r.ZoneMax,
                        &r.ViewMin, &r.ViewMax}) {
    writeSingles(s, *a, kMaxResearchAxes);
  }
  writeI16s(s, r.NodeIndex, kMaxResearchParams);
  writeSingles(s, r.Current, kMaxResearchAxes);
  s.WriteI16(r.AxisX);
  s.WriteI16(r.AxisY);
  writeI16s(s, r.NodeMask, kNodeMaskSize);
  s.WriteI16(static_cast<std::int16_t>(r.IsolineMask));
  s.WriteU8(r.ZoneSelected);
  s.WriteU8(r.ZoneView);
  s.WriteU8(r.DisplayMode);
  s.WriteU8(r.Status);
  s.WriteI16(r.PassCounter);
  s.WriteI16(r.ErrorFlagCount);
  for (int i = 1; i <= kMaxErrorFlags; ++i) writeName(s, r.ErrorFlagName[static_cast<std::size_t>(i)]);
  writeBytes(s, r.ErrorFlagSignal, kMaxErrorFlags);
  for (std::uint8_t b : {r.LabelsShown, r.RefineActive, r.RefineParamA, r.RefineLevelA,
                         r.RefineParamB, r.RefineLevelB}) {
    s.WriteU8(b);
  }
  s.WriteI16(r.ReplacedCriterion);
}

// An absent text is stored as an empty one and readText turns an empty one into an absent one, so
// a text that is set but empty comes back as absent.
void writeText(Stream& s, const std::optional<std::string>& text) {
  s.WriteShortString(text ? *text : std::string());
}

// The nodes' fields go to the stream some thousand nodes at a time.
void writeList(Stream& s, const NodeList& list, int valueCount) {
  constexpr std::size_t kGathered = 64 * 1024;
  GatheredFields fields;
  // Each flag tells whether another node comes after it: one before the list, then one at the
  // start of each node about its successor. Two nodes give 1, 1, 0 and an empty list a single 0.
  // LoadResearch relies on this, as no node count is stored.
  fields.WriteI32(list.head ? kNodeFollows : 0);
  for (const ResultNode* n = list.head; n; n = n->Next) {
    fields.WriteI32(n->Next ? kNodeFollows : 0);
    fields.WriteI32(0);  // Link: rebuilt after loading
    fields.WriteU8(n->State);
    for (int i = 1; i <= valueCount; ++i) fields.WriteSingle(n->Value[static_cast<std::size_t>(i)]);
    if (fields.size() >= kGathered) fields.WriteTo(s);
  }
  // Sends what is left below the threshold, which for an empty list is just its 0 flag.
  fields.WriteTo(s);
}

// ---- reading --------------------------------------------------------------

// Reads the record; an empty string, or what is wrong with it.
std::string readRecord(Stream& s, ResearchRecord& r) {
  std::uint8_t name[kNameBytes];
  // Takes all 7 bytes even when the length is bad, so the fields behind it are still read from
  // their right places. On false `into` keeps its old text.
  auto readName = [&](std::string& into) {
    s.Read(name, kNameBytes);
    if (name[0] > 6) return false;
    into.assign(reinterpret_cast<const char*>(name + 1), name[0]);
    return true;
  };
  auto readI16s = [&](auto& a, int count) {
    for (int i = 1; i <= count; ++i) a[static_cast<std::size_t>(i)] = static_cast<std::remove_reference_t<decltype(a[0])>>(s.ReadI16());
  };
  auto readSingles = [&](auto& a, int count) {
    for (int i = 1; i <= count; ++i) a[static_cast<std::size_t>(i)] = s.ReadSingle();
  };
  auto readBytes = [&](auto& a, int count) {
    for (int i = 1; i <= count; ++i) a[static_cast<std::size_t>(i)] = s.ReadU8();
  };
  // Gathered with &=, which does not short-circuit: after a bad name the remaining names are still
  // read, and the verdict waits until the whole record is in.
  bool namesOk = true;
  r.ParamCount = s.ReadI16();
  r.CriterionCount = s.ReadI16();
  for (int i = 1; i <= kMaxResearchAxes; ++i) namesOk &= readName(r.AxisName[static_cast<std::size_t>(i)]);
  readBytes(r.CriterionSignal, kMaxResearchCriteria);
  readI16s(r.NodeCount, kMaxResearchParams);
  readI16s(r.Divisions, kMaxResearchAxes);
  for (auto* a : {&r.LabelScale, &r.Step, &r.RangeMin, &r.RangeMax, &r.ZoneMin, &r.ZoneMax,
                  &r.ViewMin, &r.ViewMax}) {
    readSingles(*a, kMaxResearchAxes);
  }
  readI16s(r.NodeIndex, kMaxResearchParams);
  readSingles(r.Current, kMaxResearchAxes);
  r.AxisX = s.ReadI16();
  r.AxisY = s.ReadI16();
  readI16s(r.NodeMask, kNodeMaskSize);
  r.IsolineMask = static_cast<std::uint16_t>(s.ReadI16());
  r.ZoneSelected = s.ReadU8();
  r.ZoneView = s.ReadU8();
  r.DisplayMode = s.ReadU8();
  r.Status = s.ReadU8();
  r.PassCounter = s.ReadI16();
  r.ErrorFlagCount = s.ReadI16();
  for (int i = 1; i <= kMaxErrorFlags; ++i) namesOk &= readName(r.ErrorFlagName[static_cast<std::size_t>(i)]);
  readBytes(r.ErrorFlagSignal, kMaxErrorFlags);
  for (std::uint8_t* b : {&r.LabelsShown, &r.RefineActive, &r.RefineParamA, &r.RefineLevelA,
                          &r.RefineParamB, &r.RefineLevelB}) {
    *b = s.ReadU8();
  }
  r.ReplacedCriterion = s.ReadI16();

  // Comes first, because after a short read the values below mean nothing. The two counts are
  // tested next, since the later tests use them as loop bounds and limits.
  if (s.StreamStatus() != Stream::kOk) return "the file ends inside its research record";
  if (r.ParamCount < 1 || r.ParamCount > kMaxResearchParams) return "bad number of parameters";
  if (r.CriterionCount < 1 || r.CriterionCount > kMaxResearchCriteria) return "bad number of criteria";
  if (r.ErrorFlagCount < 0 || r.ErrorFlagCount > kMaxErrorFlags) return "bad number of error flags";
  if (!namesOk) return "a name is longer than 6 characters";
  const int n = r.axisCount();
  if (n > kMaxResearchAxes || r.AxisX < 1 || r.AxisX > n || r.AxisY < 1 || r.AxisY > n) {
    return "the shown axes are out of range";
  }
  for (int i = 1; i <= r.ParamCount; ++i) {
    const auto a = static_cast<std::size_t>(i);
    // Each grid value has its word in NodeMask, so there can be no more values than words. The
    // odometer must stand on an existing value: index 5 of 4 is refused.
    if (r.NodeCount[a] < 1 || r.NodeCount[a] > kNodeMaskSize) return "bad number of grid values";
    if (r.NodeIndex[a] < 1 || r.NodeIndex[a] > r.NodeCount[a]) return "the odometer is off the grid";
    // keyOf subtracts RangeMin and divides by Step, so both must be finite. A Step of 0 passes, as
    // keyOf handles it separately.
    if (!std::isfinite(r.RangeMin[a]) || !std::isfinite(r.Step[a]) || !(r.Step[a] >= 0)) {
      return "bad grid of a parameter";
    }
  }
  if (r.ReplacedCriterion < 0 || r.ReplacedCriterion > r.CriterionCount) return "bad replaced criterion";
  if (r.RefineParamA > r.ParamCount || r.RefineParamB > r.ParamCount || r.RefineLevelA > 4 ||
      r.RefineLevelB > 4) {
    return "bad grid refinement";
  }
  return {};
}

std::optional<std::string> readText(Stream& s) {
  std::string text = s.ReadShortString();
  if (text.empty()) return std::nullopt;
  return text;
}

}  // namespace

std::string ResearchResultFile(const std::string& modelFile, const std::string& tempDir) {
  return GeneratedFileName(modelFile, "RSH", tempDir).string();
}

// Lies in the same directory as the result file, so SaveResearch can put it in place with a plain
// rename, which does not work across file systems.
std::string ResearchTemporaryFile(const std::string& resultFile) {
  return replaceLastThree(resultFile, "$");
}

std::string ResearchBackupFile(const std::string& resultFile) {
  return replaceLastThree(resultFile, "BAK");
}

// Writes everything to the temporary file, keeps the old result file as the backup and only then
// renames the new one over it, so a failure while writing leaves the old result untouched. With
// `ask` false no question or error message is shown.
bool ResearchState::SaveResearch(bool ask) {
  PlaceDeferredNodes();
  if (ask && port_) {
    const int answer = port_->askYesNoCancel("\x03" + PortText(port_, "Save the research?", "Сохранить исследование?"));
    // An answer of 0 returns true without saving and leaves Modified set; a negative one returns
    // false, just as a failed save does.
    if (answer == 0) return true;
    if (answer < 0) return false;
  }
  const std::string temporary = ResearchTemporaryFile(resultFile_);
  const std::string backup = ResearchBackupFile(resultFile_);
  if (port_) port_->showWait("\x03" + PortText(port_, "Saving...", "Идет сохранение..."));
  bool written = false;
  {
    auto s = Stream::Open(temporary, Stream::kCreate, kBufferSize, kDictCapacity);
    if (s && s->StreamStatus() == Stream::kOk) {
      s->WriteI16(kFormatWord);
      s->BeginUnit(Stream::kWritingUnit);
      writeRecord(*s, record_);
      writeText(*s, ConditionText);
      writeText(*s, ReplacementText);
      // Each node stores entries 1 to axisCount() + 1 of Value, leaving out the unused entry 0.
      // With 5 axes that is 6 numbers.
      const int values = axisCount() + 1;
      writeList(*s, NewNodes, values);
      writeList(*s, PlacedNodes, values);
      for (int k = 1; k <= record_.CriterionCount; ++k) writeText(*s, LevelText[static_cast<std::size_t>(k)]);
      if (record_.LabelsShown) {
        for (const StoredLabel& label : labels) {
          s->WriteI16(static_cast<std::int16_t>(label.colour == 0 ? kBlackLabelColour : label.colour));
          // No size is written in front: the reader finds the end of the record from the length
          // byte inside it.
          s->Write(label.record.data(), label.record.size());
        }
        s->WriteI16(0);
      }
      s->EndUnit();
      // The unit is ended before the sync so that its last data is included. The status is tested
      // again after Close, which can still fail to write.
      written = s->StreamStatus() == Stream::kOk && s->SyncToDisk();
      s->Close();
      written = written && s->StreamStatus() == Stream::kOk;
    }
  }
  if (port_) port_->hideWait();

  bool saved = false;
  if (written) {
    std::error_code ec;
    bool goOn = true;
    // The backup is a second name of the old result file (or a copy of it),
    // so the result file stays in place until the new one replaces it.
    // Without a result file there is nothing to keep.
    if (std::filesystem::exists(resultFile_, ec)) {
      // link refuses a name that already exists, so the previous backup has to go first.
      std::filesystem::remove(backup, ec);
      bool kept = ::link(resultFile_.c_str(), backup.c_str()) == 0;
      // Some file systems have no hard links; there the backup becomes a real copy.
      if (!kept) kept = std::filesystem::copy_file(resultFile_, backup, ec) && !ec;
      if (!kept) {
        goOn = ask && port_ &&
               port_->confirm("\x03" + PortText(port_, "Error renaming ", "Ошибка переименования ") +
                              replaceLastThree(resultFile_, "") +
                              PortText(port_, "RSH to *.BAK. Never mind?", "RSH в *.BAK. Наплевать?"));
      }
    }
    // The rename replaces only the name of the result file. The backup, being a second link or a
    // copy, keeps the old contents.
    if (goOn) saved = std::rename(temporary.c_str(), resultFile_.c_str()) == 0;
    if (!goOn && !ask) {
      LastSave = now();
      return false;  // the new data stays in the temporary file
    }
  }
  // Also reached when the user declined to go on without a backup; the message names the temporary
  // file, which still holds the new data.
  if (!saved && ask && port_) {
    port_->showError("\x03" +
                     PortText(port_, "Error saving the research! The attempt failed in the file ",
                              "Ошибка при сохранении исследования! Неудачная попытка в файле ") +
                     temporary);
  }
  // After a failed save Modified stays set, while LastSave moves on in either case and so marks
  // the last attempt.
  if (saved) Modified = false;
  LastSave = now();
  return saved;
}

bool ResearchState::LoadResearch(const std::string& path, std::string& error) {
  auto s = Stream::Open(path, Stream::kOpenRead, kBufferSize, kDictCapacity);
  if (!s || s->StreamStatus() != Stream::kOk) {
    error = path + ": cannot open the research result file";
    return false;
  }
  s->ReadI16();  // the format word, not tested
  s->BeginUnit(Stream::kReadingUnit);
  // Read into a local record first: when it is refused, the research in memory is still as it was.
  ResearchRecord loaded;
  const std::string problem = readRecord(*s, loaded);
  if (!problem.empty()) {
    error = path + ": not a usable research result file (" + problem + ")";
    return false;
  }
  // The triangles point at nodes, so they go before nodes_ frees them. The index keeps pointers to
  // the freed nodes until ReindexNodes below rebuilds it and must not be searched in between.
  RemoveAllTriangles();
  NewNodes.head = PlacedNodes.head = nullptr;
  nodes_.clear();
  StoredNodes = 0;
  record_ = loaded;
  ConditionText = readText(*s);
  ReplacementText = readText(*s);
  // Needs the loaded record, because axisCount() sets how many numbers each node has in the file.
  const int values = axisCount() + 1;
  for (NodeList* list : {&NewNodes, &PlacedNodes}) {
    ResultNode* last = nullptr;
    bool more = s->ReadI32() != 0;
    // The flag read with each node decides about the next round. StoredNodes runs on across both
    // lists, so kMaxLoadedNodes limits their sum.
    while (more && s->StreamStatus() == Stream::kOk && StoredNodes < kMaxLoadedNodes) {
      more = s->ReadI32() != 0;
      s->ReadI32();  // Link
      const std::uint8_t state = s->ReadU8();
      // Has the same length as Value, axisCount() + 2, so the copy below fills it exactly. Reading
      // here first means that a node cut short never enters a list.
      std::vector<float> read(static_cast<std::size_t>(values) + 1, 0.0f);
      for (int i = 1; i <= values; ++i) read[static_cast<std::size_t>(i)] = s->ReadSingle();
      if (s->StreamStatus() != Stream::kOk) break;  // a node cut short is dropped
      ResultNode* node = AppendLoadedNode(*list, last);
      node->State = state;
      std::copy(read.begin(), read.end(), node->Value.begin());
    }
  }
  for (int k = 1; k <= record_.CriterionCount; ++k) LevelText[static_cast<std::size_t>(k)] = readText(*s);
  labels.clear();
  if (record_.LabelsShown) {
    while (s->StreamStatus() == Stream::kOk) {
      const auto colour = static_cast<std::uint16_t>(s->ReadI16());
      if (colour == 0 || s->StreamStatus() != Stream::kOk) break;
      StoredLabel label;
      label.colour = colour == kBlackLabelColour ? 0 : colour;
      label.record.resize(kLabelRecordFixedBytes);
      s->Read(label.record.data(), kLabelRecordFixedBytes);
      // The length byte is kept in the record at offset 32, so that saving can write the record
      // back unchanged.
      const std::uint8_t length = s->ReadU8();
      label.record.push_back(length);
      const std::size_t at = label.record.size();
      label.record.resize(at + length);
      s->Read(label.record.data() + at, length);
      if (s->StreamStatus() != Stream::kOk) break;
      labels.push_back(std::move(label));
    }
  }
  // Damage behind the record does not undo the load: what was read stays, Status becomes rsError,
  // and the function returns true with `error` set. Callers have to look at both.
  if (s->StreamStatus() != Stream::kOk) {
    record_.Status = rsError;
    error = path + ": the research result file is damaged or incomplete";
  }
  s->Close();
  // The lists are merged and sorted again for the shown axes.
  ReindexNodes();
  Resort();
  Modified = false;
  loaded_ = true;
  return true;
}

}  // namespace velmo
