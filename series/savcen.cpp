#include "series/savcen.h"

#include "platform/console.h"
#include "platform/fields.h"
#include "platform/files.h"
#include "series/texthelpers.h"
#include "series/trrw.h"

namespace {

// The stamp must have four characters, since it replaces four title columns, and the tag six, the
// width trrw writes.
struct CodeTexts {
  char code;
  const char* namepart;
  const char* stamp;
  const char* tag;
};

const CodeTexts CODES[] = {
    {'2', "_mnsl=", "MNSL", "mnsl  "}, {'3', "_mxsy=", "MXSY", "mxsy  "}, {'4', "_mnsy=", "MNSY", "mnsy  "},
    {'5', "_trunb=", "TRNB", "trnb  "}, {'6', "_truna=", "TRNA", "trna  "}, {'7', "_comm=", "COMM", "comm  "},
};

const CodeTexts& texts_of(char cencode) {
  for (const CodeTexts& t : CODES)
    if (t.code == cencode) return t;
  return CODES[0];
}

// The value right-aligned in w columns. A value too wide for them keeps all
// its digits: asterisks would give different selections the same file.
std::string value_field(int v, int w) {
  std::string digits = std::to_string(v);
  return static_cast<int>(digits.size()) >= w ? digits : fmt_i(v, w);
}

}  // namespace

std::string censored_name(char cencode, int p1, int p2, const std::string& dataname) {
  std::string value;
  if (cencode == '7')
    value = value_field(p1, 4) + "-" + value_field(p2, 4);
  else if (cencode == '3' || cencode == '4')
    value = value_field(p1, 4);
  else
    value = value_field(p1, p1 < 100 ? 2 : p1 < 1000 ? 3 : 4);
  return stem_of(dataname) + texts_of(cencode).namepart + value + ".txt";
}

void savcen(char cencode, int p1, int p2, SeriesSet& s, const std::string& dataname) {
  const CodeTexts& t = texts_of(cencode);
  const std::string name = censored_name(cencode, p1, p2, dataname);
  std::FILE* f = open_write(name);
  if (!f) io_failure(" Cannot create the file for censored data " + name);
  say_empty();
  say(" File for censored data created: " + (name.size() < 80 ? fmt_a(name, 80) : name));
  for (int k = 1; k <= 3; ++k) {
    std::string& title = s.titles(k);
    // Padding comes first because replace needs offset 84 to exist.
    title = fmt_a(title, 100).replace(84, 4, t.stamp);
    write_line(f, title);
  }
  TrrwArgs a;
  a.unit = f;
  a.tag = t.tag;
  for (int k = 1; k <= s.NS; ++k) {
    a.id = s.seriesid(k);
    a.firstyear = s.yeartable(k, 1);
    // A series with a count below 1 is passed on too, but trrw writes no line for it.
    a.n = s.yeartable(k, 3);
    a.values = s.ringwidths.col(k);
    trrw(a, "mw");
  }
  close_file(f);
}
