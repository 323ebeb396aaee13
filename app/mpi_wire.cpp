/*
 * Turns node batches, their outcomes and a rank's ready answer into bytes and back, and computes
 * the digest of a file. An encoder appends its fields through Writer in a fixed order and the
 * matching decoder takes them through Reader in the same order; the bytes carry no field names, so
 * both sides must change together. A decoder returns false on short, out-of-range or leftover
 * bytes, and its output argument may then be partly filled.
 */
#include "app/mpi_wire.h"

#include <cstring>
#include <fstream>
#include <iterator>

namespace velmo {

namespace {

// The most nodes, values or bytes one message may announce: far above any
// real batch, low enough that a broken length cannot exhaust memory.
constexpr std::uint32_t kMaxCount = 1u << 24;

class Writer {
 public:
  void u8(std::uint8_t v) { bytes_.push_back(v); }
  // The lowest byte goes first whatever the machine's own order: 0x01020304 is written as 04 03 02
  // 01.
  void u32(std::uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes_.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  }
  void i32(std::int32_t v) { u32(static_cast<std::uint32_t>(v)); }
  // The bit pattern is sent instead of digits, so the value arrives without rounding.
  void f32(float v) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    u32(bits);
  }
  void text(const std::string& s) {
    u32(static_cast<std::uint32_t>(s.size()));
    bytes_.insert(bytes_.end(), s.begin(), s.end());
  }
  // Moves the buffer out, so a Writer is finished once this has been called.
  WireBytes take() { return std::move(bytes_); }

 private:
  WireBytes bytes_;
};

class Reader {
 public:
  // Holds a reference to the bytes, which must outlive the Reader.
  explicit Reader(const WireBytes& bytes) : bytes_(bytes) {}
  bool u8(std::uint8_t& v) {
    // at_ stays at or below size(), so this unsigned subtraction cannot wrap.
    if (bytes_.size() - at_ < 1) return false;
    v = bytes_[at_++];
    return true;
  }
  bool u32(std::uint32_t& v) {
    if (bytes_.size() - at_ < 4) return false;
    v = 0;
    for (int i = 0; i < 4; ++i) v |= std::uint32_t{bytes_[at_++]} << (8 * i);
    return true;
  }
  bool i32(std::int32_t& v) {
    std::uint32_t u = 0;
    if (!u32(u)) return false;
    v = static_cast<std::int32_t>(u);
    return true;
  }
  bool f32(float& v) {
    std::uint32_t bits = 0;
    if (!u32(bits)) return false;
    std::memcpy(&v, &bits, sizeof v);
    return true;
  }
  // Accepts an announced count when that many items of itemBytes could still be present, so
  // callers may allocate for n items straight away. The product is taken in 64 bits to keep a
  // large count from wrapping past the test.
  bool count(std::uint32_t& n, std::uint32_t itemBytes) {
    return u32(n) && n <= kMaxCount && std::uint64_t{n} * itemBytes <= bytes_.size() - at_;
  }
  bool text(std::string& s) {
    std::uint32_t n = 0;
    if (!count(n, 1)) return false;
    s.assign(bytes_.begin() + static_cast<std::ptrdiff_t>(at_),
             bytes_.begin() + static_cast<std::ptrdiff_t>(at_ + n));
    at_ += n;
    return true;
  }
  bool atEnd() const { return at_ == bytes_.size(); }

 private:
  const WireBytes& bytes_;
  std::size_t at_ = 0;
};

}  // namespace

// The range first to first + count must lie within the plan. Three axis and parameter numbers and
// the node count make 16 bytes, then 4 bytes follow per value: 3 nodes of 2 parameters take 16 +
// 24 = 40.
WireBytes encodeBatch(const ResearchRecord& record, const std::vector<ResearchState::PlannedNode>& plan,
                      std::size_t first, std::size_t count) {
  Writer w;
  w.i32(record.ParamCount);
  w.i32(record.AxisX);
  w.i32(record.AxisY);
  w.u32(static_cast<std::uint32_t>(count));
  for (std::size_t k = first; k < first + count; ++k) {
    for (int i = 1; i <= record.ParamCount; ++i) w.f32(plan[k].current[static_cast<std::size_t>(i)]);
  }
  return w.take();
}

bool decodeBatch(const WireBytes& bytes, WireBatch& batch) {
  Reader r(bytes);
  std::int32_t params = 0, x = 0, y = 0;
  std::uint32_t nodes = 0;
  if (!r.i32(params) || !r.i32(x) || !r.i32(y) || params < 1 || params > kMaxResearchParams) return false;
  if (x < 0 || x > kMaxResearchAxes || y < 0 || y > kMaxResearchAxes) return false;
  // This covers the bytes of all the values at once, which is why the reads in the loop below go
  // unchecked. params has been bounded above, so the item size is valid here.
  if (!r.count(nodes, 4 * static_cast<std::uint32_t>(params))) return false;
  batch.paramCount = params;
  batch.axisX = x;
  batch.axisY = y;
  batch.values.assign(std::size_t{nodes} * static_cast<std::size_t>(params), 0.0f);
  for (float& v : batch.values) r.f32(v);
  return r.atEnd();
}

std::vector<ResearchState::PlannedNode> batchNodes(const WireBatch& batch) {
  std::vector<ResearchState::PlannedNode> nodes(static_cast<std::size_t>(batch.nodeCount()));
  const auto params = static_cast<std::size_t>(batch.paramCount);
  for (std::size_t k = 0; k < nodes.size(); ++k) {
    // Values are packed from 0 but current counts from 1: with 2 parameters, node 1 takes
    // values[2] and values[3] into current[1] and current[2].
    for (std::size_t i = 1; i <= params; ++i) nodes[k].current[i] = batch.values[k * params + i - 1];
  }
  return nodes;
}

void applyBatchAxes(const WireBatch& batch, ResearchRecord& record) {
  record.AxisX = static_cast<std::int16_t>(batch.axisX);
  record.AxisY = static_cast<std::int16_t>(batch.axisY);
}

WireBytes encodeOutcomes(const std::vector<NodeOutcome>& outcomes) {
  Writer w;
  w.u32(static_cast<std::uint32_t>(outcomes.size()));
  // Status 1, two numbers 8, text length 4 and criteria count 4: an outcome with no text and no
  // criteria takes 17 bytes, the minimum decodeOutcomes counts with.
  for (const NodeOutcome& o : outcomes) {
    w.u8(o.modelStatus);
    w.i32(o.missingFlag);
    w.i32(o.missingCriterion);
    w.text(o.message);
    w.u32(static_cast<std::uint32_t>(o.criteria.size()));
    for (float c : o.criteria) w.f32(c);
  }
  return w.take();
}

bool decodeOutcomes(const WireBytes& bytes, std::vector<NodeOutcome>& outcomes) {
  Reader r(bytes);
  std::uint32_t n = 0;
  // An outcome takes at least 17 bytes.
  if (!r.count(n, 17)) return false;
  outcomes.assign(n, NodeOutcome{});
  for (NodeOutcome& o : outcomes) {
    std::int32_t flag = 0, criterion = 0;
    std::uint32_t criteria = 0;
    if (!r.u8(o.modelStatus) || !r.i32(flag) || !r.i32(criterion) || !r.text(o.message)) return false;
    if (flag < 0 || flag > kMaxErrorFlags || criterion < 0 || criterion > kMaxResearchCriteria) return false;
    if (!r.count(criteria, 4) || criteria > kMaxResearchCriteria + 1) return false;
    o.missingFlag = flag;
    o.missingCriterion = criterion;
    o.criteria.assign(criteria, 0.0f);
    for (float& c : o.criteria) r.f32(c);
  }
  return r.atEnd();
}

WireBytes encodeReady(const WireReady& ready) {
  Writer w;
  w.u8(ready.ready ? 1 : 0);
  w.i32(ready.threads);
  w.text(ready.message);
  return w.take();
}

// The thread range is tested for a ready rank alone; a failed rank's number passes as it is.
bool decodeReady(const WireBytes& bytes, WireReady& ready) {
  Reader r(bytes);
  std::uint8_t flag = 0;
  std::int32_t threads = 0;
  if (!r.u8(flag) || !r.i32(threads) || !r.text(ready.message) || !r.atEnd()) return false;
  if (flag > 1 || (flag == 1 && (threads < 1 || threads > 1024))) return false;
  ready.ready = flag == 1;
  ready.threads = threads;
  return true;
}

// An empty file gives the starting hash, so it differs from the 0 of a file that cannot be opened.
std::uint64_t fileDigest(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return 0;
  std::uint64_t hash = 0xcbf29ce484222325ull;
  for (std::istreambuf_iterator<char> it(in), end; it != end; ++it) {
    // Without the unsigned cast a byte above 127 could be sign-extended and change the upper bits
    // of the hash.
    hash = (hash ^ static_cast<std::uint8_t>(*it)) * 0x100000001b3ull;
  }
  return in.bad() ? 0 : hash;
}

}  // namespace velmo
