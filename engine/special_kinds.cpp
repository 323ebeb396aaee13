#include "engine/special_kinds.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>

namespace velmo {

namespace {

constexpr std::uint32_t kRandomRange = 32767;  // 0..32766
constexpr std::uint32_t kSignRange = 1024;     // below half negates

// The slots from `slot` to the end of the element that holds it, or 0 when
// no element of the chain holds it.
std::size_t slotsFrom(const Real48* slot, ElementRecord* chain) {
  for (ElementRecord* e = chain; e; e = e->next) {
    const Real48* begin = e->signals.data();
    const Real48* end = begin + e->signals.size();
    // std::less orders pointers into different elements too.
    const std::less<const Real48*> before;
    if (!before(slot, begin) && before(slot, end)) return std::size_t(end - slot);
  }
  return 0;
}

}  // namespace

void stepRandom(ElementRecord& e, const ElementStep& in, RandomSource& random) {
  const Real48* p = e.params();
  const long double x = e.nInput == 0 ? in.t : in.x;
  long double v = p[0];
  if (p[1] > 0 && p[2] > 0) {
    const long double r = random.next(kRandomRange);
    long double u = (r + 1) / 32768.0L;
    u = std::fabs(std::exp(p[2] * std::log(u)));
    if (random.next(kSignRange) < kSignRange / 2) u = -u;
    v = u * p[1] + p[0];
  }
  v = v + p[3] * std::sin(p[4] * x + p[5]);
  if (v < p[6]) {
    v = p[6];
  } else if (v > p[7]) {
    v = p[7];
  }
  e.state()[0] = v;
}

void stepCopyBlock(ElementRecord& e, const ElementStep& in, ElementRecord* chain) {
  if (in.in1 == 0 || e.nInput < 3) return;
  const Real48* source = e.inputs[1].value;
  Real48* destination = e.inputs[2].value;
  if (!source || !destination) return;
  // Never beyond the end of either element: the count is cut to what both
  // hold from the addressed slots on (a huge count is simply all of it).
  const long double wanted = e.params()[0];
  if (!(wanted >= 0.5L)) return;
  std::size_t count = wanted >= 1E9L ? std::size_t(1E9) : std::size_t(nint(wanted));
  count = std::min(count, slotsFrom(source, chain));
  count = std::min(count, slotsFrom(destination, chain));
  if (count == 0) return;
  std::memmove(static_cast<void*>(destination), source, count * sizeof(Real48));
}

}  // namespace velmo
