#pragma once
// The line the program writes on the console at exit when memory that was
// free at the start is not free again.

#include <cstdint>
#include <string>

namespace velmo {

// Empty when nothing is missing; otherwise two empty lines and
// "Не освобождено памяти: N" (UTF-8, for the console) with a line end.
std::string memoryReport(std::int64_t startMemory, std::int64_t freeNow);

}  // namespace velmo
