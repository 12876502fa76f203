#include "stats/ftfreq.h"

#include <cmath>
#include <string>

#include "platform/fields.h"
#include "platform/files.h"
#include "platform/parallel.h"

namespace {

constexpr float PI = 3.14159265f;
// The rough steps of one term of a raw spectral estimate (a cosine).
constexpr double STEPS_PER_TERM = 10.0;

// One series' part of the analysis, steps 2 to 11 below, on x(1..N).
struct OneSeries {
  Vec<float> x;
  float* mean;
  float* var;
  float* slope;  // null when no trend is removed
  Vec<float> acov;  // lags 1..M
  Vec<float> spec;  // S(0..M) in 1..M+1
};

// Works in place in ascending order: x(i + 1) is still the original value when x(i) is replaced.
void prewhiten(Vec<float> x, int N, float c) {
  // x(N) keeps its value: the whitened series has N - 1 values, and the
  // covariances are still formed over N.
  for (int i = 1; i <= N - 1; ++i) x(i) = x(i + 1) - c * x(i);
}

// Steps 3 to 6: moments, centring, autocovariances by lag, trend correction.
void covariances(OneSeries& s, const FtControls& ictl, const FtReals& rctl) {
  const int N = ictl.N, M = ictl.M;
  Vec<float> none{};
  ftauto(s.x, N, M, 0, 1, *s.mean, *s.var, none, none, none, none);
  if (ictl.trend == 0) {
    for (int i = 1; i <= N; ++i) s.x(i) -= *s.mean;
  } else {
    *s.var = *s.var + *s.mean * *s.mean;
  }
  // A mean of 0 makes ftauto form plain lagged products: x is already centred, or with a trend its
  // mean is taken out below together with the slope term.
  float zero = 0.0f, unused = 0.0f;
  ftauto(s.x, N, M, 0, 2, zero, unused, s.acov, none, none, none);
  for (int k = 1; k <= M; ++k) s.acov(k) *= static_cast<float>(N) / static_cast<float>(N - k);
  if (ictl.trend == 0) return;
  // The slope compares the last third with the first. For N = 10, DT = 1 and x(i) = 2i, T is 4,
  // the four differences are 12 each, and 48 / (6 * 4) = 2.
  const int T = (N + 2) / 3;
  double sum = 0.0;
  for (int i = 1; i <= T; ++i) sum += s.x(N - T + i) - s.x(i);
  const float DT = rctl.DT;
  const float b = static_cast<float>(sum / (static_cast<double>(DT) * (N - T) * T));
  *s.slope = b;
  const float m2 = *s.mean * *s.mean;
  *s.var = *s.var - m2 - b * b * static_cast<float>(N) * N * DT * DT / 12.0f;
  for (int k = 1; k <= M; ++k)
    s.acov(k) = s.acov(k) - m2 - b * b * DT * DT * static_cast<float>((N - 2 * k) * N - 2 * k * k) / 12.0f;
}

// The Hamming window as a three-point smoothing across frequencies 0..M.
void hamming(Vec<float> S, int M) {
  // prev carries the unsmoothed left neighbour, since S is overwritten on the way; first must be
  // formed before S(2) changes. The end points count their one neighbour twice, 0.46 = 2 * 0.23,
  // and the weights add up to 1, so a flat spectrum stays flat.
  float prev = S(1);
  const float first = 0.54f * S(1) + 0.46f * S(2);
  for (int j = 1; j <= M - 1; ++j) {
    float here = S(j + 1);
    S(j + 1) = 0.23f * prev + 0.54f * here + 0.23f * S(j + 2);
    prev = here;
  }
  S(M + 1) = 0.46f * prev + 0.54f * S(M + 1);
  S(1) = first;
}

// Steps 9 to 11: raw estimates, smoothing, undoing the prewhitening.
void spectrum(OneSeries& s, const FtControls& ictl, const FtReals& rctl) {
  const int M = ictl.M;
  const double scale = 2.0 * rctl.DT / PI;
  // Each frequency on its own, on the worker threads.
  parallel_for(M + 1, static_cast<double>(M + 1) * M * STEPS_PER_TERM, [&](int j) {
    double sum = *s.var / 2.0;
    for (int k = 1; k <= M - 1; ++k) sum += s.acov(k) * std::cos(PI * static_cast<float>(j * k) / M);
    sum += s.acov(M) / 2.0 * std::cos(PI * static_cast<float>(j));
    s.spec(j + 1) = static_cast<float>(scale * sum);
  });
  hamming(s.spec, M);
  if (ictl.prewhiten == 0) return;
  const float c = rctl.c;
  for (int j = 0; j <= M; ++j)
    s.spec(j + 1) /= 1.0f - 2.0f * c * std::cos(PI * static_cast<float>(j) / M) + c * c;
}

void analyse(OneSeries& s, const FtControls& ictl, const FtReals& rctl) {
  if (ictl.prewhiten != 0) prewhiten(s.x, ictl.N, rctl.c);
  covariances(s, ictl, rctl);
  if (ictl.spectrum >= 0) spectrum(s, ictl, rctl);
}

// The cross-covariance of the two centred series at lag k (x2 leading for
// k above 0), over the N - |k| overlapping values.
float crosscov(Vec<float> x1, Vec<float> x2, int N, int k) {
  double sum = 0.0;
  const int a = k < 0 ? -k : k;
  for (int i = 1; i <= N - a; ++i) sum += k >= 0 ? x1(i) * x2(i + a) : x1(i + a) * x2(i);
  return static_cast<float>(sum / (N - a));
}

// Step 12: the second series, the cross-covariances and the cross spectra.
void cross(Vec<float> x, const FtControls& ictl, const FtReals& rctl, FtOutputs& out, int& ierr) {
  const int N = ictl.N, M = ictl.M;
  Vec<float> x1 = x, x2 = x.from(N + 1);
  OneSeries second{x2, &out.stats(3), &out.stats(4), &out.stats(6), out.acov.from(M + 1), out.spec.from(M + 2)};
  analyse(second, ictl, rctl);
  for (int k = -M; k <= M; ++k) {
    float c = crosscov(x1, x2, N, k);
    if (ictl.trend != 0) {
      const int a = k < 0 ? -k : k;
      c = c - out.stats(1) * out.stats(3) -
          out.stats(5) * out.stats(6) * rctl.DT * rctl.DT * static_cast<float>((N - 2 * a) * N - 2 * a * a) / 12.0f;
    }
    out.ccov(k + M + 1) = c;
  }
  if (ictl.spectrum < 0) return;
  Vec<float> co = out.cospec, quad = out.cospec.from(M + 2);
  // Half the factor used in spectrum, because this sum runs over lags of both signs.
  const double scale = rctl.DT / PI;
  for (int j = 0; j <= M; ++j) {
    double sc = 0.0, ss = 0.0;
    for (int k = -M; k <= M; ++k) {
      const double w = (k == -M || k == M) ? 0.5 : 1.0;
      const float angle = PI * static_cast<float>(j * k) / M;
      sc += w * out.ccov(k + M + 1) * std::cos(angle);
      ss += w * out.ccov(k + M + 1) * std::sin(angle);
    }
    co(j + 1) = static_cast<float>(scale * sc);
    quad(j + 1) = static_cast<float>(scale * ss);
  }
  hamming(co, M);
  hamming(quad, M);
  if (ictl.spectrum == 0) return;
  Vec<float> amp = out.ampphase, phase = out.ampphase.from(M + 2);
  Vec<float> gain1 = out.gains, gain2 = out.gains.from(M + 2);
  Vec<float> S1 = out.spec, S2 = out.spec.from(M + 2);
  for (int j = 1; j <= M + 1; ++j) {
    amp(j) = std::sqrt(co(j) * co(j) + quad(j) * quad(j));
    if (co(j) == 0.0f) {
      phase(j) = quad(j) < 0.0f ? 0.75f : 0.25f;
    } else {
      // The phase is a fraction of a cycle. co = -1, quad = 1 gives -PI/4 + PI, so 0.375; co = 1,
      // quad = -1 gives -0.125, so 0.875.
      float p = std::atan(quad(j) / co(j));
      if (co(j) < 0.0f) p += PI;
      p /= 2.0f * PI;
      phase(j) = p < 0.0f ? p + 1.0f : p;
    }
    // fmax turns a negative estimate in S1 or S2 into a gain of 0, and 0 / 0 too, since it passes
    // over a NaN.
    gain1(j) = std::fmax(amp(j) / S1(j), 0.0f);
    gain2(j) = std::fmax(amp(j) / S2(j), 0.0f);
    float coherence = amp(j) * amp(j) / (S1(j) * S2(j));
    if (coherence < 0.0f) coherence = 0.0f;
    if (coherence > 1.0f) {
      coherence = 1.0f;
      ierr = 68;
    }
    out.coh(j) = coherence;
  }
}

}  // namespace

void ftauto(Vec<float> x, int n, int L, int P, int option, float& mean, float& var, Vec<float> acov, Vec<float> acor,
            Vec<float> pacf, Vec<float> work) {
  if (option % 2 == 1) {
    double sum = 0.0;
    for (int i = 1; i <= n; ++i) sum += x(i);
    const double m = sum / n;
    double ss = 0.0;
    for (int i = 1; i <= n; ++i) ss += (x(i) - m) * (x(i) - m);
    mean = static_cast<float>(m);
    var = static_cast<float>(ss / n);
    if (option == 1) return;
  }
  // Each lag on its own, on the worker threads.
  parallel_for(L, static_cast<double>(L) * n, [&](int lag) {
    const int k = lag + 1;
    double sum = 0.0;
    for (int i = 1; i <= n - k; ++i) sum += (static_cast<double>(x(i + k)) - mean) * (static_cast<double>(x(i)) - mean);
    acov(k) = static_cast<float>(sum / n);
  });
  if (option <= 3) return;
  for (int k = 1; k <= L; ++k) acor(k) = acov(k) / var;
  if (option <= 5 || P < 1) return;
  // Durbin-Levinson: work holds the coefficients of the current order k,
  // pacf(k) is the last coefficient of order k.
  pacf(1) = acor(1);
  work(1) = acor(1);
  for (int k = 1; k <= P - 1; ++k) {
    double num = acor(k + 1), den = 1.0;
    for (int i = 1; i <= k; ++i) {
      num -= acor(k + 1 - i) * work(i);
      den -= work(i) * acor(i);
    }
    const float next = static_cast<float>(num / den);
    // Order k + 1 from order k: phi(i) -= next * phi(k + 1 - i).
    for (int i = 1; i <= k / 2; ++i) {
      float a = work(i), b = work(k + 1 - i);
      work(i) = a - next * b;
      work(k + 1 - i) = b - next * a;
    }
    if (k % 2 == 1) work((k + 1) / 2) -= next * work((k + 1) / 2);
    work(k + 1) = next;
    pacf(k + 1) = next;
  }
}

void ftfreq(Vec<float> x, const FtControls& ictl, const FtReals& rctl, FtOutputs& out, int& ierr) {
  ierr = 0;
  const int N = ictl.N, M = ictl.M;
  // M below N keeps the N - k divisors of the covariances at 1 or more.
  if (N < 4 || M >= N || M < 3) {
    ierr = 129;
    return;
  }
  if (rctl.DT <= 0.0f) {
    ierr = 130;
    return;
  }
  if (ictl.prewhiten != 0) {
    if (rctl.c <= -1.0f || rctl.c >= 1.0f) {
      ierr = 130;
      return;
    }
    // cross has no step that undoes prewhitening in the cospectrum or the quadrature spectrum.
    if (ictl.mode != 0 && ictl.spectrum >= 0) {
      ierr = 129;
      return;
    }
  }
  // For M = 10 and DT = 1 the frequencies run from 0 to 0.5 in steps of 0.05.
  if (ictl.spectrum >= 0)
    for (int j = 0; j <= M; ++j) out.freq(j + 1) = static_cast<float>(j) / (2.0f * M * rctl.DT);
  if (ictl.mode == 0) {
    OneSeries first{x, &out.stats(1), &out.stats(2), &out.stats(5), out.acov, out.spec};
    analyse(first, ictl, rctl);
  } else {
    // The first series was analysed (and centred) by a one-series call.
    cross(x, ictl, rctl, out, ierr);
  }
}

void tabit(Mat<float> est, int rows, int cols, int firstrow, std::FILE* out) {
  std::string header = " ncnt\t     freq\t";
  const char* const labels[] = {" power#", "  dens#", "  null#", "95% cl#"};
  // cols = 9 gives two groups of labels, numbered 1 and 2, after the count and frequency columns.
  for (int g = 1; g <= (cols - 1) / 4; ++g)
    for (const char* label : labels) header += label + fmt_i(g, 2) + "\t";
  write_line(out, header);
  for (int r = 1; r <= rows; ++r) {
    std::string line = fmt_i(firstrow + r - 1, 5) + "\t";
    for (int c = 1; c <= cols; ++c) line += fmt_f(est(r, c), 9, 5) + "\t";
    write_line(out, line);
  }
}
