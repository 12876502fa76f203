// Autoregressive end padding: a series lengthened at both ends with values
// predicted by an autoregressive model of itself (Burg's maximum-entropy
// fit), so that a smoother has data beyond the measured ends.
#pragma once

#include "platform/matrix.h"

// The longest series arpad pads (the size of its own work vectors).
inline constexpr int ARPAD_MAXN = 6000;

// y(1..n + 2p): p predicted values, x(1..n), p predicted values. p is cut
// to int(0.67 n) and written back (a p below 1 becomes 0: nothing is
// added); npad = n + 2p; the first nclear elements of y are cleared first.
// The model of order p is fitted to the centred series, the mean added
// back afterwards. More than ARPAD_MAXN values stop the run.
void arpad(Vec<float> x, int n, Vec<float> y, int& npad, int& p, int nclear);

// Burg's method: the coefficients d(1..m) of the autoregressive model
// data(i) = sum d(j) data(i - j) of data(1..n) and the mean power xms.
// Work vectors wk1, wk2 (n) and wkm (m). An order below 1 is refused with
// a pause. A reflection whose prediction errors are all 0 (nothing left
// to predict) is 0.
void memcof(Vec<float> data, int n, int m, double& xms, Vec<double> d, Vec<double> wk1, Vec<double> wk2,
            Vec<double> wkm);

// Fills the p positions before and after y(p + 1..p + n) with the model's
// predictions, one step at a time outwards. direction 0 both ends, 1 the
// end only, -1 the beginning only (the other side is left untouched).
void extend(Vec<float> y, int n, int p, Vec<double> d, int m, int direction);
