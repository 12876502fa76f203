/*
 * A pass of msmoo reads x and writes y; msmoor copies y back into x between passes until the two
 * agree. Errors are printed and returned in ierr instead of ending the run.
 */
#include "stats/msmoor.h"

#include <cmath>
#include <string>
#include <string_view>

#include "platform/console.h"
#include "platform/fields.h"
#include "stats/sort.h"

namespace {

constexpr int MAXPASS = 10;

// The checks both routines make of their sizes; a later one overrides an
// earlier one.
int size_error(int n, int span, int nmax) {
  int ierr = 0;
  if (n < span || n > nmax) ierr = 1;
  if (span < 1 || span > nmax) ierr = 2;
  return ierr;
}

void input_error(int ierr, std::string_view routine) {
  say_empty();
  say(" input error " + fmt_i(ierr, 1) + " in " + std::string(routine) + ".");
  pause("");
}

}  // namespace

void msmoo(Vec<float> x, Vec<float> y, Vec<float> work, int n, int span, int /*npass*/, int& ierr, int nmax) {
  ierr = size_error(n, span, nmax);
  if (span % 2 != 1) ierr = 3;
  if (ierr != 0) {
    input_error(ierr, "msmoo");
    return;
  }
  if (span == 1) {
    for (int i = 1; i <= n; ++i) y(i) = x(i);
    return;
  }
  const int m = span / 2;
  for (int i = m + 1; i <= n - m; ++i) {
    // The window is copied because sorting reorders it, and x must stay intact for the next
    // windows. With span 5, m is 2 and i = 3 copies x(1..5).
    for (int k = 1; k <= span; ++k) work(k) = x(i - m - 1 + k);
    sort(span, work);
    y(i) = work(m + 1);
  }
  // The m positions at each end have no full window, so these copies must follow the main loop.
  for (int i = 1; i <= m; ++i) y(i) = y(m + 1);
  for (int i = n - m + 1; i <= n; ++i) y(i) = y(n - m);
}

void msmoor(Vec<float> x, Vec<float> y, Vec<float> work, int n, int& span, int& npass, int& ierr, int nmax) {
  ierr = size_error(n, span, nmax);
  // Span 4 becomes 3. Span 0 becomes -1, whose remainder is -1, so the next test gives error 3.
  if (span % 2 == 0) --span;
  if (span % 2 != 1) ierr = 3;
  if (ierr != 0) {
    input_error(ierr, "msmoor");
    return;
  }
  for (npass = 1; npass <= MAXPASS; ++npass) {
    int e = 0;
    msmoo(x, y, work, n, span, npass, e, nmax);
    if (e != 0) {
      ierr = e + 10;
      return;
    }
    double change = 0.0;
    for (int i = 1; i <= n; ++i) change += std::fabs(x(i) - y(i));
    if (change < 1.0e-6) return;
    for (int i = 1; i <= n; ++i) x(i) = y(i);
  }
  npass = MAXPASS + 1;
  ierr = 20;
  say_empty();
  say(" *** maximum iterations reached in msmoor ***");
}
