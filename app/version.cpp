#include "app/version.h"

namespace velmo {

const char* programName() { return "VELMO"; }
const char* programVersion() { return "0.1.0"; }

}  // namespace velmo
