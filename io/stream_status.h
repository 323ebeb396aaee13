#pragma once
// The status codes of the compressed stream and the one rule its parts
// follow on failure: the first failure is kept and reported, later ones are
// dropped, and after a failure reads give zeros and writes do nothing.

#include <cstdint>

namespace velmo {

namespace stream_status {
inline constexpr std::int16_t kOk = 0;
inline constexpr std::int16_t kAccessError = -1;
inline constexpr std::int16_t kInitError = -2;
inline constexpr std::int16_t kReadError = -3;
inline constexpr std::int16_t kWriteError = -4;
inline constexpr std::int16_t kGetError = -5;
inline constexpr std::int16_t kPutError = -6;
}  // namespace stream_status

class StreamErrors {
 public:
  virtual ~StreamErrors() = default;
  virtual void StreamError(std::int16_t code, std::int16_t info) = 0;
  virtual bool StreamFailed() const = 0;
};

}  // namespace velmo
