// The convergence statistics of one signal-free iteration.
#include <algorithm>
#include <cmath>

#include "engine/pass.h"
#include "stats/robsum.h"

namespace {

float median_of(Vec<float> w, int count) {
  float median, upper, lower, spread, lo, hi;
  mfs(w, count, median, upper, lower, spread, lo, hi);
  return median;
}

}  // namespace

void sftest(Vec<float> d, Vec<float> work, Vec<int> depth, int n, float& uwmean, float& uwmedian,
            float& wtmean, float& wtmedian) {
  // unweighted, over the years with a depth
  int count = 0;
  float sum = 0.0f;
  int D = 0;
  for (int t = 1; t <= n; ++t) {
    D = std::max(D, depth(t));
    if (depth(t) <= 0) continue;
    work(++count) = d(t);
    sum += d(t);
  }
  uwmean = sum / count;
  uwmedian = median_of(work, count);
  // weighted by the square root of the relative depth
  const float rootD = std::sqrt(static_cast<float>(D));
  count = 0;
  sum = 0.0f;
  for (int t = 1; t <= n; ++t) {
    if (depth(t) <= 0) continue;
    float v = std::sqrt(static_cast<float>(depth(t))) / rootD * d(t);
    work(++count) = v;
    sum += v;
  }
  wtmean = sum / count;
  wtmedian = median_of(work, count);
}
