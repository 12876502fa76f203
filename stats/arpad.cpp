/*
 * Pads a series at both ends by linear prediction. arpad centres x into the middle of y, memcof
 * fits the coefficients d to that middle part, extend writes p predicted values on each side, and
 * the mean goes back on over the whole length. The work buffers are static, so calls share them
 * and must not overlap.
 */
#include "stats/arpad.h"

#include <algorithm>

#include "platform/console.h"
#include "platform/fields.h"
#include "platform/files.h"
#include "stats/robsum.h"

void memcof(Vec<float> data, int n, int m, double& xms, Vec<double> d, Vec<double> wk1, Vec<double> wk2,
            Vec<double> wkm) {
  if (m < 1) {
    pause("never get here");
    return;
  }
  double p = 0.0;
  for (int j = 1; j <= n; ++j) p += static_cast<double>(data(j)) * data(j);
  xms = p / n;
  // forward and backward prediction errors
  for (int j = 1; j <= n - 1; ++j) {
    wk1(j) = data(j);
    wk2(j) = data(j + 1);
  }
  for (int k = 1; k <= m; ++k) {
    double num = 0.0, denom = 0.0;
    for (int j = 1; j <= n - k; ++j) {
      num += wk1(j) * wk2(j);
      denom += wk1(j) * wk1(j) + wk2(j) * wk2(j);
    }
    d(k) = denom > 0.0 ? 2.0 * num / denom : 0.0;
    xms *= 1.0 - d(k) * d(k);
    // Levinson update of the lower coefficients
    for (int i = 1; i <= k - 1; ++i) d(i) = wkm(i) - d(k) * wkm(k - i);
    if (k == m) return;
    for (int i = 1; i <= k; ++i) wkm(i) = d(i);
    // Ascending j lets both error series be updated in place: wk1(j) uses the old wk2(j), and
    // wk2(j) reads elements j + 1 that this pass has not changed yet.
    for (int j = 1; j <= n - k - 1; ++j) {
      wk1(j) -= wkm(k) * wk2(j);
      wk2(j) = wk2(j + 1) - wkm(k) * wk1(j + 1);
    }
  }
}

void extend(Vec<float> y, int n, int p, Vec<double> d, int m, int direction) {
  for (int k = 1; k <= p; ++k) {
    // With n = 10, p = 3 and k = 1, tail is 14 and head 3; the next step reads the values just
    // written.
    const int tail = n + p + k, head = p - k + 1;
    double after = 0.0, before = 0.0;
    for (int j = 1; j <= m; ++j) {
      after += d(j) * y(tail - j);
      before += d(j) * y(head + j);
    }
    if (direction >= 0) y(tail) = static_cast<float>(after);
    if (direction <= 0) y(head) = static_cast<float>(before);
  }
}

void arpad(Vec<float> x, int n, Vec<float> y, int& npad, int& p, int nclear) {
  static double dbuf[ARPAD_MAXN], wk1buf[ARPAD_MAXN], wk2buf[ARPAD_MAXN], wkmbuf[ARPAD_MAXN];
  if (n > ARPAD_MAXN) {
    say_empty();
    say(" arpad: more than" + fmt_i(ARPAD_MAXN, 5) + " values to pad.");
    end_run(1);
  }
  const int most = static_cast<int>(0.67f * static_cast<float>(std::max(n, 0)));
  // For n = 100 a p of 80 becomes 67 and npad 234; y needs room for npad values.
  p = std::clamp(p, 0, most);
  npad = n + 2 * p;
  for (int i = 1; i <= std::min(nclear, y.n); ++i) y(i) = 0.0f;
  if (n < 1) return;
  float mean = 0.0f, sd = 0.0f;
  mnsd(x, n, mean, sd);
  for (int i = 1; i <= n; ++i) y(p + i) = x(i) - mean;
  if (p > 0) {
    Vec<double> d{dbuf, p}, wkm{wkmbuf, p};
    double xms = 0.0;
    memcof(y.from(p + 1), n, p, xms, d, Vec<double>{wk1buf, n}, Vec<double>{wk2buf, n}, wkm);
    extend(y, n, p, d, p, 0);
  }
  for (int i = 1; i <= npad; ++i) y(i) += mean;
}
