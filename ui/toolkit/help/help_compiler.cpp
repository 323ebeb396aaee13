// Build step: turns the help source into the help file the viewer reads.
// Usage: velmo_help_compiler SOURCE.txt OUTPUT.hlp

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "model/core/safe_file_write.h"
#include "ui/toolkit/help_source.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s SOURCE OUTPUT\n", argv[0]);
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "%s: cannot open\n", argv[1]);
    return 1;
  }
  const std::string source((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::string error;
  const auto help = velmo::parseHelpSource(source, error);
  if (!help) {
    std::fprintf(stderr, "%s:%s\n", argv[1], error.c_str());
    return 1;
  }
  const auto bytes = velmo::encodeHelpFile(*help);
  velmo::SafeFileWriter out(argv[2]);
  if (out.open()) out.write(bytes.data(), bytes.size());
  if (!out.commit()) {
    std::fprintf(stderr, "%s\n", out.error().c_str());
    return 1;
  }
  return 0;
}
