#include "tests/support/rwl.h"

#include <iostream>
#include <sstream>

#include "platform/console.h"
#include "platform/files.h"
#include "series/trrw.h"

std::vector<RwlSeries> read_rwl(const std::string& path) {
  TextFile* f = open_read(path);
  std::vector<float> buffer(6000);
  TrrwArgs a;
  a.in = f;
  a.values = Vec<float>{buffer.data(), 6000};
  std::vector<std::string> titles(3, std::string(100, ' '));
  a.titles = Vec<std::string>{titles.data(), 3};
  std::ostringstream quiet;
  std::istringstream none;
  console_bind(none, quiet);
  std::vector<RwlSeries> series;
  for (;;) {
    trrw(a, "mr");
    if (a.state == -999 || a.n < 1) break;
    series.push_back({a.id, a.firstyear, std::vector<float>(buffer.begin(), buffer.begin() + a.n)});
  }
  close_file(f);
  console_bind(std::cin, std::cout);
  return series;
}
