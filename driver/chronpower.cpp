#include "driver/chronpower.h"

#include <vector>

#include "platform/console.h"
#include "platform/fields.h"
#include "platform/files.h"
#include "plots/plt6.h"
#include "stats/ftfreq.h"

namespace {

constexpr int MAXFREQ = 2001;  // rows of `spectra`: M + 1 never exceeds it

// The two series: the years with at least five series, closed up, in
// columns 1 and 2 of `ringwidths` (rebuilt before every pass, so free now).
// Without an RBAR window the stabilized chronologies are never formed: the
// standard and signal-free chronologies stand in for them.
int collect_series(Storage& s, const RunState& run) {
  Mat<float> rw = s.store.ringwidths;
  const bool stabilized = run.opt.rbarwindow != 0;
  int n = 0;
  for (int j = 1; j <= run.NYR; ++j) {
    if (s.SSize(j) < 5) continue;
    ++n;
    rw(n, 1) = stabilized ? s.stabchron(j, 1) : s.firststdchron(j, 1);
    rw(n, 2) = stabilized ? s.stabchron(j, 2) : s.sfchron(j, 1);
  }
  return n;
}

// ftfreq's outputs, of which only the frequencies and the spectrum are read.
struct SpectrumWork {
  std::vector<float> buffer = std::vector<float>(6 + 11 * static_cast<std::size_t>(MAXFREQ), 0.0f);
  FtOutputs out;
  SpectrumWork() {
    float* p = buffer.data();
    auto take = [&p](int n) {
      Vec<float> v{p, n};
      p += n;
      return v;
    };
    out.stats = take(6);
    out.acov = take(2 * MAXFREQ);
    out.freq = take(MAXFREQ);
    out.spec = take(2 * MAXFREQ);
    out.ccov = take(2 * MAXFREQ);
    // The two-series outputs: a one-series call never writes them.
    out.cospec = out.ampphase = out.gains = take(2 * MAXFREQ);
    out.coh = take(MAXFREQ);
  }
};

// The spectrum of series column k of `ringwidths` into spectra column k+1;
// false when the series is too short for one.
bool one_spectrum(Storage& s, int k, int n, int M) {
  static SpectrumWork work;
  for (int i = 1; i <= n; ++i) s.seriesvec(i) = s.store.ringwidths(i, k);
  int ierr = 0;
  ftfreq(s.seriesvec, FtControls{0, n, 1, M, 0, 0}, FtReals{1.0f, 0.0f}, work.out, ierr);
  if (ierr != 0) return false;
  for (int i = 1; i <= M + 1; ++i) {
    s.spectra(i, 1) = work.out.freq(i);
    s.spectra(i, k + 1) = work.out.spec(i);
  }
  return true;
}

// The whole spectrum, then the frequencies of periods of 10 years and more.
void draw_spectra(Storage& s, const RunState& run, int M) {
  int lowfreqcount = 0;
  for (int i = 1; i <= M + 1; ++i)
    if (s.spectra(i, 1) <= 0.1f) ++lowfreqcount;
  const bool raw = run.opt.fitopt == 0;
  plt6(s.spectra, M + 1, raw ? "RAW Power Spectrum" : "STD Power Spectrum",
       raw ? "ADJ Power Spectrum" : "SSF Power Spectrum");
  plt6(s.spectra, lowfreqcount, raw ? "RAW >10Yr Spectrum" : "STD >10Yr Spectrum",
       raw ? "ADJ >10Yr Spectrum" : "SSF >10Yr Spectrum");
}

void write_spectra_file(const Storage& s, const RunState& run, int rows) {
  const std::string name = spectra_name(run.dataname);
  std::FILE* f = open_write(name);
  if (!f) io_failure(" Cannot open the spectra file " + name);
  write_line(f, run.opt.fitopt == 0 ? " FREQUENCY   POWER_RAW_CRN   POWER_ADJ_CRN"
                                    : " FREQUENCY   POWER_STD_CRN   POWER_SSF_CRN");
  for (int i = 1; i <= rows; ++i)
    write_line(f, fmt_f(s.spectra(i, 1), 9, 5) + fmt_f(s.spectra(i, 2), 14, 5) + fmt_f(s.spectra(i, 3), 16, 5));
  close_file(f);
}

}  // namespace

std::string spectra_name(const std::string& dataname) {
  std::string name = dataname.substr(0, 40);
  std::size_t slash = name.rfind('/');
  std::size_t cut = name.find(' ');
  std::size_t dot = name.find('.', slash == std::string::npos ? 0 : slash + 1);
  if (dot < cut) cut = dot;
  return name.substr(0, cut) + "_spectra.txt";
}

void dataset_spectra(Storage& storage, RunState& run) {
  const int n = collect_series(storage, run);
  const int M = n <= 1000 ? n / 3 : n / 5;
  if (!one_spectrum(storage, 1, n, M) || !one_spectrum(storage, 2, n, M)) {
    // Fewer than nine such years: no spectrum can be estimated.
    say_empty();
    say(" Too few years with 5 or more series for the spectra: " + fmt_i(n, 5));
    write_spectra_file(storage, run, 0);
    return;
  }
  if (run.plotflag == 1) draw_spectra(storage, run, M);
  write_spectra_file(storage, run, M + 1);
}
