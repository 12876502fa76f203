#include "series/store.h"

SeriesSet series_store_unclaimed(SeriesStorage& s, int maxyears, int maxseries) {
  s.widths = lazy_mat(maxyears, maxseries, MISSING);
  s.years.assign(static_cast<std::size_t>(maxseries) * 3, 0);
  s.ids.assign(static_cast<std::size_t>(maxseries), std::string(8, ' '));
  s.titlelines.assign(3, std::string(100, ' '));
  SeriesSet set;
  set.ringwidths = s.widths.m;
  set.yeartable = Mat<int>{s.years.data(), maxseries, 3};
  set.seriesid = Vec<std::string>{s.ids.data(), maxseries};
  set.titles = Vec<std::string>{s.titlelines.data(), 3};
  return set;
}

SeriesSet series_store(SeriesStorage& s, int maxyears, int maxseries) {
  SeriesSet set = series_store_unclaimed(s, maxyears, maxseries);
  lazy_claim(s.widths, maxyears, maxseries);
  return set;
}
