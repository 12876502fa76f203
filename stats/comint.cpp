/*
 * Finds the interval of years with the largest product of length and number of series covering it,
 * and prints it in a box. search sorts the series by last year and walks the distinct last years
 * downwards, adding first years to a sorted list as more series qualify, so that one binary search
 * counts the series covering an interval. order and firsts are static and refilled by each search.
 */
#include "stats/comint.h"

#include <algorithm>
#include <string_view>

#include "platform/console.h"
#include "platform/fields.h"
#include "platform/files.h"

namespace {

// Series in the order of the search: latest last year first, then earliest
// first year, then identifier.
int order[COMINT_MAXN];
int firsts[COMINT_MAXN];  // first years of the series that reach the candidate end, ascending

const std::string BOXINDENT(19, ' ');

void report_line(std::string_view text, const std::string& numbers) {
  say(BOXINDENT + std::string(text) + numbers);
}

void report_stars() { say(BOXINDENT + " " + std::string(42, '*')); }

struct Interval {
  int S = 0, E = 0, L = 0, C = 0, P = 0;
};

Interval search(Vec<int> ifirst, Vec<std::string> ids, Vec<int> lengths, int n) {
  auto last = [&](int k) { return ifirst(k) + lengths(k) - 1; };
  for (int k = 0; k < n; ++k) order[k] = k + 1;
  // The identifiers only fix the order of series with equal years; they cannot change the interval
  // found.
  std::sort(order, order + n, [&](int a, int b) {
    if (last(a) != last(b)) return last(a) > last(b);
    if (ifirst(a) != ifirst(b)) return ifirst(a) < ifirst(b);
    return ids(a) < ids(b);
  });
  Interval best;
  int reaching = 0;  // series (in order) whose last year is E or later, their firsts in firsts[]
  for (int e = 0; e < n; ++e) {
    const int E = last(order[e]);
    if (e > 0 && E == last(order[e - 1])) continue;  // each distinct end once
    // The candidate ends only fall, so a series that reaches one end reaches all later candidates
    // too and is inserted once.
    while (reaching < n && last(order[reaching]) >= E) {
      const int f = ifirst(order[reaching]);
      int* at = std::upper_bound(firsts, firsts + reaching, f);
      std::copy_backward(at, firsts + reaching, firsts + reaching + 1);
      *at = f;
      ++reaching;
    }
    for (int s = 0; s < n; ++s) {
      const int S = ifirst(order[s]);
      // A start after E gives an L of 0 or less, so its P cannot exceed best.P.
      const int L = E - S + 1;
      // series covering S..E: reaching E and starting in S or earlier
      const int C = static_cast<int>(std::upper_bound(firsts, firsts + reaching, S) - firsts);
      const int P = L * C;
      // Series 1900-1980 and 1920-1990: 1920-1990 gives 71 * 1 = 71, then 1920-1980 gives 61 * 2 =
      // 122 and wins. On equal products the first one found stays, which has the later or the same
      // end.
      if (P > best.P) best = Interval{S, E, L, C, P};
    }
  }
  return best;
}

}  // namespace

int minimum(Vec<int> x, int n) {
  if (n < 1) return 0;
  int v = x(1);
  for (int k = 2; k <= n; ++k)
    if (x(k) < v) v = x(k);
  return v;
}

int maximum(Vec<int> x, int n) {
  if (n < 1) return 0;
  int v = x(1);
  for (int k = 2; k <= n; ++k)
    if (x(k) > v) v = x(k);
  return v;
}

void comint(int /*nmax*/, Vec<int> ifirst, Vec<std::string> ids, Vec<int> lengths, int n) {
  // This check must come before search, whose two static arrays hold COMINT_MAXN entries.
  if (n > COMINT_MAXN) {
    say_empty();
    say(BOXINDENT + " >> file contains more than program limit of" + fmt_i(COMINT_MAXN, 4) + " series");
    say(" too many series for subroutine Commint");
    end_run(1);
  }
  if (n < 1) return;
  int span1 = ifirst(1), span2 = ifirst(1) + lengths(1) - 1;
  for (int k = 2; k <= n; ++k) {
    span1 = std::min(span1, ifirst(k));
    span2 = std::max(span2, ifirst(k) + lengths(k) - 1);
  }
  const Interval best = search(ifirst, ids, lengths, n);
  say_empty();
  report_stars();
  report_line(" **  Time span of chronology: ", fmt_i(span1, 5) + " to" + fmt_i(span2, 5));
  report_line(" **  length =               : ", fmt_i(span2 - span1 + 1, 13));
  report_line(" **  Number of series in chronology: ", fmt_i(n, 6));
  report_line(" **  Optimum common interval: ", fmt_i(best.S, 5) + " to" + fmt_i(best.E, 5));
  report_line(" **  Number of years included: ", fmt_i(best.L, 12));
  report_line(" **  Number of Series included:     ", fmt_i(best.C, 7));
  report_line(" **  Number of rings:               ", fmt_i(best.P, 7));
  report_line(" **  Length of longest Series: ", fmt_i(maximum(lengths, n), 12));
  report_line(" **  Length of shortest Series: ", fmt_i(minimum(lengths, n), 11));
  report_stars();
}
