// Build step: turns the help sources into the help file the viewer reads.
// Usage: velmo_help_compiler SOURCE.txt [SOURCE.txt ...] OUTPUT.hlp
// The sources are read as one text, in order.

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "model/core/safe_file_write.h"
#include "ui/toolkit/help_source.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s SOURCE... OUTPUT\n", argv[0]);
    return 2;
  }
  std::string source;
  for (int i = 1; i + 1 < argc; ++i) {
    std::ifstream in(argv[i], std::ios::binary);
    if (!in) {
      std::fprintf(stderr, "%s: cannot open\n", argv[i]);
      return 1;
    }
    source.append((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!source.empty() && source.back() != '\n') source += '\n';
  }
  std::string error;
  const auto help = velmo::parseHelpSource(source, error);
  if (!help) {
    std::fprintf(stderr, "help sources:%s\n", error.c_str());
    return 1;
  }
  const auto bytes = velmo::encodeHelpFile(*help);
  velmo::SafeFileWriter out(argv[argc - 1]);
  if (out.open()) out.write(bytes.data(), bytes.size());
  if (!out.commit()) {
    std::fprintf(stderr, "%s\n", out.error().c_str());
    return 1;
  }
  return 0;
}
