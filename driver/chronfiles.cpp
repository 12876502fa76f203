/*
 * Writes a data set's chronologies in two layouts: a table with one row per year, and decadal
 * blocks that go both to the data set's own file and to the batch files. chronfiles drives both
 * through one set of views on the engine's arrays, after putting the first standard chronology in
 * place. The block number k ties together the tag, the chronology and the batch file.
 */
#include "driver/chronfiles.h"

#include <cmath>

#include "driver/batch.h"
#include "platform/fields.h"
#include "platform/files.h"
#include "series/trrw.h"

namespace {

// The tags of the four blocks: standard, signal-free and their stabilized
// forms; raw and adjusted when the data set was not detrended.
const char* const TAGS[2][4] = {{"stdcrn", "ssfcrn", "stdstb", "ssfstb"}, {"rawcrn", "adjcrn", "rawstb", "adjstb"}};

std::FILE* open_output(const std::string& name) {
  std::FILE* f = open_write(name);
  if (!f) io_failure(" Cannot open the chronology file " + name);
  return f;
}

// The spread over the square root of the sample depth; missing where there
// is no series or no spread.
float standard_error(float spread, int depth) {
  // The missing mark is tested before the division, which would turn it into an ordinary-looking
  // number. A spread of 0.3 over 9 series gives 0.1.
  if (depth <= 0 || spread == MISSING) return MISSING;
  return spread / std::sqrt(static_cast<float>(depth));
}

// The chronology of block k: standard, signal-free, stabilized standard,
// stabilized signal-free.
Vec<float> block_chronology(const Chronologies& c, int k) {
  switch (k) {
    case 0: return c.stdchron.col(1);
    case 1: return c.sfchron.col(1);
    case 2: return c.stabchron.col(1);
    default: return c.stabchron.col(2);
  }
}

}  // namespace

std::string crns_col_header(int fitopt, int rbarwindow) {
  std::string h = fitopt == 0 ? "  Year  SSize  RawCrn  AdjCrn  RawSig  AdjSig  RawSee  AdjSee"
                              : "  Year  SSize  StdCrn  SsfCrn  StdSig  SsfSig  StdSee  SsfSee";
  if (rbarwindow > 0) h += fitopt == 0 ? "  RawStb  AdjStb" : "  StdStb  SsfStb";
  return h;
}

std::string crns_col_row(const Chronologies& c, int j, int IFY, int rbarwindow) {
  const int d = c.SSize(j);
  std::string row = fmt_i(IFY + j - 1, 6) + fmt_i(d, 6) + " ";
  for (float v : {c.stdchron(j, 1), c.sfchron(j, 1), c.stdchron(j, 2), c.sfchron(j, 2),
                  standard_error(c.stdchron(j, 2), d), standard_error(c.sfchron(j, 2), d)})
    row += fmt_f(v, 8, 3);
  if (rbarwindow > 0) row += fmt_f(c.stabchron(j, 1), 8, 3) + fmt_f(c.stabchron(j, 2), 8, 3);
  return row;
}

void crns_col(const std::string& name, const Chronologies& c, int IFY, int NYR, int fitopt, int rbarwindow) {
  std::FILE* f = open_output(name);
  write_line(f, crns_col_header(fitopt, rbarwindow));
  for (int j = 1; j <= NYR; ++j) write_line(f, crns_col_row(c, j, IFY, rbarwindow));
  close_file(f);
}

void crns_blocks(std::FILE* tuc, std::FILE* const batchfiles[4], const Chronologies& c, Vec<std::string> titles,
                 const std::string& dataname, int IFY, int NYR, int fitopt, int rbarwindow) {
  const std::string sitecode = fmt_a(dataname.substr(0, 6), 6) + "  ";
  // Without an RBAR window the last two batch files receive nothing from this data set.
  const int blocks = rbarwindow > 0 ? 4 : 2;
  for (int k = 0; k < blocks; ++k) {
    const char* tag = TAGS[fitopt == 0 ? 1 : 0][k];
    std::FILE* const files[2] = {tuc, batchfiles[k]};
    for (int line = 1; line <= 3; ++line) {
      std::string& title = titles(line);
      // The title is brought to 100 columns first, since replace throws when position 82 lies
      // beyond the end. The stored title itself is changed, and each six-letter tag overwrites
      // that of the block before.
      title = fmt_a(title, 100);
      if (line >= 2) title.replace(82, 6, tag);
      for (std::FILE* f : files) write_line(f, title);
    }
    for (std::FILE* f : files) {
      TrrwArgs a;
      a.id = sitecode;
      a.firstyear = IFY;
      a.n = NYR;
      a.values = block_chronology(c, k);
      a.depth = c.SSize;
      a.unit = f;
      a.tag = tag;
      trrw(a, "iw");
    }
  }
}

void chronfiles(Storage& s, RunState& run) {
  const int NYR = run.NYR;
  // The files show the standard chronology saved in firststdchron, so both of its columns replace
  // the current contents of stdchron before anything is written.
  for (int col = 1; col <= 2; ++col)
    for (int j = 1; j <= NYR; ++j) s.stdchron(j, col) = s.firststdchron(j, col);
  const Chronologies c{s.stdchron, s.sfchron, s.stabchron, s.SSize};
  const Options& o = run.opt;
  crns_col(run.stem + "_crns_col.txt", c, run.IFY, NYR, o.fitopt, o.rbarwindow);
  std::FILE* tuc = open_output(run.stem + "_crns_tuc.txt");
  crns_blocks(tuc, run.batchfiles, c, s.store.titles, run.dataname, run.IFY, NYR, o.fitopt, o.rbarwindow);
  // Nothing more can be logged for this data set after this point.
  close_file(run.outlog);
  close_file(tuc);
}
