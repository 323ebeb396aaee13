/*
 * Turns a raw number file named in a "/M:" request into a new graph view. ImportGraph checks the
 * request, the file and its two header numbers before it builds a view, then appends records until
 * the first one that is incomplete. SingleReader supplies the numbers one by one, and the finished
 * view gets a ".grf" name beside the source file.
 */
#include "graphs/graph_import.h"

#include <bit>
#include <cmath>
#include <fstream>
#include <vector>

#include "model/core/memory_budget.h"

namespace velmo {

namespace {

class SingleReader {
 public:
  explicit SingleReader(const std::string& fileName) : in_(fileName, std::ios::binary) {}
  bool IsOpen() const { return in_.is_open(); }
  // False at the end of the file (a partial number counts as the end).
  bool Next(float& v) {
    unsigned char b[4];
    if (!in_.read(reinterpret_cast<char*>(b), 4)) return false;
    // The low byte comes first in the file; putting the bytes together by shifts gives the same
    // value on a machine of either byte order.
    v = std::bit_cast<float>(std::uint32_t{b[0]} | (std::uint32_t{b[1]} << 8) |
                             (std::uint32_t{b[2]} << 16) | (std::uint32_t{b[3]} << 24));
    return true;
  }

 private:
  std::ifstream in_;
};

GraphLoadResult failed(int code) { return GraphLoadResult{code, nullptr}; }

}  // namespace

bool IsImportRequest(const std::string& name) {
  return name.size() >= 2 && name[0] == '/' && (name.size() == 2 || name[2] == ':');
}

std::string ImportFileName(const std::string& request) {
  if (request.size() < 2 || request[0] != '/' || (request[1] != 'M' && request[1] != 'm')) return {};
  // "/M" and "/M:" carry no name.
  if (request.size() < 4) return {};
  // The whole rest is the name: "/" separates directories here, so it
  // cannot also end the name.
  return request.substr(3);
}

std::string ImportedGraphFile(const std::string& fileName) {
  const std::size_t nameStart = fileName.find_last_of('/') + 1;  // 0 when there is no directory
  // The search starts after the last "/", so dots in directories do not count: "a.b/run.x.dat"
  // gives "a.b/run.grf".
  const std::size_t dot = fileName.find('.', nameStart);
  return fileName.substr(0, dot) + ".grf";
}

GraphLoadResult ImportGraph(MemoryBudget& budget, const std::string& request) {
  // Tested here as well because ImportFileName returns an empty string both for a wrong request
  // and for a missing name, which have different codes.
  if (request.size() < 2 || request[0] != '/' || (request[1] != 'M' && request[1] != 'm'))
    return failed(kGraphBadParameter);
  const std::string fileName = ImportFileName(request);
  if (fileName.empty()) return failed(kGraphCannotOpen);
  SingleReader in(fileName);
  if (!in.IsOpen()) return failed(kGraphCannotOpen);

  float count = 0, modeCode = 0;
  if (!in.Next(count) || !in.Next(modeCode)) return failed(kGraphBadFormat);
  // Written as ranges so that a NaN is out of every range.
  if (!(count >= 1.0f && count < kImportMaxCurves + 1.0f)) return failed(kGraphBadFormat);
  const int n = static_cast<int>(count);
  std::uint8_t mode = 0;
  if (modeCode == kImportTime)
    mode = kOrderTime;
  else if (modeCode == kImportTrack)
    mode = kOrderTrack;
  else if (modeCode == kImportIzometr)
    mode = kOrderIzometr;
  else
    return failed(kGraphBadFormat);

  if (budget.freeBytes() < GraphStore::RecordBytes(n)) return failed(kGraphNoMemory);
  auto view = std::make_unique<TGraphView>(budget, n, mode);
  std::vector<float> values(static_cast<std::size_t>(n));
  for (float time = 0; in.Next(time);) {
    bool whole = true;
    for (float& v : values) whole = whole && in.Next(v);
    // An incomplete last record is dropped; the records before it stay.
    if (!whole) break;
    if (!view->AppendSample(time, values)) return failed(kGraphNoMemory);
  }
  view->GraphFile = ImportedGraphFile(fileName);
  // The graph exists only in memory so far; with this flag and the name set above, GraphValid asks
  // about saving it at quit.
  view->Modified = 1;
  view->RewindDrawing();
  return GraphLoadResult{kGraphLoaded, std::move(view)};
}

}  // namespace velmo
