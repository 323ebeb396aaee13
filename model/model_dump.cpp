// Text forms of compiled records, for tests and diagnostics.

#include <iomanip>
#include <ostream>
#include <sstream>

#include "model/element_record.h"
#include "model/model_root.h"
#include "model/output_descriptor.h"

namespace velmo {

namespace {

// Only the padding at the end is cut; a name of blanks alone becomes an empty string.
std::string trimmed(const std::string& name) {
  const auto end = name.find_last_not_of(' ');
  return end == std::string::npos ? std::string() : name.substr(0, end + 1);
}

// Formats in a stream of its own so that the precision set here does not stay on the caller's
// stream. With 12 significant digits one third prints as 0.333333333333.
void printValue(std::ostream& os, Real48 value) {
  std::ostringstream text;
  text << std::setprecision(12) << value.value();
  os << text.str();
}

void printSlots(std::ostream& os, const Real48* slots, int count) {
  os << '[';
  for (int i = 0; i < count; ++i) {
    if (i > 0) os << ' ';
    printValue(os, slots[i]);
  }
  os << ']';
}

}  // namespace

std::ostream& operator<<(std::ostream& os, const InputRef& ref) {
  // A negative component shows as a leading minus, and signal 0 is left implicit: signal 2 of X
  // with a negative component prints as "-X:2".
  if (ref.component < 0) os << '-';
  os << trimmed(ref.name);
  if (ref.signalNumber() != 0) os << ':' << ref.signalNumber();
  return os;
}

std::ostream& operator<<(std::ostream& os, const ElementRecord& element) {
  os << trimmed(element.name) << " kind " << KindCode(element.kind) << " state";
  printSlots(os, element.state(), element.nState);
  // A formula takes this branch even when its text is empty. Here nParam is printed as a number of
  // slots, not as a list of values.
  if (!element.text.empty() || element.kind == Kind::Formula) {
    os << " text \"" << element.text << "\" slots " << element.nParam;
    // Exactly four values are read whatever nParam says, so an element of this kind must have at
    // least four parameter slots.
    if (element.kind == Kind::Eqn) {
      os << " params";
      printSlots(os, element.params(), 4);
    }
  } else {
    os << " params";
    // A negative nParam prints as an empty list.
    printSlots(os, element.params(), element.nParam > 0 ? element.nParam : 0);
  }
  if (element.nInput > 0) {
    os << " inputs(";
    for (std::size_t i = 0; i < element.inputs.size(); ++i) {
      if (i > 0) os << ' ';
      os << element.inputs[i];
    }
    os << ')';
  }
  return os;
}

std::ostream& operator<<(std::ostream& os, const OutputDescriptor& output) {
  os << "OUTPUT level " << output.level << " signals " << output.nSignals << " curves "
     << output.nCurves << " (";
  for (int i = 0; i < output.nSignals; ++i) {
    if (i > 0) os << ' ';
    os << output.signals[static_cast<std::size_t>(i)];
    // A scale of 0 prints nothing, while a scale of 2 adds "*2" after the signal.
    if (output.scale[static_cast<std::size_t>(i)] != 0.0L) {
      os << '*';
      printValue(os, output.scale[static_cast<std::size_t>(i)]);
    }
  }
  return os << ')';
}

// One line per element in chain order; a root without elements gives an empty string.
std::string dump(const ModelRoot& root) {
  std::ostringstream os;
  for (const ElementRecord* element = root.elements; element != nullptr; element = element->next) {
    os << *element << '\n';
  }
  return os.str();
}

}  // namespace velmo
