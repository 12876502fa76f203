/*
 * Builds the names of a stage's output files, opens them with their title line, and passes each
 * series to trrw as one record. A caller opens the set, writes its series, then closes it.
 */
#include "engine/seriesfiles.h"

#include "platform/fields.h"
#include "platform/files.h"
#include "series/trrw.h"

std::string series_file_name(const Pass& p, std::string_view stage, int kind) {
  const bool resids = p.opt.residflag != 0;
  // Ratios are named RAW whatever powerflag says; residuals with powerflag 1 give, for stage SSF
  // and kind 2, stem_SSF_PTR_Resids.txt.
  const char* method = resids && p.opt.powerflag == 1 ? "PTR" : "RAW";
  const char* what[] = {"Data", "Curves", resids ? "Resids" : "Ratios"};
  return p.st.stem + "_" + std::string(stage) + "_" + method + "_" + what[kind] + ".txt";
}

SeriesFiles open_series_files(const Pass& p, std::string_view stage, bool withindex) {
  SeriesFiles files;
  std::FILE** slots[] = {&files.raw, &files.curves, &files.indices};
  // Without withindex the loop stops after kind 1, so files.indices stays null.
  for (int kind = 0; kind < (withindex ? 3 : 2); ++kind) {
    *slots[kind] = open_output(series_file_name(p, stage, kind));
    write_line(*slots[kind], fmt_a(p.data.titles(1), 100));
  }
  return files;
}

void close_series_files(SeriesFiles& files) {
  close_file(files.raw);
  close_file(files.curves);
  close_file(files.indices);
}

void write_series(std::FILE* file, const std::string& id, int firstyear, int n, Vec<float> values,
                  std::string_view tag) {
  // One object serves every call, so calls must not overlap.
  static TrrwArgs a;
  a.id = id;
  a.firstyear = firstyear;
  a.n = n;
  a.values = values;
  a.unit = file;
  a.tag = tag;
  trrw(a, "mw");
}
