#pragma once
// The messages the ranks of an MPI research exchange, as bytes: a batch of
// nodes to compute, their outcomes, and what a rank says after compiling
// its model. The reading side checks every length, since the bytes come
// from another process.

#include <cstdint>
#include <string>
#include <vector>

#include "research/node_run.h"
#include "research/research_state.h"

namespace velmo {

using WireBytes = std::vector<std::uint8_t>;

// A batch: the shown axes and the parameter values of every node.
struct WireBatch {
  int paramCount = 0;
  int axisX = 0;
  int axisY = 0;
  // paramCount values a node, node after node.
  std::vector<float> values;
  int nodeCount() const { return paramCount > 0 ? static_cast<int>(values.size()) / paramCount : 0; }
};

WireBytes encodeBatch(const ResearchRecord& record, const std::vector<ResearchState::PlannedNode>& plan,
                      std::size_t first, std::size_t count);
bool decodeBatch(const WireBytes& bytes, WireBatch& batch);
// The batch's nodes as a plan (their parameter values alone) and the
// rank's own record with the batch's shown axes.
std::vector<ResearchState::PlannedNode> batchNodes(const WireBatch& batch);
void applyBatchAxes(const WireBatch& batch, ResearchRecord& record);

WireBytes encodeOutcomes(const std::vector<NodeOutcome>& outcomes);
bool decodeOutcomes(const WireBytes& bytes, std::vector<NodeOutcome>& outcomes);

// A rank's answer after compiling: ready with its thread count, or the
// message of the failure ("FILE:LINE:COLUMN: message", UTF-8).
struct WireReady {
  bool ready = false;
  int threads = 0;
  std::string message;
};
WireBytes encodeReady(const WireReady& ready);
bool decodeReady(const WireBytes& bytes, WireReady& ready);

// The digest of a file's bytes (FNV-1a, 64 bits) that the ranks compare to
// make sure they all compute the same model; 0 when it cannot be read.
std::uint64_t fileDigest(const std::string& path);

}  // namespace velmo
