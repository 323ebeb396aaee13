/*
 * Supplies fixed strings; the build has to define VELMO_VERSION as text.
 */
#include "app/version.h"

namespace velmo {

const char* programName() { return "VELMO"; }
const char* programVersion() { return VELMO_VERSION; }

}  // namespace velmo
