#pragma once
// Texts of the configuration commands, code page 866, centred where the
// message box centres them. The format and not-found texts are Russian in
// both languages.

#include <string>

#include "model/core/text_pair.h"

namespace velmo {

// Names the file that was read (its path), or VELMO.CFG when it is not known.
std::string configInvalidAtStartMessage(const std::string& path);
std::string configInvalidMessage();
std::string configNotFoundMessage();
TextPair configWriteFailedMessage();

}  // namespace velmo
