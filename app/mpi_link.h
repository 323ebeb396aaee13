#pragma once
// The messages between rank 0 and the other ranks of an MPI job, over
// MPI_COMM_WORLD. Rank 0 never blocks in MPI: it polls, so that when the
// job ends under it (mpirun ends every rank once one is lost) it still
// saves what it has committed.

#include <mpi.h>

#include <csignal>
#include <cstdint>

#include "app/mpi_wire.h"

namespace velmo {

enum MpiTag : int {
  kTagDigest = 1,    // a rank's model digest
  kTagGo = 2,        // one byte from rank 0: 1 go on, 0 end
  kTagReady = 3,     // a rank's answer after compiling
  kTagBatch = 4,     // nodes to compute
  kTagOutcomes = 5,  // their outcomes
};

// Set by SIGTERM or SIGINT while rank 0 waits: the job is ending.
bool mpiJobEnding();
// Rank 0 catches the signals that end the job while its research runs.
class MpiEndSignals {
 public:
  MpiEndSignals();
  ~MpiEndSignals();
  MpiEndSignals(const MpiEndSignals&) = delete;
  MpiEndSignals& operator=(const MpiEndSignals&) = delete;

 private:
  struct sigaction oldTerm_{};
  struct sigaction oldInt_{};
};

void mpiSend(int rank, int tag, const WireBytes& bytes);
// A message sent without waiting for the receiver; it is done once the
// receiver answered (complete() then returns at once).
class PostedMessage {
 public:
  PostedMessage(int rank, int tag, WireBytes bytes);
  ~PostedMessage();
  PostedMessage(const PostedMessage&) = delete;
  PostedMessage& operator=(const PostedMessage&) = delete;
  void complete();

 private:
  WireBytes bytes_;
  MPI_Request request_ = MPI_REQUEST_NULL;
};
void mpiSendGo(int rank, bool goOn);
// Rank 0: waits for the next message with `tag` from `rank`; false when
// the job is ending.
bool mpiPoll(int rank, int tag, WireBytes& bytes);
// The other ranks: waits for the next message from rank 0 and gives its tag.
int mpiReceiveFromCoordinator(WireBytes& bytes);

}  // namespace velmo
