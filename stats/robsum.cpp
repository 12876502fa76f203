#include "stats/robsum.h"

#include <algorithm>
#include <cmath>
#include <immintrin.h>
#include <string>

#include "platform/console.h"
#include "platform/fields.h"
#include "platform/files.h"
#include "platform/parallel.h"

namespace {

constexpr float MISSING_CELL = -999.0f;

// Working vectors of robsum, xmad, qcksrt and the biweight passes, kept
// between calls. robsum collects the values of YEARBLOCK years in one sweep
// over the series, so that each column is read in runs of consecutive
// years; its blocks of years run on the worker threads, so each thread has
// its own working vectors.
constexpr int YEARBLOCK = 64;
constexpr int NSTACK = 6000;
struct Scratch {
  float yearvals[YEARBLOCK][ROBSUM_MAXNUM];  // robsum: the present values of each year
  float yeardevs[ROBSUM_MAXNUM];             // robsum: biwgt's absolute deviations
  float yearwgts[ROBSUM_MAXNUM];             // robsum: biwgt's weights
  float sortedwgts[ROBSUM_MAXNUM];           // robsum: the weights in ascending order
  float absdevs[ROBSUM_MAXNUM];              // xmad
  int sortstack[NSTACK];                     // qcksrt: the pending subranges, two entries each
  double term1[ROBSUM_MAXNUM], term2[ROBSUM_MAXNUM], term3[ROBSUM_MAXNUM], term4[ROBSUM_MAXNUM];  // biweight_pass
};
Scratch& sc() { return per_thread<Scratch>(); }

Vec<float> view(float* p, int n) { return Vec<float>{p, n}; }

// Median of an ascending vector: the mean of the elements at (n+1)/2 and
// n - (n+1)/2 + 1, which are the same element for odd n.
float sorted_median(Vec<float> x, int n) {
  const int m = (n + 1) / 2;
  return (x(m) + x(n - m + 1)) / 2.0f;
}

// Straight insertion of x(l+1..r) into the sorted run before it.
void insertion(Vec<float> x, int l, int r) {
  for (int j = l + 1; j <= r; ++j) {
    const float a = x(j);
    int i = j - 1;
    while (i >= l && x(i) > a) {
      x(i + 1) = x(i);
      --i;
    }
    x(i + 1) = a;
  }
}

// Partitions x(l..r) around the value at iq; returns the pivot's final
// position, with everything before it <= the pivot and after it >= it.
int partition(Vec<float> x, int l, int r, int iq) {
  const float a = x(iq);
  x(iq) = x(l);  // the hole starts at l
  int i = l, j = r;
  for (;;) {
    while (j > i && a < x(j)) --j;
    if (j <= i) {
      x(i) = a;
      return i;
    }
    x(i) = x(j);  // the hole moves to j
    ++i;
    while (i < j && a > x(i)) ++i;
    if (j <= i) {
      x(j) = a;
      return j;
    }
    x(j) = x(i);  // the hole moves back to i
    --j;
  }
}

// Whether the processor runs the AVX2 forms of the kernels below.
bool has_avx2() {
  static const bool avx2 = __builtin_cpu_supports("avx2");
  return avx2;
}

// Sorted absolute deviations of an ascending x(1..n) from its median M: the
// deviations fall towards the median and rise after it, so merging the two
// runs gives the same ascending vector a sort would (float subtraction from a
// fixed M is monotone).
void sorted_deviations(Vec<float> x, int n, float M, Vec<float> dev) {
  int lo = 1;
  while (lo <= n && x(lo) <= M) ++lo;
  int left = lo - 1, right = lo;  // left walks down, right walks up
  for (int k = 1; k <= n; ++k) {
    // both ends read within 1..n and the side taken by index arithmetic,
    // not a branch: which side is next follows the data, so no prediction
    // would hold
    const float xl = x(std::max(left, 1)), xr = x(std::min(right, n));
    const int take_left = int(right > n) | (int(left >= 1) & int(M - xl <= xr - M));
    dev(k) = std::fabs(x(right + (left - right) * take_left) - M);
    left -= take_left;
    right += 1 - take_left;
  }
}

// The terms of one biweight pass, one entry per value. A value beyond the
// scale's reach gets exact zeros: added to a sum that starts at +0 they
// change nothing, so summing every entry in order gives exactly the sums over
// the values within reach, while the terms themselves (the divisions above
// all) can be worked out four at a time.

// The terms of x[from..n), one value at a time.
template <bool LAST>
void biweight_terms_plain(const float* x, int from, int n, double T, double cmad) {
  Scratch& ws = sc();
  for (int j = from; j < n; ++j) {
    const double d = x[j] - T;
    const double u = d / cmad;
    double wj = 0.0, t1 = 0.0, t2 = 0.0, t3 = 0.0;
    if (std::fabs(u) < 1.0) {
      const double w1 = 1.0 - u * u;
      wj = w1 * w1;
      t1 = d * d * wj * wj;
      t2 = (1.0 - 5.0 * u * u) * w1;
      t3 = d * wj;
    }
    ws.term3[j] = t3;
    ws.term4[j] = wj;
    if constexpr (LAST) {
      ws.term1[j] = t1;
      ws.term2[j] = t2;
    }
  }
}

// The same terms, four values a step: the same operations in the same
// order, a lane beyond reach masked to +0.
template <bool LAST>
__attribute__((target("avx2"))) void biweight_terms_avx2(const float* x, int from, int n, double T, double cmad) {
  Scratch& ws = sc();
  const __m256d vT = _mm256_set1_pd(T), vc = _mm256_set1_pd(cmad), one = _mm256_set1_pd(1.0),
                five = _mm256_set1_pd(5.0), magnitude = _mm256_castsi256_pd(_mm256_set1_epi64x(0x7fffffffffffffffLL));
  int j = from;
  for (; j + 4 <= n; j += 4) {
    const __m256d d = _mm256_sub_pd(_mm256_cvtps_pd(_mm_loadu_ps(x + j)), vT);
    const __m256d u = _mm256_div_pd(d, vc);
    const __m256d within = _mm256_cmp_pd(_mm256_and_pd(u, magnitude), one, _CMP_LT_OQ);
    const __m256d w1 = _mm256_sub_pd(one, _mm256_mul_pd(u, u));
    const __m256d wj = _mm256_mul_pd(w1, w1);
    _mm256_storeu_pd(ws.term3 + j, _mm256_and_pd(within, _mm256_mul_pd(d, wj)));
    _mm256_storeu_pd(ws.term4 + j, _mm256_and_pd(within, wj));
    if constexpr (LAST) {
      const __m256d t1 = _mm256_mul_pd(_mm256_mul_pd(_mm256_mul_pd(d, d), wj), wj);
      const __m256d t2 = _mm256_mul_pd(_mm256_sub_pd(one, _mm256_mul_pd(_mm256_mul_pd(five, u), u)), w1);
      _mm256_storeu_pd(ws.term1 + j, _mm256_and_pd(within, t1));
      _mm256_storeu_pd(ws.term2 + j, _mm256_and_pd(within, t2));
    }
  }
  biweight_terms_plain<LAST>(x, j, n, T, cmad);
}

// One pass of Tukey's biweight from location T with the scale cmad: the
// new location; the last pass also gives the scale estimate and the weight
// of each value (the earlier passes' scale is not used, so they leave its
// sums out).
struct BiweightPass {
  double T, s;
};
template <bool LAST>
BiweightPass biweight_pass(Vec<float> x, int n, double T, double cmad, float* weights) {
  Scratch& ws = sc();
  (has_avx2() ? biweight_terms_avx2<LAST> : biweight_terms_plain<LAST>)(&x(1), 0, n, T, cmad);
  double S1 = 0.0, S2 = 0.0, S3 = 0.0, S4 = 0.0;
  for (int j = 0; j < n; ++j) {
    if constexpr (LAST) {
      S1 += ws.term1[j];
      S2 += ws.term2[j];
      weights[j] = static_cast<float>(ws.term4[j]);
    }
    S3 += ws.term3[j];
    S4 += ws.term4[j];
  }
  if constexpr (LAST)
    return {T + S3 / S4, (n / std::sqrt(n - 1.0)) * std::sqrt(S1) / std::fabs(S2)};
  else
    return {T + S3 / S4, 0.0};
}

// The order statistic of level k of an ascending x(1..n) with its summary.
float order_statistic(Vec<float> x, int n, int k, float median, float uhinge, float lhinge, float xmin,
                      float xmax) {
  switch (k) {
    case 1: return xmin;
    case 25: return lhinge;
    case 50: return median;
    case 75: return uhinge;
    case 100: return xmax;
    default: break;
  }
  const float p = static_cast<float>(k) * static_cast<float>(n) / 100.0f;
  auto clamp = [n](int i) { return i < 1 ? 1 : (i > n ? n : i); };
  const int i1 = clamp(static_cast<int>(p)), i2 = clamp(static_cast<int>(p + 0.5f));
  return (x(i1) + x(i2)) / 2.0f;
}

// Tukey's five numbers of an ascending x(1..n).
void five_of_sorted(Vec<float> x, int n, float& median, float& uhinge, float& lhinge, float& hspread,
                    float& xmin, float& xmax) {
  const int h = n / 2, m = (n + 1) / 2, q = m / 2;
  xmin = x(1);
  xmax = x(n);
  median = (x(n - h) + x(h + 1)) / 2.0f;
  lhinge = (x(m - q) + x(q + 1)) / 2.0f;
  uhinge = (x(n - q) + x(n - m + q + 1)) / 2.0f;
  hspread = uhinge - lhinge;
}

// w(1..n) in ascending order into out. The biweight weights of sorted values
// rise towards the location and fall after it: two sorted runs, merged in
// one pass; any other order is sorted.
void sort_weights(Vec<float> w, int n, Vec<float> out) {
  int k = 1;
  while (k < n && w(k + 1) >= w(k)) ++k;
  int j = k;
  while (j < n && w(j + 1) <= w(j)) ++j;
  if (k == n || j < n) {
    // one rising run (equal weights, as outside the biweight) is in order
    // already; anything but two runs is sorted
    for (int i = 1; i <= n; ++i) out(i) = w(i);
    if (j < n) qcksrt(n, out);
    return;
  }
  // the rising run from the front, the falling one from the back; up and
  // down stay within 1..n, and the run taken is chosen by index arithmetic,
  // not a branch
  int up = 1, down = n;
  for (int i = 1; i <= n; ++i) {
    const int take_up = int(down <= k) | (int(up <= k) & int(w(up) <= w(down)));
    out(i) = w(down + (up - down) * take_up);
    up += take_up;
    down -= 1 - take_up;
  }
}

// One year of robsum: biwgt on its n values and the summary of the weights.
void robsum_year(Vec<float> vals, int n, int option, int i, Mat<float> biwtable, Vec<float> mean,
                 Vec<float> spread, Vec<float> efficiency) {
  Scratch& ws = sc();
  Vec<float> devs = view(ws.yeardevs, n), wgts = view(ws.yearwgts, n), sorted = view(ws.sortedwgts, n);
  float sterr = 0.0f;
  biwgt(vals, devs, n, option, mean(i), spread(i), sterr, wgts, efficiency(i));
  if (n >= 6) {
    float med, uh, lh, hs, mn, mx;
    sort_weights(wgts, n, sorted);
    five_of_sorted(sorted, n, med, uh, lh, hs, mn, mx);
    biwtable(i, 1) = mn;
    biwtable(i, 2) = lh;
    biwtable(i, 3) = med;
    biwtable(i, 4) = uh;
  } else {
    for (int c = 1; c <= 4; ++c) biwtable(i, c) = 1.0f;
  }
}

void fill(Vec<float> v, int n, float value) {
  for (int j = 1; j <= n; ++j) v(j) = value;
}

[[noreturn]] void too_many_series(int ns) {
  say_empty();
  say(" Error in Sbr ROBSUM: Max number of series exceeded");
  say(" Maximum allowed:" + fmt_i(ROBSUM_MAXNUM, 6) + "     Number sent:" + fmt_i(ns, 6));
  say(" *** Enlarge parameter MAXNUM in Sbr ROBSUM and try again! ***");
  end_run(1);
}

// The rough steps robsum spends on one value of a year: its share of the
// sorts and of the biweight's passes.
constexpr double STEPS_PER_VALUE = 40.0;

}  // namespace

void robsum(Mat<float> x, Mat<int> yeartable, Mat<float> biwtable, int nyears, int ns, Vec<float> mean,
            Vec<float> spread, Vec<float> efficiency, Vec<int> ssize, int option) {
  if (ns > ROBSUM_MAXNUM) too_many_series(ns);
  // Only the rows of each series' own years can hold its values: most cells
  // of a long data set lie outside them and are never read.
  const int row0 = yeartable(ns + 1, 1) - 1;
  double cells = 0.0;
  for (int j = 1; j <= ns; ++j) cells += yeartable(j, 2) - yeartable(j, 1) + 1;
  const int nblocks = (nyears + YEARBLOCK - 1) / YEARBLOCK;
  // Each block of years on its own, a year without values left for after
  // the loop: its message (which ends the run) comes once, on this thread.
  parallel_for(nblocks, cells * STEPS_PER_VALUE, [&](int block) {
    Scratch& ws = sc();
    const int first = 1 + block * YEARBLOCK;
    const int nb = std::min(YEARBLOCK, nyears - first + 1);
    // collect the present values of each year of the block in column order
    // (every value is stored, and kept by counting it when present: fewer
    // than ns values precede it, so the store stays within the row)
    int count[YEARBLOCK] = {};
    for (int j = 1; j <= ns; ++j) {
      const int from = std::max(yeartable(j, 1) - row0, first) - first;
      const int to = std::min(yeartable(j, 2) - row0, first + nb - 1) - first;
      for (int b = from; b <= to; ++b) {
        const float v = x(first + b, j);
        ws.yearvals[b][count[b]] = v;
        count[b] += v != MISSING_CELL;
      }
    }
    for (int b = 0; b < nb; ++b) ssize(first + b) = count[b];
    for (int b = 0; b < nb && count[b] > 0; ++b)
      robsum_year(view(ws.yearvals[b], count[b]), count[b], option, first + b, biwtable, mean, spread, efficiency);
  });
  for (int i = 1; i <= nyears; ++i)
    if (ssize(i) == 0) robsum_year(view(sc().yearvals[0], 0), 0, option, i, biwtable, mean, spread, efficiency);
}

void biwgt(Vec<float> x, Vec<float> work, int n, int option, float& mean, float& spread, float& sterr,
           Vec<float> weights, float& efficiency) {
  if (n <= 0) {
    mean = -999.0f;
    pause("fatal error in biwgt: n is zero or negative");
    end_run(1);
  }
  // Every branch but the biweight of six or more values gives all values
  // the same weight.
  fill(weights, n, 1.0f);
  if (n == 1) {
    mean = x(1);
    spread = sterr = efficiency = 0.0f;
    return;
  }
  // arithmetic mean and variance
  double sum = 0.0;
  for (int j = 1; j <= n; ++j) sum += x(j);
  const double m = sum / n;
  double ss = 0.0;
  for (int j = 1; j <= n; ++j) ss += (x(j) - m) * (x(j) - m);
  const double v = ss / (n - 1);
  if (option == 1) {
    mean = static_cast<float>(m);
    spread = static_cast<float>(std::sqrt(v));
    sterr = spread / std::sqrt(static_cast<float>(n));
    efficiency = 1.0f;
    return;
  }
  float median, uhinge, lhinge, hspread, xmin, xmax;
  mfs(x, n, median, uhinge, lhinge, hspread, xmin, xmax);
  if (option < 0) {
    mean = order_statistic(x, n, -option, median, uhinge, lhinge, xmin, xmax);
    spread = sterr = efficiency = 0.0f;
    return;
  }
  // Tukey's biweight: median and MAD
  mean = median;
  sorted_deviations(x, n, median, work);
  const float mad = sorted_median(work, n);
  efficiency = 1.0f;
  if (mad < 0.0001f && n >= 6) {
    spread = mad;
  } else if (n <= 5) {
    spread = 1.5f * mad;
  } else {
    // four passes with the scale 7.5 MAD fixed, the last one giving the weights
    const double cmad = 7.5 * mad;
    BiweightPass b{median, 0.0};
    for (int pass = 1; pass <= 3; ++pass) b = biweight_pass<false>(x, n, b.T, cmad, nullptr);
    b = biweight_pass<true>(x, n, b.T, cmad, weights.p);
    mean = static_cast<float>(b.T);
    spread = static_cast<float>(b.s);
    if (spread > 0.0f) efficiency = static_cast<float>(v / (b.s * b.s));
  }
  sterr = spread / std::sqrt(static_cast<float>(n));
}

void mnsd(Vec<float> x, int n, float& mean, float& sd) {
  float sum = 0.0f;
  for (int j = 1; j <= n; ++j) sum += x(j);
  mean = sum / static_cast<float>(n);
  float ss = 0.0f;
  for (int j = 1; j <= n; ++j) ss += (x(j) - mean) * (x(j) - mean);
  sd = n > 1 ? std::sqrt(ss / static_cast<float>(n - 1)) : 0.0f;
}

void mdian1(Vec<float> x, int n, float& median) {
  qcksrt(n, x);
  median = sorted_median(x, n);
}

void xmad(Vec<float> x, int n, float median, float& mad) {
  Scratch& ws = sc();
  Vec<float> dev = view(ws.absdevs, n);
  for (int j = 1; j <= n; ++j) dev(j) = std::fabs(x(j) - median);
  qcksrt(n, dev);
  mad = sorted_median(dev, n);
}

void xbiwt(Vec<float> x, int n, float& loc, float& scale, float& loc1, float& scale1) {
  float M, mad;
  mdian1(x, n, M);
  xmad(x, n, M, mad);
  if (n <= 5 || mad <= 0.0001f) {
    loc = loc1 = M;
    scale = scale1 = 1.5f * mad;
    return;
  }
  // location terms with c = 6, scale terms with c = 9, MAD fixed
  const float c6 = 6.0f * mad, c9 = 9.0f * mad;
  const float factor = static_cast<float>(n) / std::sqrt(static_cast<float>(n - 1));
  float T = M;
  for (int pass = 1; pass <= 11; ++pass) {
    float S1 = 0.0f, S2 = 0.0f, S3 = 0.0f, S4 = 0.0f;
    for (int j = 1; j <= n; ++j) {
      const float d = x(j) - T;
      const float u6 = d / c6, u9 = d / c9;
      if (std::fabs(u6) < 1.0f) {
        const float w = (1.0f - u6 * u6) * (1.0f - u6 * u6);
        S3 += d * w;
        S4 += w;
      }
      if (std::fabs(u9) < 1.0f) {
        const float w1 = 1.0f - u9 * u9;
        S1 += d * d * w1 * w1 * w1 * w1;
        S2 += (1.0f - 5.0f * u9 * u9) * w1;
      }
    }
    T = T + S3 / S4;
    const float s = factor * std::sqrt(S1) / std::fabs(S2);
    if (pass == 1) {
      loc1 = T;
      scale1 = s;
    }
    loc = T;
    scale = s;
  }
}

void mfs(Vec<float> x, int n, float& median, float& uhinge, float& lhinge, float& hspread, float& xmin,
         float& xmax) {
  qcksrt(n, x);
  five_of_sorted(x, n, median, uhinge, lhinge, hspread, xmin, xmax);
}

void qcksrt(int n, Vec<float> x) {
  Scratch& ws = sc();
  if (n <= 1) return;
  // The state f stays an integer below 7875, so f 211 + 1663 is exact in
  // single precision and the integer remainder is the same.
  constexpr float FMI = 1.2698413e-4f;
  int jstack = 0, l = 1, ir = n;
  int fx = 0;
  for (;;) {
    if (ir - l <= 6) {
      insertion(x, l, ir);
      if (jstack == 0) return;
      ir = ws.sortstack[jstack - 1];
      l = ws.sortstack[jstack - 2];
      jstack -= 2;
      continue;
    }
    fx = (fx * 211 + 1663) % 7875;
    const int iq = l + static_cast<int>(static_cast<float>(fx) * FMI * static_cast<float>(ir - l + 1));
    const int i = partition(x, l, ir, iq);
    // the larger part waits on the stack, the smaller one is sorted next
    int pl = i + 1, pr = ir;
    if (ir - i >= i - l) {
      ir = i - 1;
    } else {
      pl = l;
      pr = i - 1;
      l = i + 1;
    }
    if (jstack + 2 > NSTACK) {
      // out of reach: the stack holds about 2 log2(n) entries
      pause("nstack must be made larger.");
      insertion(x, pl, pr);
      continue;
    }
    ws.sortstack[jstack] = pl;
    ws.sortstack[jstack + 1] = pr;
    jstack += 2;
  }
}

void moment(Vec<float> x, int n, Moments& m) {
  m = Moments{-99.0f, -99.0f, -99.0f, -99.0f, -99.0f, -99.0f, -99.0f, -99.0f};
  if (n == 0) return;
  const float fn = static_cast<float>(n);
  float sum = 0.0f;
  for (int j = 1; j <= n; ++j) sum += x(j);
  m.ave = sum / fn;
  if (n == 1) return;
  float sabs = 0.0f, s2 = 0.0f, s3 = 0.0f, s4 = 0.0f, sens = 0.0f;
  for (int j = 1; j <= n; ++j) {
    const float s = x(j) - m.ave;
    sabs += std::fabs(s);
    s2 += s * s;
    s3 += s * s * s;
    s4 += s * s * s * s;
  }
  for (int j = 1; j <= n - 1; ++j) {
    const float pairmean = (x(j) + x(j + 1)) / 2.0f;
    if (pairmean > 0.0f) sens += std::fabs((x(j + 1) - x(j)) / pairmean);
  }
  m.adev = sabs / fn;
  m.var = s2 / (fn - 1.0f);
  m.msens = sens / (fn - 1.0f);
  if (m.var <= 0.0f) return;
  m.sdev = std::sqrt(m.var);
  const float g1 = n < 3 ? 1.0f : std::sqrt(fn * (fn - 1.0f)) / (fn - 2.0f) * (1.0f + 8.5f / fn);
  const float g2 = n < 4 ? 1.0f : fn * fn * (fn + 1.0f) / ((fn - 2.0f) * (fn - 1.0f) * (fn - 3.0f));
  m.skew = s3 / (fn * m.sdev * m.sdev * m.sdev) * g1;
  m.curt = s4 / (fn * m.var * m.var) * g2;
  // lag-1 autocorrelation of the values standardized by the population sd
  const float psd = std::sqrt(m.var * (fn - 1.0f) / fn);
  float ac = 0.0f;
  for (int j = 2; j <= n; ++j) ac += ((x(j - 1) - m.ave) / psd) * ((x(j) - m.ave) / psd);
  m.ar1 = ac / fn;
}
