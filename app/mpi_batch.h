#pragma once
// velmo --batch --mpi: the ranks of an MPI job share one research. Rank 0
// runs the batch command as ever: it owns the research, hands the nodes
// out in batches and commits them in the odometer's order, so the result
// file is the one a run on one thread writes. Every other rank compiles
// the model once and computes the nodes it is given on its own threads.

#include <memory>
#include <string>

namespace velmo {

class NodeBatches;
class ResearchState;

class MpiJob {
 public:
  virtual ~MpiJob() = default;
  virtual int rank() const = 0;

  // The ranks other than 0: compile the model and compute what rank 0
  // sends until it ends the job. Nothing is printed; the exit code.
  virtual int serve(const std::string& modelFile, const std::string& tempDir, int jobs) = 0;

  // Rank 0, before its compile: whether every rank reads the same model
  // file; false after a message.
  virtual bool sameModelEverywhere(const std::string& modelFile) = 0;
  // Rank 0, once its research is made: the other ranks compile the model.
  // False after a message when one of them failed. `batches()` then hands
  // them the nodes (null when rank 0 is alone: it computes them itself).
  virtual bool startRanks() = 0;
  virtual NodeBatches* batches() = 0;
  // Rank 0 after the research: the exit code `code`, or 1 after a message
  // when the job lost a rank (the committed nodes are saved by then).
  virtual int endResearch(int code, const ResearchState& state) = 0;
};

// Starts MPI; null when this build has no MPI support.
std::unique_ptr<MpiJob> startMpiJob();

}  // namespace velmo
