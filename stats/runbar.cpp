// Running RBAR and EPS.
//
// A pair of series enters every window that both cover, and its correlation
// there comes from window sums of the cross products and of each series'
// values and squares. runbar keeps those sums sliding from window to window
// in double precision instead of correlating every pair afresh in every
// window: the series are taken in blocks of B (ordered by the first window
// they cover), each pair of blocks is one tile of B x B sliding sums, and a
// tile moves over the windows of a chunk of windows, starting from sums
// formed afresh at the chunk's (or the tile's) first window, so rounding
// drift never builds up over more than one chunk. Per chunk the values
// entering and leaving the windows and each series' window mean and
// inverse spread are laid out block by block, so that the tile loop reads
// them as whole vectors.
//
// The blocks of a chunk are laid out, and its tiles moved, on the worker
// threads. Each tile keeps its own window sums; they are added into the
// windows' totals afterwards in the order of the tiles, so the totals are
// the same whatever thread moved which tile.
#include "stats/runbar.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/fields.h"
#include "platform/files.h"
#include "platform/parallel.h"
#include "stats/robsum.h"

void pearsn(Vec<float> x, Vec<float> y, int n, float& r, float& intercept, float& slope) {
  float mx = 0.0f, my = 0.0f;
  for (int i = 1; i <= n; ++i) {
    mx += x(i);
    my += y(i);
  }
  mx /= n;
  my /= n;
  float sxx = 0.0f, syy = 0.0f, sxy = 0.0f;
  for (int i = 1; i <= n; ++i) {
    const float dx = x(i) - mx, dy = y(i) - my;
    sxx += dx * dx;
    syy += dy * dy;
    sxy += dx * dy;
  }
  // Without spread in either vector r is 0 / 0: not a number, never positive.
  const float undefined = std::numeric_limits<float>::quiet_NaN();
  r = (n > 1 && sxx > 0.0f && syy > 0.0f) ? sxy / std::sqrt(sxx * syy) : undefined;
  if (n > 1 && sxx > 0.0f)
    slope = syy > 0.0f ? std::sqrt(syy / (n - 1)) / std::sqrt(sxx / (n - 1)) * r : 0.0f;
  else
    slope = undefined;
  intercept = my - slope * mx;
}

namespace {

// RBAR, its standard deviation and standard error from the count, sum and
// sum of squares of the positive correlations of a window.
void rbar_of(long long n, double sum, double sumsq, float& rbar, float& sd, float& se) {
  if (n < 3) {
    rbar = sd = se = RBAR_NONE;
    return;
  }
  const double mean = sum / n;
  // Equal correlations can leave a rounding residue below 0.
  const double var = std::max(0.0, (sumsq - n * mean * mean) / (n - 1));
  rbar = static_cast<float>(mean);
  sd = static_cast<float>(std::sqrt(var));
  se = static_cast<float>(std::sqrt(var) / std::sqrt(static_cast<double>(n)));
}

}  // namespace

void rrbar(Mat<float> x, Vec<float> list, Mat<int> yeartable, int NS, int ys, int ye, int& ncorr, float& rbar,
           float& sd, float& se, int W) {
  const int row0 = ys - yeartable(NS + 1, 1) + 1;
  double sum = 0.0, sumsq = 0.0;
  ncorr = 0;
  for (int i = 1; i < NS; ++i) {
    for (int j = i + 1; j <= NS; ++j) {
      const bool covers = std::max(yeartable(i, 1), yeartable(j, 1)) <= ys &&
                          std::min(yeartable(i, 2), yeartable(j, 2)) >= ye;
      if (!covers) continue;
      float r, intercept, slope;
      pearsn(x.col(i).from(row0), x.col(j).from(row0), W, r, intercept, slope);
      if (!(r > 0.0f)) continue;
      ++ncorr;
      if (ncorr <= list.n) list(ncorr) = r;
      sum += r;
      sumsq += static_cast<double>(r) * r;
    }
  }
  rbar_of(ncorr, sum, sumsq, rbar, sd, se);
}

namespace {

constexpr int B = 32;      // series per block: a tile holds B x B pair sums
constexpr int LANES = 4;   // doubles per vector
constexpr int BV = B / LANES;
constexpr int CHUNK_ROWS = 256;  // rows that the windows of one chunk slide over
constexpr double STEPS_PER_VALUE = 8.0;  // rough steps of laying out one value

typedef double v4d __attribute__((vector_size(32)));
typedef decltype(v4d{} > v4d{}) v4l;  // lane masks: all ones or 0
// A vector as an element of std::vector, which would drop the alignment
// attribute of v4d itself.
struct alignas(32) Quad {
  v4d v;
};

// The series of one block, in the windows' frame: window k (from 0) covers
// rows 1 + step k .. step k + W of x.
struct Block {
  int col[B];        // column of x; 0 pads a short last block
  int rf[B], rl[B];  // rows holding the series' values
  int klo[B], khi[B];  // the windows the series covers (klo > khi: none)
  double shift[B];   // the series' mean: sums of shifted values cancel less
  int kmin, kmax;    // the windows that any series of the block covers
};

// A tile of a chunk: blocks ki and kj over the windows ka..kb, whose sums
// go to the partial sums from `at` on, one per window.
struct Tile {
  int ki, kj, ka, kb;
  std::size_t at;
};
struct Partial {
  double sum, sumsq;
  long long count;
};

// Work storage, grown to the largest call and kept: at the program's limits
// it is sized on the first call and never again.
struct Work {
  std::vector<int> order;
  std::vector<Block> blocks;
  std::vector<Quad> uout, uin;     // per block, per chunk row: shifted values leaving, entering
  std::vector<Quad> mean, spread;  // per block, per chunk window: window mean, 1 / sqrt(centred squares)
  std::vector<double> wsum, wsumsq;
  std::vector<long long> wcount;
  std::vector<int> present;  // values present per row
  std::vector<int> live;     // blocks with a window in the chunk
  std::vector<Tile> tiles;   // the chunk's tiles, in the order their sums are added
  std::vector<Partial> partials;
  std::vector<int> centres;  // centre row and RBAR of each computed window
  std::vector<double> rbar1;
};

template <class T>
void grow(std::vector<T>& v, std::size_t n) {
  if (v.size() < n) v.resize(n);
}

Work& work() {
  static Work w;
  return w;
}

// A value that is not a finite number: no window that holds it correlates
// its series, as with a pair-by-pair correlation.
bool unusable(Mat<float> x, const Block& blk, int b, int r) {
  return blk.col[b] != 0 && r >= blk.rf[b] && r <= blk.rl[b] && !std::isfinite(x(r, blk.col[b]));
}

// The shifted value of lane b of a block in row r: 0 outside its rows and
// for a value that is not finite, so that window sums over a series'
// absent years hold nothing and a sliding sum stays finite.
double shifted(Mat<float> x, const Block& blk, int b, int r) {
  if (blk.col[b] == 0 || r < blk.rf[b] || r > blk.rl[b] || unusable(x, blk, b, r)) return 0.0;
  return static_cast<double>(x(r, blk.col[b])) - blk.shift[b];
}

// The geometry of one call: windows of W rows moving by `step`, K of them.
struct Frame {
  Mat<float> x;
  int W, step, K, nyr;
  int start(int k) const { return 1 + step * k; }
};

// The series that cover at least one window, in blocks ordered by the first
// window they cover.
int make_blocks(const Frame& f, Mat<int> yeartable, int NS) {
  Work& w = work();
  const int ify = yeartable(NS + 1, 1);
  grow(w.order, NS);
  std::vector<int>& order = w.order;
  int nact = 0;
  auto klo_of = [&](int i) {
    const int rf = yeartable(i, 1) - ify + 1;
    return rf <= 1 ? 0 : (rf - 1 + f.step - 1) / f.step;
  };
  auto khi_of = [&](int i) {
    const int rl = yeartable(i, 2) - ify + 1;
    return rl < f.W ? -1 : std::min((rl - f.W) / f.step, f.K - 1);
  };
  for (int i = 1; i <= NS; ++i)
    if (klo_of(i) <= khi_of(i)) order[nact++] = i;
  std::stable_sort(order.begin(), order.begin() + nact, [&](int a, int b) { return klo_of(a) < klo_of(b); });
  const int nblk = (nact + B - 1) / B;
  grow(w.blocks, nblk);
  double rings = 0.0;
  for (int pos = 0; pos < nact; ++pos) rings += yeartable(order[pos], 2) - yeartable(order[pos], 1) + 1;
  // Each block on its own, on the worker threads.
  parallel_for(nblk, rings, [&](int kb) {
    Block& blk = w.blocks[kb];
    blk.kmin = f.K;
    blk.kmax = -1;
    for (int b = 0; b < B; ++b) {
      const int pos = kb * B + b;
      if (pos >= nact) {
        blk.col[b] = 0;
        blk.rf[b] = blk.klo[b] = 1;
        blk.rl[b] = blk.khi[b] = 0;
        blk.shift[b] = 0.0;
        continue;
      }
      const int i = order[pos];
      blk.col[b] = i;
      blk.rf[b] = std::max(1, yeartable(i, 1) - ify + 1);
      blk.rl[b] = std::min(f.nyr, yeartable(i, 2) - ify + 1);
      blk.klo[b] = klo_of(i);
      blk.khi[b] = khi_of(i);
      double s = 0.0;
      int finite = 0;
      for (int r = blk.rf[b]; r <= blk.rl[b]; ++r) {
        if (!std::isfinite(f.x(r, i))) continue;
        s += f.x(r, i);
        ++finite;
      }
      blk.shift[b] = finite > 0 ? s / finite : 0.0;
      blk.kmin = std::min(blk.kmin, blk.klo[b]);
      blk.kmax = std::max(blk.kmax, blk.khi[b]);
    }
  });
  return nblk;
}

// One chunk of windows k0..k1 (k1 - k0 + 1 = nk) and its live blocks.
struct Chunk {
  int k0, k1, nk, rows;  // rows: the rows slid over, (nk - 1) step
  int nlive, ntiles;
  std::size_t nparts;
};

// Lays out, for one block, the values that leave and enter the windows of
// the chunk and each series' window mean and inverse spread (0 where the
// series does not cover the window, has no spread there or holds a value
// there that is not finite: its correlations are then 0, never counted).
void lay_out(const Frame& f, const Chunk& c, const Block& blk, int kb) {
  Work& w = work();
  const std::size_t o = static_cast<std::size_t>(kb) * CHUNK_ROWS * BV;
  v4d* uout = &w.uout[o].v;
  v4d* uin = &w.uin[o].v;
  v4d* mean = &w.mean[o].v;
  v4d* spread = &w.spread[o].v;
  const int s0 = f.start(c.k0);
  for (int b = 0; b < B; ++b) {
    const int v = b / LANES, l = b % LANES;
    for (int q = 0; q < c.rows; ++q) {
      uout[q * BV + v][l] = shifted(f.x, blk, b, s0 + q);
      uin[q * BV + v][l] = shifted(f.x, blk, b, s0 + f.W + q);
    }
    double su = 0.0, suu = 0.0;
    int bad = 0;  // values of the window that are not finite
    for (int r = s0; r < s0 + f.W; ++r) {
      const double u = shifted(f.x, blk, b, r);
      su += u;
      suu += u * u;
      bad += unusable(f.x, blk, b, r);
    }
    for (int t = 0; t < c.nk; ++t) {
      if (t > 0)
        for (int q = (t - 1) * f.step; q < t * f.step; ++q) {
          const double o = uout[q * BV + v][l], e = uin[q * BV + v][l];
          su += e - o;
          suu += e * e - o * o;
          bad += unusable(f.x, blk, b, s0 + f.W + q) - unusable(f.x, blk, b, s0 + q);
        }
      const int k = c.k0 + t;
      const double centred = suu - su * su / f.W;
      // A spread lost in the rounding of its sums is no spread.
      const bool spreads = centred > 1e-12 * suu;
      const bool covers = k >= blk.klo[b] && k <= blk.khi[b];
      mean[t * BV + v][l] = su / f.W;
      spread[t * BV + v][l] = covers && spreads && bad == 0 ? 1.0 / std::sqrt(centred) : 0.0;
    }
  }
}

// One block's layout in the chunk: row q of the chunk (row start(k0) + q
// of x) leaves a window as uout[q] and row q + W enters one as uin[q].
struct Layout {
  const v4d* uout;
  const v4d* uin;
  Layout(std::size_t offset) : uout(&work().uout[offset].v), uin(&work().uin[offset].v) {}
  // Chunk row q, for a window no longer than the rows the chunk slides over
  // (then rows 0 .. rows + W - 1 are all laid out).
  const v4d* row(int q, int W, int rows) const { return q < rows ? &uout[q * BV] : &uin[(q - W) * BV]; }
};

// The sums of the tile's cross products over the W rows of window ka:
// from the layouts where they hold those rows, else from x.
inline __attribute__((always_inline)) void tile_start(const Frame& f, const Chunk& c, const Block& bi,
                                                      const Block& bj, const Layout& li, const Layout& lj, int ka,
                                                      v4d (&sxy)[B][BV]) {
  for (auto& row : sxy)
    for (auto& v : row) v = v4d{};
  const int s = f.start(ka);
  for (int r = s; r < s + f.W; ++r) {
    v4d uj[BV], ui[BV];
    const v4d *rj = uj, *ri = ui;
    if (f.W <= c.rows) {
      const int q = r - f.start(c.k0);
      ri = li.row(q, f.W, c.rows);
      rj = lj.row(q, f.W, c.rows);
    } else {
      for (int b = 0; b < B; ++b) {
        uj[b / LANES][b % LANES] = shifted(f.x, bj, b, r);
        ui[b / LANES][b % LANES] = shifted(f.x, bi, b, r);
      }
    }
    for (int a = 0; a < B; ++a) {
      const double u = ri[a / LANES][a % LANES];
      if (u == 0.0) continue;
      for (int v = 0; v < BV; ++v) sxy[a][v] += u * rj[v];
    }
  }
}

// Lane masks of the pairs that count on a diagonal tile: those of row a
// with a later series b > a.
struct PairMasks {
  v4l upper[B][BV];
  PairMasks() {
    for (int a = 0; a < B; ++a)
      for (int v = 0; v < BV; ++v)
        for (int l = 0; l < LANES; ++l) upper[a][v][l] = v * LANES + l > a ? -1 : 0;
  }
};
const PairMasks pair_masks;

// Moves the tile of blocks ki and kj over the windows ka..kb of the chunk:
// the sums slide by the step's rows, then every pair's correlation is
// formed and the positive ones go into the window's count, sum and sum of
// squares. On the diagonal tile only the pairs a < b count. The last row of
// each step slides in the same pass over the tile that forms the
// correlations.
template <bool diag>
inline __attribute__((always_inline)) void tile_body(const Frame& f, const Chunk& c, const Tile& tl) {
  Work& w = work();
  const int ki = tl.ki, kj = tl.kj, ka = tl.ka, kb = tl.kb;
  Partial* out = &w.partials[tl.at];
  const Block& bi = w.blocks[ki];
  const Block& bj = w.blocks[kj];
  const std::size_t oi = static_cast<std::size_t>(ki) * CHUNK_ROWS * BV;
  const std::size_t oj = static_cast<std::size_t>(kj) * CHUNK_ROWS * BV;
  const Layout li(oi), lj(oj);
  alignas(32) v4d sxy[B][BV];
  tile_start(f, c, bi, bj, li, lj, ka, sxy);
  const v4d* uouti = li.uout;
  const v4d* uini = li.uin;
  const v4d* uoutj = lj.uout;
  const v4d* uinj = lj.uin;
  const double W = f.W;
  const v4d zero{};
  static const v4d none[BV] = {};
  const auto& upper = pair_masks.upper;
  for (int k = ka; k <= kb; ++k) {
    const int t = k - c.k0;
    // Row q of the layout leaves the window and row q + W enters it.
    int last = -1;
    if (k > ka) {
      last = t * f.step - 1;
      for (int q = (t - 1) * f.step; q < last; ++q)
        for (int a = 0; a < B; ++a) {
          if (k > bi.khi[a]) continue;
          const double e = uini[q * BV + a / LANES][a % LANES], o = uouti[q * BV + a / LANES][a % LANES];
          for (int v = 0; v < BV; ++v) sxy[a][v] += e * uinj[q * BV + v] - o * uoutj[q * BV + v];
        }
    }
    const v4d* ei = last >= 0 ? &uini[last * BV] : none;
    const v4d* oi2 = last >= 0 ? &uouti[last * BV] : none;
    const v4d* ej = last >= 0 ? &uinj[last * BV] : none;
    const v4d* oj2 = last >= 0 ? &uoutj[last * BV] : none;
    const v4d* meani = &w.mean[oi + t * BV].v;
    const v4d* spreadi = &w.spread[oi + t * BV].v;
    const v4d* meanj = &w.mean[oj + t * BV].v;
    const v4d* spreadj = &w.spread[oj + t * BV].v;
    // Two sets of accumulators, for the even and the odd vectors of a row.
    v4d sum0{}, sum1{}, sq0{}, sq1{};
    v4l n0{}, n1{};
    for (int a = 0; a < B; ++a) {
      // A series past its last window is never correlated again: its sums
      // need not move on.
      if (k > bi.khi[a]) continue;
      const double e = ei[a / LANES][a % LANES], o = oi2[a / LANES][a % LANES];
      const double si = spreadi[a / LANES][a % LANES];
      if (si == 0.0) {
        for (int v = 0; v < BV; ++v) sxy[a][v] += e * ej[v] - o * oj2[v];
        continue;
      }
      const double wmi = W * meani[a / LANES][a % LANES];
      const v4l* take_only = upper[a];
#pragma GCC unroll 8
      for (int v = 0; v < BV; v += 2) {
        const v4d s0 = sxy[a][v] + e * ej[v] - o * oj2[v];
        const v4d s1 = sxy[a][v + 1] + e * ej[v + 1] - o * oj2[v + 1];
        sxy[a][v] = s0;
        sxy[a][v + 1] = s1;
        v4d r0 = (s0 - wmi * meanj[v]) * (si * spreadj[v]);
        v4d r1 = (s1 - wmi * meanj[v + 1]) * (si * spreadj[v + 1]);
        v4l t0 = r0 > zero, t1 = r1 > zero;
        if (diag) {
          t0 &= take_only[v];
          t1 &= take_only[v + 1];
        }
        r0 = (v4d)((v4l)r0 & t0);
        r1 = (v4d)((v4l)r1 & t1);
        sum0 += r0;
        sum1 += r1;
        sq0 += r0 * r0;
        sq1 += r1 * r1;
        n0 -= t0;
        n1 -= t1;
      }
    }
    const v4d sum = sum0 + sum1, sumsq = sq0 + sq1;
    const v4l count = n0 + n1;
    double s = 0.0, ss = 0.0;
    long long n = 0;
    for (int l = 0; l < LANES; ++l) {
      s += sum[l];
      ss += sumsq[l];
      n += count[l];
    }
    out[k - ka] = Partial{s, ss, n};
  }
}

// The tile loop built for processors with AVX2 and FMA, and for any other.
// Neither fuses a multiply and an add, so both give the same bits.
template <bool diag>
__attribute__((target("avx2,fma"))) void tile_avx2(const Frame& f, const Chunk& c, const Tile& tl) {
  tile_body<diag>(f, c, tl);
}
template <bool diag>
void tile_plain(const Frame& f, const Chunk& c, const Tile& tl) {
  tile_body<diag>(f, c, tl);
}
bool has_avx2_fma() {
  static const bool has = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
  return has;
}
bool plain_tiles = false;  // the plain loop even where AVX2 and FMA are at hand
void tile(const Frame& f, const Chunk& c, const Tile& tl) {
  const bool avx2 = !plain_tiles && has_avx2_fma();
  if (tl.ki == tl.kj)
    (avx2 ? tile_avx2<true> : tile_plain<true>)(f, c, tl);
  else
    (avx2 ? tile_avx2<false> : tile_plain<false>)(f, c, tl);
}

// Chunk `index` (windows from index nk on) with its live blocks.
Chunk chunk_of(const Frame& f, int nblk, int nk, int index) {
  Work& w = work();
  Chunk ch;
  ch.k0 = index * nk;
  ch.k1 = std::min(f.K - 1, ch.k0 + nk - 1);
  ch.nk = ch.k1 - ch.k0 + 1;
  ch.rows = (ch.nk - 1) * f.step;
  grow(w.live, nblk);
  ch.nlive = 0;
  for (int kb = 0; kb < nblk; ++kb) {
    const Block& blk = w.blocks[kb];
    if (blk.kmin <= ch.k1 && blk.kmax >= ch.k0) w.live[ch.nlive++] = kb;
  }
  return ch;
}

// The tiles of the chunk's live blocks, pair by pair in the order their
// sums are added.
void list_tiles(Chunk& ch) {
  Work& w = work();
  grow(w.tiles, static_cast<std::size_t>(ch.nlive) * (ch.nlive + 1) / 2);
  ch.nparts = 0;
  ch.ntiles = 0;
  for (int p = 0; p < ch.nlive; ++p)
    for (int q = p; q < ch.nlive; ++q) {
      const Block& bi = w.blocks[w.live[p]];
      const Block& bj = w.blocks[w.live[q]];
      const int ka = std::max({ch.k0, bi.kmin, bj.kmin});
      const int kb = std::min({ch.k1, bi.kmax, bj.kmax});
      if (ka > kb) continue;
      w.tiles[ch.ntiles++] = Tile{w.live[p], w.live[q], ka, kb, ch.nparts};
      ch.nparts += kb - ka + 1;
    }
  grow(w.partials, ch.nparts);
}

// Adds the tiles' partial sums into the totals of the chunk's windows, tile
// after tile for each window, a stretch of windows per task.
void add_partials(const Chunk& ch) {
  constexpr int STRETCH = 16;
  const int nstretch = (ch.nk + STRETCH - 1) / STRETCH;
  parallel_for(nstretch, static_cast<double>(ch.nparts), [&](int s) {
    Work& w = work();
    const int lo = ch.k0 + s * STRETCH, hi = std::min(ch.k1, lo + STRETCH - 1);
    for (int t = 0; t < ch.ntiles; ++t) {
      const Tile& tl = w.tiles[t];
      for (int k = std::max(lo, tl.ka); k <= std::min(hi, tl.kb); ++k) {
        const Partial& part = w.partials[tl.at + (k - tl.ka)];
        w.wsum[k] += part.sum;
        w.wsumsq[k] += part.sumsq;
        w.wcount[k] += part.count;
      }
    }
  });
}

// Count, sum and sum of squares of the positive correlations of every window.
void window_sums(const Frame& f, Mat<int> yeartable, int NS) {
  Work& w = work();
  std::fill(w.wsum.begin(), w.wsum.begin() + f.K, 0.0);
  std::fill(w.wsumsq.begin(), w.wsumsq.begin() + f.K, 0.0);
  std::fill(w.wcount.begin(), w.wcount.begin() + f.K, 0LL);
  const int nblk = make_blocks(f, yeartable, NS);
  const std::size_t per = static_cast<std::size_t>(nblk) * CHUNK_ROWS * BV;
  grow(w.uout, per);
  grow(w.uin, per);
  grow(w.mean, per);
  grow(w.spread, per);
  // A chunk's windows slide over at most CHUNK_ROWS rows.
  const int nk = std::max(1, CHUNK_ROWS / f.step);
  const int nchunks = (f.K + nk - 1) / nk;
  for (int i = 0; i < nchunks; ++i) {
    Chunk ch = chunk_of(f, nblk, nk, i);
    const double layout_steps = static_cast<double>(ch.nlive) * B * (3 * ch.rows + f.W) * STEPS_PER_VALUE;
    parallel_for(ch.nlive, layout_steps, [&](int p) { lay_out(f, ch, w.blocks[w.live[p]], w.live[p]); });
    list_tiles(ch);
    parallel_for(ch.ntiles, static_cast<double>(ch.nparts) * B * B, [&](int t) { tile(f, ch, w.tiles[t]); });
    add_partials(ch);
  }
}

// EPS (= RBAR x NEFF) of a year or window with n series, and NEFF.
double eps_of(double r, double n) {
  const double d = (1.0 - r) + r * n;
  return d > 0.0 ? r * n / d : 0.0;
}
double neff_of(double r, double n) {
  const double d = (1.0 - r) + r * n;
  return d > 0.0 ? n / d : 0.0;
}

void summary_line(std::string_view text, int v) { say(fmt_a(text, 36) + fmt_i(v, 5)); }

// RBAR1 in every row: linear between computed centres, the nearest computed
// value beyond the first and the last.
void fill_rbar1(Mat<float> rbaryear, int nyr, int ncentres) {
  const std::vector<int>& centres = work().centres;
  const std::vector<double>& v = work().rbar1;
  for (int i = 1; i <= nyr; ++i) {
    if (i <= centres[0]) {
      rbaryear(i, 2) = static_cast<float>(v[0]);
      continue;
    }
    if (i >= centres[ncentres - 1]) {
      rbaryear(i, 2) = static_cast<float>(v[ncentres - 1]);
      continue;
    }
    const int m = static_cast<int>(std::upper_bound(centres.begin(), centres.begin() + ncentres, i) - centres.begin());
    const double t = static_cast<double>(i - centres[m - 1]) / (centres[m] - centres[m - 1]);
    rbaryear(i, 2) = static_cast<float>(v[m - 1] + t * (v[m] - v[m - 1]));
  }
}

// RBAR2: the mean RBAR1 over each run of years with the same sample count.
void constant_sample(Mat<float> rbaryear, int nyr) {
  int first = 1;
  for (int i = 1; i <= nyr; ++i) {
    if (i < nyr && static_cast<int>(rbaryear(i + 1, 1)) == static_cast<int>(rbaryear(i, 1))) continue;
    double s = 0.0;
    for (int t = first; t <= i; ++t) s += rbaryear(t, 2);
    const float mean = static_cast<float>(s / (i - first + 1));
    for (int t = first; t <= i; ++t) rbaryear(t, 4) = mean;
    first = i + 1;
  }
}

void adjust(Mat<float> rbarchron, Mat<float> rbaryear, int nyr) {
  float mean, sd;
  mnsd(rbarchron.col(1), nyr, mean, sd);
  for (int i = 1; i <= nyr; ++i) {
    const double n = static_cast<int>(rbaryear(i, 1));
    const double r1 = rbaryear(i, 2), r2 = rbaryear(i, 4);
    rbaryear(i, 3) = static_cast<float>(neff_of(r1, n));
    rbaryear(i, 5) = static_cast<float>(neff_of(r2, n));
    const double dev = rbarchron(i, 1) - mean;
    rbarchron(i, 2) = static_cast<float>(mean + dev * std::sqrt(eps_of(r1, n)));
    rbarchron(i, 3) = static_cast<float>(mean + dev * std::sqrt(eps_of(r2, n)));
  }
}

// No window could be computed: markers in the per-year columns and the
// chronology left as it is.
void no_windows(Mat<float> rbarchron, Mat<float> rbaryear, int nyr) {
  for (int i = 1; i <= nyr; ++i) {
    for (int c = 2; c <= 5; ++c) rbaryear(i, c) = RBAR_NONE;
    rbarchron(i, 2) = rbarchron(i, 3) = rbarchron(i, 1);
  }
}

std::string eps_field(float r, double n) {
  return fmt_f(r == RBAR_NONE ? RBAR_NONE : eps_of(r, n), 8, 3);
}

void write_table(std::FILE* table, Mat<float> rbaryear, int ify, int nyr) {
  write_line(table, " YEAR     NC   RBAR1    EPS1   NEFF1   RBAR2    EPS2   NEFF2");
  for (int i = 1; i <= nyr; ++i) {
    const int n = static_cast<int>(rbaryear(i, 1));
    write_line(table, fmt_i(ify + i - 1, 5) + fmt_i(n, 7) + fmt_f(rbaryear(i, 2), 8, 3) +
                          eps_field(rbaryear(i, 2), n) + fmt_f(rbaryear(i, 3), 8, 3) + fmt_f(rbaryear(i, 4), 8, 3) +
                          eps_field(rbaryear(i, 4), n) + fmt_f(rbaryear(i, 5), 8, 3));
  }
}

// The number of values present in each row 1..nyr over columns 1..NS:
// only the rows of a series' own years can hold its values.
void count_present(Mat<float> x, Mat<int> yeartable, int NS, int nyr) {
  std::vector<int>& present = work().present;
  grow(present, nyr + 1);
  std::fill(present.begin(), present.begin() + nyr + 1, 0);
  const int ify = yeartable(NS + 1, 1);
  for (int j = 1; j <= NS; ++j) {
    const int rf = std::max(1, yeartable(j, 1) - ify + 1), rl = std::min(nyr, yeartable(j, 2) - ify + 1);
    for (int i = rf; i <= rl; ++i) present[i] += x(i, j) != -999.0f;
  }
}

}  // namespace

bool runbar_vector_tiles(bool on) {
  plain_tiles = !on;
  return on && has_avx2_fma();
}

void runbar(Mat<float> x, Mat<float> rbarchron, Mat<int> yeartable, int NS, Mat<float> rbarwin,
            Mat<float> rbaryear, int& nwindows, int& window, int& overlap, std::FILE* table, int quiet) {
  nwindows = 0;
  const int ify = yeartable(NS + 1, 1), ily = yeartable(NS + 1, 2);
  const int nyr = ily - ify + 1;
  if (window % 2 == 0) {
    overlap = window;
    window += 1;
  }
  if (quiet == 0) {
    say_empty();
    summary_line(" Running RBAR window length: ", window);
    summary_line(" Running RBAR window overlap: ", overlap);
  }
  const int W = window;
  // An overlap of the whole window or more would never move on.
  const int step = std::max(1, W - overlap);
  const int K = W >= 1 && nyr >= W ? (nyr - W) / step + 1 : 0;
  Work& w = work();
  grow(w.wsum, K);
  grow(w.wsumsq, K);
  grow(w.wcount, K);
  grow(w.rbar1, K);
  grow(w.centres, K);
  const Frame f{x, W, step, K, nyr};
  if (K > 0) window_sums(f, yeartable, NS);
  count_present(x, yeartable, NS, nyr);
  long long cells = 0;
  for (int r = 1; r < W && r <= nyr; ++r) cells += w.present[r];
  for (int k = 0; k < K; ++k) {
    const int s = f.start(k);
    // Present cells of rows s .. s + W - 1.
    if (k == 0) {
      cells += w.present[s + W - 1];
    } else {
      for (int r = f.start(k - 1); r < s; ++r) cells -= w.present[r];
      for (int r = f.start(k - 1) + W; r < s + W; ++r) cells += w.present[r];
    }
    float rbar, sd, se;
    rbar_of(w.wcount[k], w.wsum[k], w.wsumsq[k], rbar, sd, se);
    if (rbar == RBAR_NONE) continue;
    const int centre = s + W / 2;
    const double N = static_cast<double>(cells) / W;
    const int m = ++nwindows;
    rbarwin(m, 1) = static_cast<float>(ify + centre - 1);
    rbarwin(m, 2) = static_cast<float>(w.wcount[k]);
    rbarwin(m, 3) = rbar;
    rbarwin(m, 4) = sd;
    rbarwin(m, 5) = se;
    rbarwin(m, 6) = static_cast<float>(eps_of(rbar, N));
    rbarwin(m, 7) = static_cast<float>(N);
    w.centres[m - 1] = centre;
    w.rbar1[m - 1] = rbar;
  }
  if (quiet == 0) summary_line(" Running RBAR segments calculated: ", nwindows);
  if (nwindows > 0) {
    fill_rbar1(rbaryear, nyr, nwindows);
    constant_sample(rbaryear, nyr);
    adjust(rbarchron, rbaryear, nyr);
  } else {
    no_windows(rbarchron, rbaryear, nyr);
  }
  write_table(table, rbaryear, ify, nyr);
}
