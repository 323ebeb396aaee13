/*
 * Saves a graph view to a file and loads it back, and supplies the message texts for both. The
 * plain header comes first, then one compressed unit with the texts, the settings block and the
 * records, and LoadGraph must read them in just the order writeHeader and writeContents write
 * them. Loading checks the stream status after each stage and reports a code; saving goes through
 * a temporary file that replaces the old one only on success.
 */
#include "graphs/graph_file.h"

#include <cstring>
#include <vector>

#include "io/compressed_file_stream.h"
#include "graphs/graph_settings_block.h"
#include "model/core/cp866.h"
#include "model/core/memory_budget.h"
#include "model/core/safe_file_write.h"

namespace velmo {

namespace {

using Stream = CompressedFileStream;

constexpr std::size_t kMagicLength = sizeof(kGraphMagic) - 1;  // 24
// Reading stops short of the last memory, as the recorder does.
constexpr std::int64_t kLoadReserve = 32767;

std::unique_ptr<TGraphView> emptyView(MemoryBudget& budget) {
  return std::make_unique<TGraphView>(budget, 1, kOrderTime);
}

// The code goes both into the view and into the result, so it is still known to a caller that
// keeps only the view.
GraphLoadResult failed(int code, std::unique_ptr<TGraphView> view) {
  view->LoadError = static_cast<std::uint8_t>(code);
  return GraphLoadResult{code, std::move(view)};
}

// Written before BeginUnit, so a reader can check the format and the curve count without unpacking
// anything.
void writeHeader(Stream& s, const TGraphView& view) {
  s.WriteU8(static_cast<std::uint8_t>(kMagicLength));
  s.Write(kGraphMagic, kMagicLength);
  s.WriteI16(view.CurveCount);
  s.WriteU8(view.OrderMode);
}

void writeContents(Stream& s, const TGraphView& view) {
  // There is one text more than there are curves, hence the <= here and in LoadGraph.
  for (int i = 0; i <= view.CurveCount; ++i) s.WriteShortString(view.GraphTexts[static_cast<std::size_t>(i)]);
  const SettingsBlock block = EncodeSettings(view.Settings());
  s.Write(block.data(), block.size());
  // No record count is written here; the reader takes it from SampleCount in the settings block,
  // which must therefore match the number of linked records.
  for (RecordIndex k = view.SampleList(); k != kNoRecord; k = view.store.Next(k))
    s.WriteSingles(view.store.Record(k));
}

}  // namespace

GraphLoadResult LoadGraph(MemoryBudget& budget, const std::string& fileName) {
  auto s = Stream::Open(fileName, Stream::kOpenRead, kGraphBufferSize, kGraphDictCapacity);
  if (!s || s->StreamStatus() != Stream::kOk) return failed(kGraphCannotOpen, emptyView(budget));

  // Holds the length byte and the 24 characters after it, which is why the comparison below starts
  // at magic + 1.
  char magic[kMagicLength + 1] = {};
  s->Read(magic, kMagicLength + 1);
  const std::int16_t curveCount = s->ReadI16();
  // Read as signed, so that bytes from 128 to 255 turn negative and fail the mode < 0 test.
  const auto mode = static_cast<std::int8_t>(s->ReadU8());
  // A file too short for its header fails on the stream status and so counts as a bad format, not
  // as a read error. The curve count must pass here before it sizes the view and the record
  // buffer.
  if (s->StreamStatus() != Stream::kOk || static_cast<std::uint8_t>(magic[0]) != kMagicLength ||
      std::memcmp(magic + 1, kGraphMagic, kMagicLength) != 0 || mode < 0 || mode > kOrderCarried ||
      curveCount < 1 || curveCount > kMaxGraphCurves)
    return failed(kGraphBadFormat, emptyView(budget));

  auto view = std::make_unique<TGraphView>(budget, curveCount, static_cast<std::uint8_t>(mode));
  s->BeginUnit(Stream::kReadingUnit);
  for (int i = 0; i <= curveCount; ++i) view->GraphTexts[static_cast<std::size_t>(i)] = s->ReadShortString();
  view->GraphFile = fileName;
  SettingsBlock block{};
  s->Read(block.data(), block.size());
  // Tested before decoding, so settings are never taken from a block that was only partly read.
  if (s->StreamStatus() != Stream::kOk) return failed(kGraphReadError, std::move(view));
  view->Settings() = DecodeSettings(block);
  const std::int32_t expected = view->Settings().SampleCount;
  if (expected < 0) return failed(kGraphReadError, std::move(view));

  // Records are taken one by one as they are read, so a count that the file
  // does not back with data ends in a read error, not in a huge allocation.
  view->Settings().SampleCount = 0;
  std::vector<float> values(static_cast<std::size_t>(curveCount));
  for (std::int32_t k = 0; k < expected; ++k) {
    // Asked again before each record, since every linked record uses up memory; the view returned
    // keeps the records read so far.
    if (budget.freeBytes() <= kLoadReserve) return failed(kGraphNoMemory, std::move(view));
    s->ReadSingles(values);
    if (s->StreamStatus() != Stream::kOk) return failed(kGraphReadError, std::move(view));
    if (!view->store.LinkRecord(values)) return failed(kGraphNoMemory, std::move(view));
  }
  s->EndUnit();
  // What was just loaded equals the file, so there is nothing to save yet.
  view->Modified = 0;
  view->LoadError = 0;
  view->RewindDrawing();
  return GraphLoadResult{kGraphLoaded, std::move(view)};
}

GraphSaveResult SaveGraph(TGraphView& view, const std::string& fileName) {
  SafeFileWriter file(fileName);
  GraphSaveResult result;
  {
    // The stream lives in its own block, so it is destroyed before commitWritten puts the
    // temporary file in place.
    auto s = Stream::Open(file.temporary().string(), Stream::kCreate, kGraphBufferSize, kGraphDictCapacity);
    if (s && s->StreamStatus() == Stream::kOk) {
      writeHeader(*s, view);
      s->BeginUnit(Stream::kWritingUnit);
      writeContents(*s, view);
      s->EndUnit();
      // The data are synced before the rename, so the new name should not come to stand for
      // contents still unwritten.
      s->SyncToDisk();
      s->Close();
    }
    // Read after Close, so that an error in the last writes counts too; no stream at all is
    // reported as kInitError.
    result.StreamStatus = s ? s->StreamStatus() : Stream::kInitError;
    result.ErrorInfo = s ? s->ErrorInfo() : 0;
  }
  // Called after a failed write as well, with false, and the old file then stays in place.
  if (file.commitWritten(result.StreamStatus == Stream::kOk)) {
    result.Ok = true;
    view.Modified = 0;
    return result;
  }
  if (result.StreamStatus == Stream::kOk) {  // the rename failed
    result.StreamStatus = Stream::kAccessError;
    result.ErrorInfo = static_cast<std::int16_t>(file.errorNumber());
  }
  // Only the fixed texts are converted; the file name is joined in byte for byte.
  result.Message = "\x03" + utf8ToCp866("Не удалось записать график ~") + fileName +
                   utf8ToCp866("~ ! Прежний файл не изменен.");
  return result;
}

// A code without a case, kGraphLoaded among them, gives an error box with empty text, so callers
// should ask only after a failure.
GraphMessage GraphErrorMessage(int code, const std::string& fileName) {
  switch (code) {
    case kGraphCannotOpen:
      return {kBoxError, "\x03" + utf8ToCp866("Файл ") + fileName + utf8ToCp866(" не найден !")};
    case kGraphBadFormat:
      return {kBoxError, "\x03" + utf8ToCp866("Устаревший формат файла ~") + fileName + "~ !"};
    case kGraphNoMemory:
      return {kBoxWarning, "\x03" + utf8ToCp866("Недостаточно памяти для построения графика!")};
    case kGraphReadError:
      return {kBoxError, "\x03" + utf8ToCp866("Файл графика ~") + fileName +
                             utf8ToCp866("~ поврежден или неполон !")};
    case kGraphBadParameter:
      return {kBoxError, "\x03" + utf8ToCp866("Недопустимый параметр командной строки")};
    default:
      return {kBoxError, ""};
  }
}

std::string SavingGraphText(const std::string& fileName) {
  return "\x03" + utf8ToCp866("Записываем график ~") + fileName;
}

std::string LoadingGraphText(const std::string& fileName) {
  return "\x03" + utf8ToCp866("Загружаем график ~") + fileName;
}

}  // namespace velmo
