#include "series/columns.h"

#include <algorithm>
#include <span>

#include "platform/console.h"
#include "platform/fields.h"
#include "platform/files.h"
#include "series/layout.h"
#include "series/loaddat.h"
#include "series/texthelpers.h"

namespace {

// Appends the items of one line: blanks, commas and tabs separate them; an
// item that begins with a quote runs to the matching quote, which is dropped.
// With `empty_cells`, nothing but blanks between two commas, or after a
// comma that ends the line, is an empty item of its own: the empty cell of
// a table.
void split_items(const std::string& line, std::vector<std::string>& items, bool empty_cells) {
  std::size_t i = 0, n = line.size();
  bool comma = false;  // a comma since the last item
  while (i < n) {
    char c = line[i];
    if (c == ',') {
      if (comma && empty_cells) items.emplace_back();
      comma = true;
      ++i;
      continue;
    }
    if (c == ' ' || c == '\t') {
      ++i;
      continue;
    }
    comma = false;
    if (c == '"' || c == '\'') {
      std::size_t close = line.find(c, i + 1);
      if (close == std::string::npos) close = n;
      items.push_back(line.substr(i + 1, close - i - 1));
      i = close + 1;
      continue;
    }
    std::size_t end = line.find_first_of(" ,\t", i);
    if (end == std::string::npos) end = n;
    items.push_back(line.substr(i, end - i));
    i = end;
  }
  if (comma && empty_cells) items.emplace_back();
}

// The first item of the next non-empty line, the line's start kept in `mark`.
bool first_item(TextFile* unit, std::string& item, std::size_t& mark) {
  static std::vector<std::string> items;
  mark = line_mark(unit);
  if (!read_file_items(unit, 1, items)) return false;
  item = items[0];
  return true;
}

bool year_of(const std::string& text, int& year) {
  long long y = 0;
  if (!parse_int(text, y) || y < -100000000LL || y > 100000000LL) return false;
  year = static_cast<int>(y);
  return true;
}

void rd1col_error(const char* what, const std::string& id, int k) {
  say(std::string(" Rd1col: ") + what);
  say("        Series: " + fmt_a(id, 8) + " Number: " + fmt_i(k, 5));
  pause("Hit return to continue ");
}

// The total number of columns, year column included: asked again until it
// is a number from 2 to the store's columns.
int ask_columns(const SeriesSet& s) {
  static Layout i4;
  if (i4.items.empty()) layout_parse("(i4)", i4);
  for (;;) {
    say_empty();
    say(" Enter the total number of columns in your file");
    say_text(" [Program assumes Col_1 contains the X values] : ");
    long long C = 0;
    std::string answer = read_answer(4);
    if (layout_read(i4, answer, std::span<long long>(&C, 1)) == LAYOUT_OK && C >= 2 && C <= s.ringwidths.cols)
      return static_cast<int>(C);
  }
}

// The sentinel of the empty cells, left-aligned in 8 characters; asked
// again when it is blank (blanks separate the cells).
std::string ask_sentinel() {
  for (;;) {
    say_empty();
    say(" Enter the sentinal value or character used to ");
    say_text(" pad the records [can not be spaces, if ******* enter *] : ");
    std::string sentinel = read_answer(8);
    lalign(sentinel);
    if (sentinel != std::string(8, ' ')) return sentinel;
  }
}

bool only_stars(const std::string& s) {
  std::size_t end = s.find_last_not_of(' ');
  return end != std::string::npos && s.find_first_not_of('*') > end;
}

// A cell of 8 characters against the sentinel; a sentinel of asterisks
// stands for any run of asterisks.
bool is_sentinel(const std::string& cell, const std::string& sentinel) {
  return cell == sentinel || (only_stars(sentinel) && only_stars(cell));
}

std::string trimmed8(const std::string& cell) {
  std::string t = fmt_a(cell, 8);
  return t.substr(0, t.find_last_not_of(' ') + 1);
}

bool rdmcol_error(SeriesSet& s, const char* message) {
  if (message) {
    say_empty();
    say(message);
  }
  enter_totals(s, 0, YearSpan{});
  return false;
}

const char* const BAD_VALUE = " Error reading y values check sentinel if ******* enter *";

enum RowRead { ROW_END, ROW_OK, ROW_SHORT };

// The cells of the next line that holds any; a line of empty cells only
// (",,," as spreadsheets end a sheet) is passed over as a blank line is. A
// row of the table is one line: a line with fewer cells than the table's
// columns is refused, since taking the rest from the next line would move
// every later value to another year.
RowRead read_row(TextFile* unit, std::size_t C, std::vector<std::string>& items) {
  static std::string line;
  do {
    if (!read_line(unit, line)) return ROW_END;
    items.clear();
    split_items(line, items, true);
  } while (std::all_of(items.begin(), items.end(), [](const std::string& item) { return item.empty(); }));
  if (items.size() < C) return ROW_SHORT;
  items.resize(C);
  return ROW_OK;
}

}  // namespace

bool read_file_items(TextFile* unit, std::size_t count, std::vector<std::string>& items, bool empty_cells) {
  items.clear();
  std::string line;
  while (items.size() < count) {
    if (!read_line(unit, line)) return false;
    split_items(line, items, empty_cells);
  }
  items.resize(count);
  return true;
}

bool rd1col(SeriesSet& s, TextFile* unit) {
  const int maxyears = s.ringwidths.rows, maxseries = s.ringwidths.cols;
  YearSpan span;
  std::string item;
  std::size_t mark = 0;
  int k = 0;  // the series read completely; a failed read keeps them
  auto finish = [&](bool read) {
    enter_totals(s, k, span);
    return read;
  };
  while (first_item(unit, item, mark)) {
    int next = k + 1;
    if (next > maxseries - 1) return finish(false);
    s.seriesid(next) = fmt_a(item, 8);
    int firstyear = 0;
    if (!first_item(unit, item, mark) || !year_of(item, firstyear)) {
      rd1col_error("Error reading series IYR value", s.seriesid(next), next);
      return finish(false);
    }
    // The values end at the first line that is not a number: the next
    // series' identifier, read again.
    int n = 0;
    while (first_item(unit, item, mark)) {
      double v = 0;
      if (!parse_real(item, v)) {
        line_back(unit, mark);
        break;
      }
      if (n == maxyears) return finish(false);
      put_width(s, ++n, next, static_cast<float>(v));
    }
    if (n == 0) {
      rd1col_error("No values for the series", s.seriesid(next), next);
      return finish(false);
    }
    if (!enter_series(s, next, firstyear, n, span)) return finish(false);
    k = next;
  }
  return finish(true);
}

bool rdmcol(SeriesSet& s, TextFile* unit) {
  const int maxyears = s.ringwidths.rows;
  int C = ask_columns(s);
  std::string sentinel = ask_sentinel();
  static std::vector<std::string> items;
  if (!read_file_items(unit, static_cast<std::size_t>(C), items, true)) return rdmcol_error(s, nullptr);
  for (int c = 2; c <= C; ++c) s.seriesid(c - 1) = fmt_a(items[static_cast<std::size_t>(c - 1)], 8);
  // Values of each series so far, kept for the run.
  static std::vector<int> count;
  count.assign(static_cast<std::size_t>(C), 0);
  int R = 0;
  for (RowRead row; (row = read_row(unit, static_cast<std::size_t>(C), items)) != ROW_END;) {
    if (row == ROW_SHORT) return rdmcol_error(s, BAD_VALUE);
    if (++R > maxyears) return rdmcol_error(s, nullptr);
    for (int k = 1; k < C; ++k) {
      // An empty cell holds no value, whatever the sentinel.
      if (items[static_cast<std::size_t>(k)].empty()) continue;
      std::string cell = fmt_a(items[static_cast<std::size_t>(k)], 8);
      if (is_sentinel(cell, sentinel)) continue;
      double v = 0;
      if (!parse_real(trimmed8(cell), v)) return rdmcol_error(s, BAD_VALUE);
      int& n = count[static_cast<std::size_t>(k)];
      if (n == 0) {
        int year = 0;
        if (!year_of(trimmed8(items[0]), year)) return rdmcol_error(s, " Error reading time steps");
        s.yeartable(k, 1) = year;
      }
      put_width(s, ++n, k, static_cast<float>(v));
    }
  }
  YearSpan span;
  for (int k = 1; k < C; ++k) {
    int n = count[static_cast<std::size_t>(k)];
    // A column of sentinels only has no first year: a wrong sentinel.
    if (n == 0) return rdmcol_error(s, BAD_VALUE);
    if (!enter_series(s, k, s.yeartable(k, 1), n, span)) return rdmcol_error(s, nullptr);
  }
  enter_totals(s, C - 1, span);
  return true;
}
