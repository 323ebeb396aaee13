#pragma once

namespace velmo {

// Program name and version as shown by --version and the title dialog.
const char* programName();
const char* programVersion();

}  // namespace velmo
