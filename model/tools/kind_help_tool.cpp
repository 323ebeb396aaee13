// Build step: the help source of the element kinds, from the kind table and
// the descriptions. Usage: velmo_kind_help DESCRIPTIONS.txt OUTPUT.txt

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "model/core/safe_file_write.h"
#include "model/kind_help.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s DESCRIPTIONS OUTPUT\n", argv[0]);
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "%s: cannot open\n", argv[1]);
    return 1;
  }
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::string error;
  const auto source = velmo::KindHelpSource(text, error);
  if (!source) {
    std::fprintf(stderr, "%s:%s\n", argv[1], error.c_str());
    return 1;
  }
  velmo::SafeFileWriter out(argv[2]);
  if (out.open()) out.write(source->data(), source->size());
  if (!out.commit()) {
    std::fprintf(stderr, "%s\n", out.error().c_str());
    return 1;
  }
  return 0;
}
