// Any byte sequence as a compressed unit must decode without faults; and the
// same bytes, compressed and decoded again, must come back unchanged.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "io/compressed_file_stream.h"

namespace {

using velmo::CompressedFileStream;

// Stops the fuzzer when the file cannot be created, so the decoding below does not run on a
// missing or stale file.
void writeFile(const std::string& path, const std::uint8_t* data, std::size_t size) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) std::abort();
  std::fwrite(data, 1, size, f);
  std::fclose(f);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  // The first two bytes choose the capacity and how much to ask for.
  const auto capacity = static_cast<std::int16_t>(1280 + (data[0] * 28));  // 1280 .. 8420
  // From 0 to 255 * 64 = 16320 bytes, chosen independently of the input's length, so the read may
  // ask for more than the unit holds.
  const std::size_t request = std::size_t{data[1]} * 64;
  data += 2;
  size -= 2;
  // The process id keeps fuzzers running side by side from overwriting each other's file.
  const std::string path = "/tmp/velmo-fuzz-unit-" + std::to_string(::getpid());

  writeFile(path, data, size);
  {
    auto s = CompressedFileStream::Open(path, CompressedFileStream::kOpenRead, 4096, capacity);
    s->BeginUnit(CompressedFileStream::kReadingUnit);
    std::vector<std::uint8_t> out(request);
    s->Read(out.data(), out.size());
    s->EndUnit();
    // Arbitrary bytes may end in a read error, but any other error status is a failure.
    if (s->StreamStatus() != 0 && s->StreamStatus() != CompressedFileStream::kReadError) std::abort();
  }

  {
    auto w = CompressedFileStream::Open(path, CompressedFileStream::kCreate, 4096, capacity);
    w->BeginUnit(CompressedFileStream::kWritingUnit);
    w->Write(data, size);
    w->EndUnit();
    w->Close();
    if (w->StreamStatus() != 0) std::abort();
  }
  {
    // Opened with the same capacity as the writer.
    auto r = CompressedFileStream::Open(path, CompressedFileStream::kOpenRead, 4096, capacity);
    r->BeginUnit(CompressedFileStream::kReadingUnit);
    std::vector<std::uint8_t> back(size);
    r->Read(back.data(), back.size());
    r->EndUnit();
    // An input of just two bytes leaves size 0, where the vectors' data may be null, so memcmp is
    // skipped.
    if (r->StreamStatus() != 0 || (size > 0 && std::memcmp(back.data(), data, size) != 0)) std::abort();
    // Decoding must also end exactly at the end of the file, with no compressed bytes left over.
    if (r->Position() != r->Size()) std::abort();
  }
  std::remove(path.c_str());
  return 0;
}
