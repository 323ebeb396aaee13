/*
 * Lets the ranks of an MPI job compute one research together. Each rank other than 0 sends its
 * model digest, waits for a go, compiles, reports ready, waits for a second go and then answers
 * batches of nodes until told to end. Rank 0 runs the opposite side through sameModelEverywhere(),
 * startRanks() and batches(), in that order. Both sides must keep to the same sequence of
 * messages, since each waits for what the other sends next.
 */
#include "app/mpi_batch.h"

#include <mpi.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <thread>
#include <vector>

#include "app/mpi_link.h"
#include "app/mpi_node_batches.h"
#include "app/mpi_wire.h"
#include "app/terminal_text.h"
#include "engine/model_runner.h"
#include "engine/protocol_elements.h"
#include "engine/random_source.h"
#include "model/core/memory_budget.h"
#include "research/node_worker.h"
#include "research/research_host.h"

namespace velmo {

namespace {

// As in a batch run: the compile passes may build a large model, and each
// thread's model may grow as large.
constexpr std::int64_t kCompileMemory = std::int64_t{1} << 30;
// Granted to each worker separately: with 8 threads the budgets of a rank add up to 2 GiB.
constexpr std::int64_t kWorkerMemory = std::int64_t{1} << 28;

// Lowest byte first whatever the machine's own order, so ranks on different hardware agree: 0x0102
// becomes 02 01 followed by six zeros.
WireBytes digestBytes(std::uint64_t digest) {
  WireBytes bytes(8);
  for (int i = 0; i < 8; ++i) bytes[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(digest >> (8 * i));
  return bytes;
}

// A message of the wrong length gives 0, which sameModelEverywhere() reports as a model the rank
// cannot read.
std::uint64_t digestOf(const WireBytes& bytes) {
  std::uint64_t digest = 0;
  for (std::size_t i = 0; i < bytes.size() && i < 8; ++i) digest |= std::uint64_t{bytes[i]} << (8 * i);
  return bytes.size() == 8 ? digest : 0;
}

// A directory of the rank's own for what its compile writes (the
// listing), so that ranks on one machine never write the same file.
class PrivateDirectory {
 public:
  PrivateDirectory() {
    std::error_code error;
    std::string pattern = (std::filesystem::temp_directory_path(error) / "velmo-rank-XXXXXX").string();
    // mkdtemp writes the final name into the pattern itself. On failure path_ stays empty, which
    // RankModels::prepare() checks.
    if (!error && ::mkdtemp(pattern.data())) path_ = pattern;
  }
  ~PrivateDirectory() {
    std::error_code error;
    // The error_code form is used so that a failed removal does not throw from the destructor.
    if (!path_.empty()) std::filesystem::remove_all(path_, error);
  }
  PrivateDirectory(const PrivateDirectory&) = delete;
  PrivateDirectory& operator=(const PrivateDirectory&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// A rank other than 0: its research (for the names the nodes are read
// by) and one compiled model a thread.
class RankModels {
 public:
  // Compiles the model once with a local runner just to obtain the research, then once more in
  // each worker, so that no two threads share a model. Any failure leaves its text in `message`,
  // which serve() sends to rank 0 instead of printing it.
  bool prepare(const std::string& modelFile, int jobs, std::string& message) {
    if (directory_.path().empty()) {
      message = "velmo: no directory for the compile's files";
      return false;
    }
    ResearchHost host(nullptr, directory_.path());
    ModelRunner runner(budget_, host);
    RandomSource random;
    ProtocolElementRunner protocols;
    RunServices services;
    services.random = &random;
    services.protocols = &protocols;
    RunReport report;
    if (!runner.prepare(modelFile, directory_.path(), services, report)) {
      message = modelFile + ":" + std::to_string(report.errorLine + 1) + ":" +
                std::to_string(std::max(report.errorColumn, 1)) + ": " + terminalText(report.message);
      return false;
    }
    // Moved out because the host ends with this function, while the workers and record() need the
    // research afterwards.
    research_ = host.takeResearch();
    ReleaseModelRoot(runner.context());
    if (!research_) {
      message = modelFile + ": no research in this rank's model";
      return false;
    }
    for (int w = 0; w < jobs; ++w) {
      auto worker = std::make_unique<NodeWorker>(kWorkerMemory);
      std::string text;
      if (!worker->prepare(modelFile, directory_.path(), *research_, text)) {
        const ModelContext& c = worker->model();
        message = modelFile + ":" + std::to_string(c.ErrorLine + 1) + ":" +
                  std::to_string(std::max<int>(c.ErrorColumn, 1)) + ": " + terminalText(text);
        return false;
      }
      // The raw pointer stays valid when workers_ grows, as only the owning pointers move.
      runners_.push_back(worker.get());
      workers_.push_back(std::move(worker));
    }
    return true;
  }
  const ResearchRecord& record() const { return research_->record(); }
  const std::vector<NodeRunner*>& runners() const { return runners_; }

 private:
  // Declared first and so destroyed last: the directory is removed after the workers that were
  // prepared with it.
  PrivateDirectory directory_;
  MemoryBudget budget_{kCompileMemory};
  std::unique_ptr<ResearchState> research_;
  std::vector<std::unique_ptr<NodeWorker>> workers_;
  std::vector<NodeRunner*> runners_;
};

class OpenMpiJob : public MpiJob {
 public:
  OpenMpiJob() {
    int provided = 0;
    // Only the main thread of a rank speaks MPI; its node threads do not.
    MPI_Init_thread(nullptr, nullptr, MPI_THREAD_FUNNELED, &provided);
    MPI_Comm_rank(MPI_COMM_WORLD, &rank_);
    MPI_Comm_size(MPI_COMM_WORLD, &size_);
  }
  // On rank 0 this also ends a normal job: the other ranks still wait for a message, and the end
  // message from here lets them leave serve() and finalize as well.
  ~OpenMpiJob() override {
    // A lost job is not finalized: its lost rank would never answer.
    if (lost()) return;
    if (rank_ == 0 && !ended_) endRanks();
    MPI_Finalize();
  }
  OpenMpiJob(const OpenMpiJob&) = delete;
  OpenMpiJob& operator=(const OpenMpiJob&) = delete;

  int rank() const override { return rank_; }

  // The exit code is 0 when rank 0 ends the job in an orderly way, and 1 when this rank's compile
  // failed or a message was broken.
  int serve(const std::string& modelFile, const std::string& /*tempDir*/, int jobs) override {
    mpiSend(0, kTagDigest, digestBytes(fileDigest(modelFile)));
    if (!awaitGo()) return 0;
    // hardware_concurrency() may return 0 when the count is unknown, hence the floor of 1.
    const int threads = jobs > 0 ? jobs : std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
    RankModels models;
    WireReady ready;
    ready.ready = models.prepare(modelFile, threads, ready.message);
    ready.threads = threads;
    mpiSend(0, kTagReady, encodeReady(ready));
    // A rank that failed to compile waits here too; rank 0 has its message by then and answers
    // with the end.
    if (!awaitGo()) return ready.ready ? 0 : 1;
    ThreadedNodeBatches batches(models.runners());
    for (;;) {
      WireBytes bytes;
      const int tag = mpiReceiveFromCoordinator(bytes);
      // At this point a go message means the end whatever its byte says, since batches need no go
      // of their own.
      if (tag == kTagGo) return 0;
      WireBatch batch;
      // The parameter count is compared only after a successful decode. A difference would mean
      // that the axes do not fit this rank's research.
      if (tag != kTagBatch || !decodeBatch(bytes, batch) || batch.paramCount != models.record().ParamCount) {
        std::fprintf(stderr, "velmo: rank %d: a broken message from rank 0\n", rank_);
        return 1;
      }
      // A fresh copy for each batch, so the axes of one batch do not carry over into the next.
      ResearchRecord record = models.record();
      applyBatchAxes(batch, record);
      batches.start(record, batchNodes(batch));
      mpiSend(0, kTagOutcomes, encodeOutcomes(batches.finish()));
    }
  }

  bool sameModelEverywhere(const std::string& modelFile) override {
    const std::uint64_t own = fileDigest(modelFile);
    bool same = true;
    // Goes on after a mismatch, so that every differing rank is named in one run. With a single
    // rank the loop does nothing and the answer is true.
    for (int r = 1; r < size_; ++r) {
      WireBytes bytes;
      if (!mpiPoll(r, kTagDigest, bytes)) return endLost();
      const std::uint64_t digest = digestOf(bytes);
      if (digest == 0) {
        std::fprintf(stderr, "velmo: rank %d cannot read %s\n", r, modelFile.c_str());
        same = false;
      } else if (digest != own) {
        std::fprintf(stderr, "velmo: rank %d reads another %s than rank 0 (the model files differ)\n", r,
                     modelFile.c_str());
        same = false;
      }
    }
    if (!same) endRanks();
    return same;
  }

  bool startRanks() override {
    // batches_ stays null here, which tells the caller to compute the nodes itself.
    if (size_ == 1) return true;
    signals_ = std::make_unique<MpiEndSignals>();
    // The first go releases all ranks before any answer is awaited, so they compile at the same
    // time.
    for (int r = 1; r < size_; ++r) mpiSendGo(r, true);
    std::vector<int> threads(static_cast<std::size_t>(size_), 0);
    bool ready = true;
    for (int r = 1; r < size_; ++r) {
      WireBytes bytes;
      WireReady answer;
      if (!mpiPoll(r, kTagReady, bytes)) return endLost();
      if (!decodeReady(bytes, answer)) {
        std::fprintf(stderr, "velmo: rank %d sent a broken message\n", r);
        ready = false;
      } else if (!answer.ready) {
        std::fprintf(stderr, "velmo: rank %d: %s\n", r, answer.message.c_str());
        ready = false;
      }
      // Entry 0 stays 0, as rank 0 hands out nodes and gets none from MpiNodeBatches.
      threads[static_cast<std::size_t>(r)] = answer.threads;
    }
    if (!ready) {
      endRanks();
      return false;
    }
    // The second go is sent only when all ranks have compiled, so no rank starts waiting for
    // batches while another has failed.
    for (int r = 1; r < size_; ++r) mpiSendGo(r, true);
    batches_ = std::make_unique<MpiNodeBatches>(std::move(threads));
    return true;
  }

  NodeBatches* batches() override { return batches_.get(); }

  int endResearch(int code, const ResearchState& /*state*/) override {
    if (!lost()) return code;
    std::fprintf(stderr, "velmo: run again to continue the research\n");
    return 1;
  }

 private:
  bool awaitGo() {
    WireBytes bytes;
    return mpiReceiveFromCoordinator(bytes) == kTagGo && bytes.size() == 1 && bytes[0] == 1;
  }
  void endRanks() {
    for (int r = 1; r < size_; ++r) mpiSendGo(r, false);
    // Keeps the destructor from sending the end a second time to ranks that may have left.
    ended_ = true;
  }
  // The job ended under rank 0 before the research began.
  bool endLost() {
    std::fprintf(stderr, "velmo: the job was ended (a rank was lost or the job was stopped)\n");
    lostEarly_ = true;
    return false;
  }
  // A loss is noted in two places: here before the research begins, and in the batches once nodes
  // are being handed out.
  bool lost() const { return lostEarly_ || (batches_ && !batches_->lostReason().empty()); }

  int rank_ = 0;
  int size_ = 1;
  bool ended_ = false;
  bool lostEarly_ = false;
  std::unique_ptr<MpiEndSignals> signals_;
  std::unique_ptr<MpiNodeBatches> batches_;
};

}  // namespace

// MPI can be initialized only once in a process, so this may be called only once.
std::unique_ptr<MpiJob> startMpiJob() { return std::make_unique<OpenMpiJob>(); }

}  // namespace velmo
