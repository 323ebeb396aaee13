#pragma once
// The toolkit's status-line definitions built from the status table in one
// language.

#include <vector>

#include "model/core/text_pair.h"
#include "ui/toolkit/status_line.h"

namespace velmo {

std::vector<TStatusDef> buildStatusLine(Language language);

}  // namespace velmo
