#pragma once
// One compiled element statement. State slots and parameter slots form one
// numbered sequence of signals: signal n is state slot n for n < nState and
// parameter slot n - nState otherwise.

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

#include "model/core/real48.h"
#include "model/element_kinds.h"

namespace velmo {

struct ProtocolRecord;
struct ArrayCell;

// A reference to a signal of another element (also the signal entries of an
// output descriptor).
struct InputRef {
  Real48* value = nullptr;  // resolved address; null until references are resolved
  // ±(n + 1), n the signal number written after ':' (0 when none); negative
  // when the input enters negated. Wider than a byte so that every signal
  // number of the largest element (DELAY) can be named.
  int component = 0;
  std::string name;  // source element, 6 characters padded with blanks

  int signalNumber() const { return (component < 0 ? -component : component) - 1; }
  bool negated() const { return component < 0; }
};

struct ElementRecord {
  Kind kind = Kind::None;  // row of ElementKinds
  ElementRecord* next = nullptr;
  std::string name;  // as written, 6 characters padded ("$Set", "$Robot" for those statements)
  std::int16_t nState = 0;
  std::int16_t nParam = 0;
  std::int16_t nInput = 0;
  std::vector<Real48> signals;  // nState state slots, then nParam parameter slots
  std::vector<InputRef> inputs;  // nInput entries in the order written

  // Formula (=) and EQN keep their text; the parameter block keeps the
  // slots the text occupies (length div 6 + 1, resp. + 5 with the numbers).
  std::string text;

  // Protocol references of GET, SET and ROBOT (filled by the protocol
  // statements); the slots that would hold them stay 0.
  ProtocolRecord* protocol = nullptr;
  std::vector<ArrayCell*> cells;

  std::size_t chargedBytes = 0;  // taken from the model's memory budget
  // FOR elements from the start of the chain up to and including this one
  // (the loop level a name lookup reports for it).
  std::int16_t loopCount = 0;

  Real48* state() { return signals.data(); }
  const Real48* state() const { return signals.data(); }
  Real48* params() { return signals.data() + nState; }
  const Real48* params() const { return signals.data() + nState; }
  int signalCount() const { return nState + (nParam > 0 ? nParam : 0); }
  Real48& signal(int n) { return signals[static_cast<std::size_t>(n)]; }
};

// Bytes an element record occupies: header plus 6 bytes per slot and 12 per
// input reference.
std::size_t ElementRecordBytes(int nState, int nParam, int nInput);

std::ostream& operator<<(std::ostream& os, const InputRef& ref);
std::ostream& operator<<(std::ostream& os, const ElementRecord& element);

}  // namespace velmo
