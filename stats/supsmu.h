// Friedman's super smoother: running lines whose span varies along the
// series, chosen point by point by cross-validation among the tweeter,
// midrange and woofer spans (0.05, 0.2, 0.5 of n), with the bass control
// alpha pulling toward the woofer; and smooth, the running-lines smoother of
// one fixed span it is built on.
#pragma once

#include "platform/matrix.h"

// g(1..n) smooths y at the non-decreasing positions x with weights w. span
// above 0: one running-lines smooth of that span; span 0 or below: the
// cross-validated variable span. alpha acts when 0 < alpha <= 10. iper: 1 not
// periodic (any other value is taken as 1). sc: scratch for at least 7 n
// values, used as n rows x 7 columns (a 6000 x 7 matrix serves every n).
// Fewer than 5 points: the least-squares line through all of them.
void supsmu(int n, Vec<float> x, Vec<float> y, Vec<float> w, int iper, float span, float alpha, Vec<float> g,
            Mat<float> sc);

// Running-lines smooth of y with a fixed span (fraction of n; half-width
// int(0.5 span n + 0.5), at least 2). iper > 0 also asks for the
// cross-validation residuals in acvr(1..n). vsmlsq is the variance floor
// below which a window's line is flat.
void smooth(int n, Vec<float> x, Vec<float> y, Vec<float> w, float span, int iper, float vsmlsq, Vec<float> g,
            Vec<float> acvr);
