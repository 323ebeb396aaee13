/*
 * Hands message text to the shared code page 866 converter.
 */
#include "model/model_messages.h"

#include "model/core/cp866.h"

namespace velmo {

std::string ru(std::string_view utf8) { return utf8ToCp866(utf8); }

}  // namespace velmo
