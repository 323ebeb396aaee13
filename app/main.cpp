#include <cstdio>
#include <cstring>

#include "app/version.h"

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--version") == 0) {
      std::printf("%s %s\n", velmo::programName(), velmo::programVersion());
      return 0;
    }
    if (std::strcmp(argv[i], "--help") == 0) {
      std::printf("usage: velmo [--version] [--help]\n");
      return 0;
    }
  }
  std::fprintf(stderr, "velmo: the interactive program is not built yet; try --version\n");
  return 2;
}
