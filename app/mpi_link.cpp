/*
 * Wraps the few MPI calls the job needs into sends and receives of whole byte vectors. Receivers
 * probe first to learn a message's length, then size the buffer and receive it. The signal flag is
 * the one piece of shared state: the handler sets it, and mpiPoll() gives up waiting when it sees
 * it.
 */
#include "app/mpi_link.h"

#include <time.h>

namespace velmo {

namespace {

// A signal handler can only set a flag.
volatile std::sig_atomic_t jobEnding = 0;

void noteEnding(int) { jobEnding = 1; }

int byteCount(const MPI_Status& status) {
  int count = 0;
  MPI_Get_count(&status, MPI_BYTE, &count);
  return count;
}

}  // namespace

bool mpiJobEnding() { return jobEnding != 0; }

MpiEndSignals::MpiEndSignals() {
  struct sigaction action{};
  action.sa_handler = noteEnding;
  sigemptyset(&action.sa_mask);
  // The previous handlers are kept so that the destructor can put them back.
  sigaction(SIGTERM, &action, &oldTerm_);
  sigaction(SIGINT, &action, &oldInt_);
}

MpiEndSignals::~MpiEndSignals() {
  sigaction(SIGTERM, &oldTerm_, nullptr);
  sigaction(SIGINT, &oldInt_, nullptr);
}

void mpiSend(int rank, int tag, const WireBytes& bytes) {
  MPI_Send(bytes.data(), static_cast<int>(bytes.size()), MPI_BYTE, rank, tag, MPI_COMM_WORLD);
}

// Takes the bytes over because MPI may read the buffer until the send completes; a caller's
// temporary would be gone too early.
PostedMessage::PostedMessage(int rank, int tag, WireBytes bytes) : bytes_(std::move(bytes)) {
  MPI_Isend(bytes_.data(), static_cast<int>(bytes_.size()), MPI_BYTE, rank, tag, MPI_COMM_WORLD, &request_);
}

// A message never received (the job ended) is let go.
PostedMessage::~PostedMessage() {
  if (request_ != MPI_REQUEST_NULL) MPI_Request_free(&request_);
}

void PostedMessage::complete() {
  // MPI_Wait resets the request to null, so a second call and the destructor then have nothing to
  // do.
  if (request_ != MPI_REQUEST_NULL) MPI_Wait(&request_, MPI_STATUS_IGNORE);
}

void mpiSendGo(int rank, bool goOn) { mpiSend(rank, kTagGo, WireBytes{std::uint8_t(goOn ? 1 : 0)}); }

bool mpiPoll(int rank, int tag, WireBytes& bytes) {
  // Short naps between looks: a node takes far longer than the wake-up.
  const timespec nap{0, 50'000};
  for (;;) {
    // Looked at before each probe, so once the job is ending even a message that has already
    // arrived is left unread.
    if (jobEnding) return false;
    int found = 0;
    MPI_Status status;
    MPI_Iprobe(rank, tag, MPI_COMM_WORLD, &found, &status);
    if (found) {
      bytes.assign(static_cast<std::size_t>(byteCount(status)), 0);
      MPI_Recv(bytes.data(), static_cast<int>(bytes.size()), MPI_BYTE, rank, tag, MPI_COMM_WORLD,
               MPI_STATUS_IGNORE);
      return true;
    }
    nanosleep(&nap, nullptr);
  }
}

int mpiReceiveFromCoordinator(WireBytes& bytes) {
  MPI_Status status;
  // Blocks until rank 0 sends something. The receive below then names the probed tag, so it takes
  // the very message whose length was measured.
  MPI_Probe(0, MPI_ANY_TAG, MPI_COMM_WORLD, &status);
  bytes.assign(static_cast<std::size_t>(byteCount(status)), 0);
  MPI_Recv(bytes.data(), static_cast<int>(bytes.size()), MPI_BYTE, 0, status.MPI_TAG, MPI_COMM_WORLD,
           MPI_STATUS_IGNORE);
  return status.MPI_TAG;
}

}  // namespace velmo
