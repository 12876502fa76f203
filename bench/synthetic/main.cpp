// synthetic_rwl FILE SEED SERIES MINRINGS MAXRINGS YEARS [FIRSTYEAR]: writes
// one synthetic decadal ring-width file (see synthetic.h).
#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/synthetic/synthetic.h"

int main(int argc, char** argv) {
  if (argc != 7 && argc != 8) {
    std::fputs("usage: synthetic_rwl FILE SEED SERIES MINRINGS MAXRINGS YEARS [FIRSTYEAR]\n", stderr);
    return 2;
  }
  SyntheticSet set;
  set.seed = std::strtoull(argv[2], nullptr, 10);
  set.series = std::atoi(argv[3]);
  set.minrings = std::atoi(argv[4]);
  set.maxrings = std::atoi(argv[5]);
  set.years = std::atoi(argv[6]);
  if (argc == 8) set.firstyear = std::atoi(argv[7]);
  if (set.series < 1 || set.minrings < 1 || set.maxrings < set.minrings || set.years < 1) {
    std::fputs("synthetic_rwl: counts must be positive and MINRINGS <= MAXRINGS\n", stderr);
    return 2;
  }
  return write_synthetic(argv[1], set) ? 0 : 1;
}
