// The build without MPI: --mpi is refused by the batch command.
#include "app/mpi_batch.h"

namespace velmo {

std::unique_ptr<MpiJob> startMpiJob() { return nullptr; }

}  // namespace velmo
