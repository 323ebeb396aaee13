#pragma once
// Text handed to another window as if the user typed it: one key press per
// character, each with the key code a PC keyboard gives for it, queued
// after whatever the program already holds.

#include <string_view>

namespace velmo {

class TProgram;

// `text` is code page 866.
void postTypedText(TProgram& program, std::string_view text);
// The Enter key, as pressed after a typed line.
void postEnterKey(TProgram& program);

}  // namespace velmo
