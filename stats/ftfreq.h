// Blackman-Tukey power spectra: autocovariances up to a maximum lag, their
// cosine transform and a Hamming lag window, for one series or the cross
// spectrum of two.
#pragma once

#include <cstdio>

#include "platform/matrix.h"

// Integer controls of ftfreq, in their order: mode (0 one series, else two),
// N, spectrum switch (below 0 autocovariances only; in the two-series mode
// a value other than 0 adds amplitude, phase, gains and coherence), M the
// maximum lag, prewhitening switch (0 none), trend switch (0 remove the
// mean, else a linear trend).
struct FtControls {
  int mode = 0;
  int N = 0;
  int spectrum = 1;
  int M = 0;
  int prewhiten = 0;
  int trend = 0;
};

// Real controls: the sampling interval DT and the prewhitening coefficient c.
struct FtReals {
  float DT = 1.0f;
  float c = 0.0f;
};

// The outputs of ftfreq. Element layouts (1-based), second series in the
// two-series mode after the first:
//   stats: 1 mean, 2 variance (divisor N), 5 trend slope; 3, 4, 6 the same
//          of the second series
//   acov:  lags 1..M, then M+1..2M          freq: f(0..M) in 1..M+1
//   spec:  S(0..M) in 1..M+1, then M+2..2M+2
//   ccov:  cross-covariances of lags -M..M in 1..2M+1
//   cospec, ampphase, gains: two blocks of M+1 (co/quad, amplitude/phase,
//          gain 1/gain 2);  coh: coherence in 1..M+1
struct FtOutputs {
  Vec<float> stats, acov, freq, spec, ccov, cospec, ampphase, gains, coh;
};

// The spectrum of x(1..N) (two series: x(1..N) and x(N+1..2N)). x is
// centred (or prewhitened) in place. ierr: 0, 129 (N below 4, M not below
// N, M below 3, or prewhitening with a two-series spectrum), 130 (DT not
// above 0, c not strictly between -1 and 1), 68 (a coherence above 1
// clipped). A refused call computes nothing.
void ftfreq(Vec<float> x, const FtControls& ictl, const FtReals& rctl, FtOutputs& out, int& ierr);

// Mean and variance (odd options; otherwise mean is an input), the
// autocovariances of lags 1..L (divisor n), above option 3 the
// autocorrelations, above option 5 the partial autocorrelations 1..P by
// Durbin-Levinson (work: P values).
void ftauto(Vec<float> x, int n, int L, int P, int option, float& mean, float& var, Vec<float> acov,
            Vec<float> acor, Vec<float> pacf, Vec<float> work);

// A table of spectral estimates with tab-separated columns: a header, then
// one line per row of est (its first rows x cols; column 1 the frequency,
// then groups of four: power, density, null, 95 % limit), numbered from
// firstrow.
void tabit(Mat<float> est, int rows, int cols, int firstrow, std::FILE* out);
