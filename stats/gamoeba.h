// The general growth curve y = A*exp(B*(t + D) + C*ln(t + D)) + K, fitted
// by the downhill simplex method of Nelder and Mead.
//
// The model decides which of the five parameters are free; the free ones
// form the parameter vector in this order:
//   model 1: A, B, K        (C = 0, D = 0)   A*exp(B*t) + K
//   model 2: A, B, D, K     (C = 1)          A*(t + D)*exp(B*(t + D)) + K
//   model 3: A, C, B, D, K                   A*(t + D)^C*exp(B*(t + D)) + K
#pragma once

#include "platform/matrix.h"

// The data a curve is fitted to: ne points (t(i), yobs(i)), nemax the
// capacity of the data vectors, and the model (1-3).
struct GrowthData {
  int model = 1;
  int nemax = 0;
  int ne = 0;
  Vec<float> t;
  Vec<float> yobs;
};

// The simplex: vertex i in row i of p (q + 1 rows used, 5 columns), its
// objective value in y(i); q the number of free parameters (3, 4 or 5);
// iter the evaluations counted by amoeba.
struct Simplex {
  Mat<float> p;
  Vec<float> y;
  int q = 3;
  int iter = 0;
};

// Fits the model from the first vertex in row 1 of s.p: builds the other q
// vertices from the start table, runs amoeba, and writes the fitted vertex
// to row 1, its sum of squares to ss and the curve at positions 1..nout
// (not at t) to curve. work receives a copy of the first vertex.
void gamoeba(Simplex& s, Vec<float> work, const GrowthData& data, int nout, Vec<float> curve, float& ss);

// The sum of squared residuals of the curve with parameter vector par.
// A shift that makes t + D <= 0 at a data point, or ne above nemax, stops
// the run. A sum that overflows (or is undefined) counts as the largest
// real, so that such a point is never preferred.
float gamoff(Vec<float> par, const GrowthData& data);

// Moves the simplex to a minimum of gamoff; on convergence (relative spread
// of the vertex values below ftol) row 1 holds the best vertex. Stops after
// 2000 counted evaluations with a pause.
void amoeba(Simplex& s, float ftol, const GrowthData& data);

// The trial point that moves the worst vertex ihi through the face of the
// others by factor fac (psum: the column sums); replaces the worst vertex
// when the trial is better. Returns the objective at the trial.
float ametry(Simplex& s, Vec<float> psum, int ihi, float fac, const GrowthData& data);
