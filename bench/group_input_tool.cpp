// quarl_group_input PILES THREADS PRINT > file.inp
//
// Writes the input data file of the generated pile group of the whole-run benchmark
// (bench/group_input.h) to standard output, so that two builds of quarl can run the
// same file side by side (bench/side_by_side.sh).

#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/group_input.h"

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: quarl_group_input PILES THREADS PRINT\n");
    return 2;
  }
  const int piles = std::atoi(argv[1]);
  const int threads = std::atoi(argv[2]);
  const int print_option = std::atoi(argv[3]);
  if (piles < 1 || piles > 2500 || threads < 0 || print_option < 0 || print_option > 1) {
    std::fprintf(stderr, "quarl_group_input: piles 1..2500, threads >= 0, print 0 or 1\n");
    return 2;
  }
  const std::string text = quarl::bench::GroupInput(piles, threads, print_option);
  std::fwrite(text.data(), 1, text.size(), stdout);
  return 0;
}
