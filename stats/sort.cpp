#include "stats/sort.h"

void sort(int n, Vec<float> a) {
  if (n < 2) return;
  int l = n / 2 + 1, ir = n;
  for (;;) {
    float rra;
    if (l > 1) {
      // still building the heap
      rra = a(--l);
    } else {
      // the top of the heap goes behind it
      rra = a(ir);
      a(ir) = a(1);
      if (--ir == 1) {
        a(1) = rra;
        return;
      }
    }
    // sift rra down from position l
    int i = l, j = l + l;
    while (j <= ir) {
      if (j < ir && a(j) < a(j + 1)) ++j;
      if (rra < a(j)) {
        a(i) = a(j);
        i = j;
        j += j;
      } else {
        j = ir + 1;
      }
    }
    a(i) = rra;
  }
}
