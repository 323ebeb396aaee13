#include "io/compression_dictionary.h"

#include <cstring>

namespace velmo {

// Every byte 0xFF makes every slot -1.
void ChildIndex::Clear() { std::memset(slots_.get(), 0xFF, kSlots * sizeof(std::int16_t)); }

}  // namespace velmo
