// The readers of the messages between MPI ranks on arbitrary bytes.
#include <cstddef>
#include <cstdint>

#include "app/mpi_wire.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const velmo::WireBytes bytes(data, data + size);
  velmo::WireBatch batch;
  if (velmo::decodeBatch(bytes, batch)) (void)velmo::batchNodes(batch);
  std::vector<velmo::NodeOutcome> outcomes;
  (void)velmo::decodeOutcomes(bytes, outcomes);
  velmo::WireReady ready;
  (void)velmo::decodeReady(bytes, ready);
  return 0;
}
