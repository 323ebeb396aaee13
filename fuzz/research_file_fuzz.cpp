// Any bytes as a research result file, either as the file itself or as the
// contents of its compressed unit: loading answers true or false with a
// message and never crashes, hangs or reads past the end.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "io/compressed_file_stream.h"
#include "research/research_state.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string path = "/tmp/velmo-fuzz-research-" + std::to_string(::getpid()) + ".RSH";
  if (data[0] & 1) {
    // The rest is what the unit holds: the reader's checks see it as written.
    auto s = velmo::CompressedFileStream::Open(path, velmo::CompressedFileStream::kCreate, 4096, 4352);
    if (!s) return 0;
    s->WriteI16(1);
    s->BeginUnit(velmo::CompressedFileStream::kWritingUnit);
    s->Write(data + 1, size - 1);
    s->EndUnit();
    s->Close();
  } else {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) return 0;
    std::fwrite(data + 1, 1, size - 1, f);
    std::fclose(f);
  }
  {
    velmo::ResearchState state(path);
    std::string error;
    const bool loaded = state.LoadResearch(path, error);
    if (!loaded && error.empty()) std::abort();
    if (loaded && state.StoredNodes < 0) std::abort();
  }
  std::remove(path.c_str());
  return 0;
}
