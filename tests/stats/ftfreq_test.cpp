// Blackman-Tukey spectra. Reference values for the small series were
// computed with R (acf, pacf and the published formulas in R); the others
// are closed forms.
#include "stats/ftfreq.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// Output arrays for one or two series with maximum lag M.
struct Buffers {
  // acov, freq and spec start at -1 so that a test can tell an untouched array from a computed
  // zero. Arrays of 2M + 2 hold two blocks of M + 1 values, the second starting at index M + 1.
  std::vector<float> stats = std::vector<float>(6, 0.0f), acov, freq, spec, ccov, cospec, ampphase, gains, coh;
  FtOutputs out;
  explicit Buffers(int M)
      : acov(2 * M, -1.0f), freq(M + 1, -1.0f), spec(2 * M + 2, -1.0f), ccov(2 * M + 1), cospec(2 * M + 2),
        ampphase(2 * M + 2), gains(2 * M + 2), coh(M + 1) {
    auto v = [](std::vector<float>& b) { return Vec<float>{b.data(), static_cast<int>(b.size())}; };
    // The views point into this object's own vectors, so a copied Buffers would still write to the
    // original's storage, and resizing a vector would leave its view dangling.
    out = FtOutputs{v(stats), v(acov), v(freq), v(spec), v(ccov), v(cospec), v(ampphase), v(gains), v(coh)};
  }
};

// Analyses one series with maximum lag M. Starting ierr at -1 means a returned 0 was really set by
// ftfreq.
int run(std::vector<float>& x, int N, int M, Buffers& b, FtReals r = {}) {
  int ierr = -1;
  FtControls c{0, N, 1, M, 0, 0};
  ftfreq(Vec<float>{x.data(), static_cast<int>(x.size())}, c, r, b.out, ierr);
  return ierr;
}

TEST(FtfreqTest, MatchesAnIndependentComputation) {
  std::vector<float> x = {3, 1, 4, 1, 5, 9, 2, 6, 5, 3, 5, 8};
  Buffers b(3);
  ASSERT_EQ(run(x, 12, 3, b), 0);
  EXPECT_NEAR(b.stats[0], 4.333333f, 1e-5);
  EXPECT_NEAR(b.stats[1], 5.888889f, 1e-5);
  // Lag 0 is not stored here, so index k is lag k + 1. The lagged products are divided by N - k,
  // unlike the variance, which is divided by N: at lag 1, -5.4444 / 11 = -0.49495.
  const float acov[] = {-0.4949495f, -0.6222222f, 2.148148f};
  const float spec[] = {1.563774f, 1.759876f, 2.111904f, 1.939615f};
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(b.acov[k], acov[k], 1e-5) << "lag " << k + 1;
  for (int j = 0; j <= 3; ++j) {
    EXPECT_NEAR(b.spec[j], spec[j], 1e-5) << "frequency " << j;
    EXPECT_FLOAT_EQ(b.freq[j], j / 6.0f);
  }
}

TEST(FtfreqTest, RefusesWhatItCannotEstimate) {
  struct {
    int N, M;
    float DT;
    // The lag must be at least 3 and below N: M = 2 and M = N (100 or 3) give 129. A zero time
    // step gives 130.
    int ierr;
  } cases[] = {{100, 3, 1, 0}, {100, 2, 1, 129}, {100, 100, 1, 129}, {3, 3, 1, 129}, {100, 10, 0, 130}};
  for (const auto& c : cases) {
    std::vector<float> x(100, 1.0f);
    Buffers b(c.M);
    EXPECT_EQ(run(x, c.N, c.M, b, FtReals{c.DT, 0.0f}), c.ierr) << c.N << " " << c.M;
    if (c.ierr != 0) {
      EXPECT_EQ(b.freq[0], -1.0f) << "a refused call computes nothing";
    }
  }
}

// Removing the mean leaves zeros, so every autocovariance and hence the whole spectrum vanishes.
TEST(FtfreqTest, ConstantSeriesHasNoPower) {
  std::vector<float> x(60, 2.5f);
  Buffers b(20);
  ASSERT_EQ(run(x, 60, 20, b), 0);
  for (int j = 0; j <= 20; ++j) EXPECT_NEAR(b.spec[j], 0.0f, 1e-6);
}

TEST(FtfreqTest, WhiteNoiseScattersAroundItsVarianceOverPi) {
  // Uniform deviates on (-0.5, 0.5) from a fixed linear congruential
  // generator: variance 1/12.
  const int N = 6000, M = 100;
  std::vector<float> x(N);
  unsigned long long s = 12345;
  for (float& v : x) {
    // Unsigned overflow wraps modulo 2^64, which makes the sequence the same on every run.
    s = s * 6364136223846793005ULL + 1442695040888963407ULL;
    // The top 53 bits times 2^-53 give a double in [0, 1), then shifted to be centred on 0.
    v = static_cast<float>((s >> 11) * (1.0 / 9007199254740992.0) - 0.5);
  }
  Buffers b(M);
  ASSERT_EQ(run(x, N, M, b), 0);
  double mean = 0.0;
  for (int j = 0; j <= M; ++j) mean += b.spec[j];
  mean /= M + 1;
  // Single ordinates scatter widely, so only their average is held to the level 1/(12 pi), about
  // 0.0265, within 10 %.
  EXPECT_NEAR(mean, 1.0 / 12.0 / M_PI, 0.1 / 12.0 / M_PI);
  EXPECT_FLOAT_EQ(b.freq[M], 0.5f);
}

TEST(FtfreqTest, CosinePeaksAtItsFrequency) {
  const int N = 600, M = 50, j0 = 12;
  std::vector<float> x(N);
  // The frequency is j0 / (2M) = 12 / 100 = 0.12 cycles per step, exactly on ordinate 12, and 600
  // values hold 72 whole cycles.
  for (int t = 0; t < N; ++t) x[t] = std::cos(M_PI * j0 * t / M);
  Buffers b(M);
  ASSERT_EQ(run(x, N, M, b), 0);
  int peak = 0;
  for (int j = 1; j <= M; ++j)
    if (b.spec[j] > b.spec[peak]) peak = j;
  EXPECT_EQ(peak, j0);
}

TEST(FtfreqTest, SeriesAgainstItselfIsCoherentInPhase) {
  const int N = 200, M = 20;
  // Both series share one array: the second starts at index N and is an identical copy.
  std::vector<float> x(2 * N);
  for (int t = 0; t < N; ++t) x[t] = x[N + t] = std::sin(0.3f * t) + 0.01f * (t % 7);
  Buffers b(M);
  Vec<float> v{x.data(), 2 * N};
  int ierr = -1;
  ftfreq(v, FtControls{0, N, 1, M, 0, 0}, FtReals{}, b.out, ierr);
  ASSERT_EQ(ierr, 0);
  // The first control is now 1 and the buffers are the same, so the checks below can compare both
  // halves of spec. A return of 68 is accepted too, but the values must still hold.
  ftfreq(v, FtControls{1, N, 1, M, 0, 0}, FtReals{}, b.out, ierr);
  EXPECT_TRUE(ierr == 0 || ierr == 68);
  float top = 0.0f;
  for (int j = 0; j <= M; ++j) top = std::fmax(top, b.spec[j]);
  for (int j = 0; j <= M; ++j) {
    EXPECT_NEAR(b.spec[M + 1 + j], b.spec[j], 1e-4 * (1 + std::fabs(b.spec[j])));
    // The cospectrum of a series with itself is its power spectrum; this is checked at every
    // frequency, before weak ones are skipped.
    EXPECT_NEAR(b.cospec[j], b.spec[j], 1e-3 * (1 + std::fabs(b.spec[j])));
    if (b.spec[j] < 0.01f * top) continue;  // rounding dominates where there is no power
    EXPECT_NEAR(b.coh[j], 1.0f, 1e-3);
    const float phase = b.ampphase[M + 1 + j];  // a cycle fraction: 0 and 1 are the same phase
    // Folding measures the distance to the nearest whole cycle: 0.9995 counts as 0.0005.
    EXPECT_LT(std::fmin(phase, 1.0f - phase), 1e-3);
  }
}

TEST(FtautoTest, PartialAutocorrelationsMatchR) {
  std::vector<float> x = {3, 1, 4, 1, 5, 9, 2, 6, 5, 3, 5, 8};
  std::vector<float> acov(4), acor(4), pacf(4), work(4);
  float mean = 0, var = 0;
  auto v = [](std::vector<float>& b) { return Vec<float>{b.data(), static_cast<int>(b.size())}; };
  ftauto(v(x), 12, 4, 4, 7, mean, var, v(acov), v(acor), v(pacf), v(work));
  // Here the lagged products are divided by N at every lag, so r(1) = -5.4444 / 70.6667 =
  // -0.07704.
  const float r[] = {-0.07704403f, -0.08805031f, 0.2735849f, -0.3176101f};
  // The first partial value equals r(1); the second is (r(2) - r(1)^2) / (1 - r(1)^2) = -0.09455.
  const float p[] = {-0.07704403f, -0.09454731f, 0.2627702f, -0.3134318f};
  for (int k = 0; k < 4; ++k) {
    EXPECT_NEAR(acor[k], r[k], 1e-5) << "lag " << k + 1;
    EXPECT_NEAR(pacf[k], p[k], 1e-5) << "lag " << k + 1;
  }
}

TEST(TabitTest, TabSeparatedColumns) {
  std::vector<float> est = {0.0f, 0.25f, 1.5f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f, 7.0f, 8.0f};
  std::FILE* f = std::tmpfile();
  // The matrix is stored by columns: row 1 takes every second value of est, 0, 1.5, 3, 5 and 7.
  tabit(Mat<float>{est.data(), 2, 5}, 2, 5, 1, f);
  // Writing leaves the position at the end, and a stream must be repositioned before it is read.
  std::rewind(f);
  char line[256];
  ASSERT_TRUE(std::fgets(line, sizeof line, f));
  EXPECT_EQ(std::string(line), " ncnt\t     freq\t power# 1\t  dens# 1\t  null# 1\t95% cl# 1\t\n");
  // Without its newline the header has 6 + 10 characters for the first two columns and 10 for each
  // of the other four, tabs included.
  EXPECT_EQ(std::string(line).size() - 1, 16u + 40u);
  ASSERT_TRUE(std::fgets(line, sizeof line, f));
  EXPECT_EQ(std::string(line), "    1\t  0.00000\t  1.50000\t  3.00000\t  5.00000\t  7.00000\t\n");
  std::fclose(f);
}

}  // namespace
