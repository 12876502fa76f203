#include "series/censor.h"

#include <algorithm>
#include <climits>

#include "platform/console.h"
#include "platform/fields.h"

namespace {

// The series kept by a selection and the years they cover, from values no
// year reaches (a selection keeps at least one series).
struct Kept {
  int m = 0;
  int first = INT_MAX;
  int last = INT_MIN;
};

// The span of the data set before the selection, from its totals row.
int former_span(const SeriesSet& s) { return s.yeartable(s.NS + 1, 2) - s.yeartable(s.NS + 1, 1) + 1; }

template <class Keep>
int count_kept(const SeriesSet& s, Keep keep) {
  int m = 0;
  for (int i = 1; i <= s.NS; ++i)
    if (keep(i)) ++m;
  return m;
}

void copy_rows(const SeriesSet& s, int from, int to, int n) {
  Vec<float> src = s.ringwidths.col(from), dst = s.ringwidths.col(to);
  for (int j = 1; j <= n; ++j) dst(j) = src(j);
}

// Moves the kept series to columns 1..m in their former order: year-table
// row, identifier and rows 1..S. Column m never lies after column i, so
// nothing is overwritten before it has been looked at.
template <class Keep>
Kept pack(SeriesSet& s, int S, Keep keep) {
  Kept k;
  for (int i = 1; i <= s.NS; ++i) {
    if (!keep(i)) continue;
    ++k.m;
    if (k.m != i) {
      for (int c = 1; c <= 3; ++c) s.yeartable(k.m, c) = s.yeartable(i, c);
      s.seriesid(k.m) = s.seriesid(i);
      copy_rows(s, i, k.m, S);
    }
    k.first = std::min(k.first, s.yeartable(k.m, 1));
    k.last = std::max(k.last, s.yeartable(k.m, 2));
  }
  return k;
}

void set_totals(SeriesSet& s, int m, int first, int last, int span) {
  s.yeartable(m + 1, 1) = first;
  s.yeartable(m + 1, 2) = last;
  s.yeartable(m + 1, 3) = span;
}

void report_shortened(int years) {
  say_empty();
  say(" Total chronology length shortened: " + fmt_i(years, 6) + "  years");
}

// Frees the columns after the kept ones, reports the new totals and sets NS.
void finish(SeriesSet& s, int m, int S, const std::string& label, int first, int last, int span) {
  for (int j = m + 1; j <= s.NS; ++j) {
    Vec<float> col = s.ringwidths.col(j);
    for (int r = 1; r <= S; ++r) col(r) = MISSING;
    s.seriesid(j) = std::string(8, ' ');
  }
  say_empty();
  say(totals_header());
  const int totals[] = {m, first, last, span};
  say(table_line(label, totals) + "  Years total time span");
  s.NS = m;
}

// The selection common to the three routines that keep whole series.
// `echo_span` adds cenayify's free-format line of the kept years.
template <class Keep>
int keep_series(SeriesSet& s, const std::string& label, Keep keep, bool echo_span) {
  if (count_kept(s, keep) == 0) return 0;
  int S = former_span(s);
  Kept k = pack(s, S, keep);
  int span = k.last - k.first + 1;
  if (echo_span) say(fmt_i(k.last, 12) + fmt_i(k.first, 12) + fmt_i(span, 12));
  set_totals(s, k.m, k.first, k.last, span);
  if (span < S) report_shortened(S - span);
  finish(s, k.m, S, label, k.first, k.last, span);
  return k.m;
}

// Cuts kept series k to the years Y1-Y2, which it covers.
void cut_to_period(SeriesSet& s, int k, int Y1, int Y2) {
  int f = s.yeartable(k, 1);
  int n = s.yeartable(k, 2) - f + 1;
  int N = Y2 - Y1 + 1;
  int d = Y1 - f;
  Vec<float> col = s.ringwidths.col(k);
  for (int j = 1; j <= N; ++j) col(j) = col(d + j);
  for (int j = N + 1; j <= n; ++j) col(j) = MISSING;
  s.yeartable(k, 1) = Y1;
  s.yeartable(k, 2) = Y2;
  s.yeartable(k, 3) = N;
}

}  // namespace

int cenbyseg(int L, SeriesSet& s) {
  return keep_series(
      s, "Min segment length series:", [&](int i) { return s.yeartable(i, 3) >= L; }, false);
}

int cenbyify(int& Y, SeriesSet& s) {
  int m = keep_series(
      s, "Max starting year series:", [&, Y](int i) { return s.yeartable(i, 1) <= Y; }, false);
  if (m == 0) Y = 0;
  return m;
}

int cenayify(int& Y, SeriesSet& s) {
  int m = keep_series(
      s, "Min starting year series:", [&, Y](int i) { return s.yeartable(i, 1) >= Y; }, true);
  if (m == 0) Y = 0;
  return m;
}

int cenbycom(int Y1, int Y2, SeriesSet& s) {
  auto covers = [&](int i) { return s.yeartable(i, 1) <= Y1 && s.yeartable(i, 2) >= Y2; };
  if (Y2 < Y1 || count_kept(s, covers) == 0) return 0;
  int S = former_span(s);
  int N = Y2 - Y1 + 1;
  Kept k = pack(s, S, covers);
  set_totals(s, k.m, Y1, Y2, N);
  report_shortened(S - N);
  for (int j = 1; j <= k.m; ++j) cut_to_period(s, j, Y1, Y2);
  finish(s, k.m, S, "Max starting year series:", Y1, Y2, N);
  return k.m;
}

std::string table_line(const std::string& label, std::span<const int> values) {
  std::string line = fmt_a(" " + label, 29);
  for (int v : values) line += fmt_i(v, 6);
  return line;
}

std::string totals_header() { return std::string(29, ' ') + "    NS   IFY   ILY   NYR"; }
