#include "platform/console.h"

#include <iostream>
#include <vector>

#include "platform/fields.h"
#include "platform/files.h"

namespace {

struct Console {
  std::istream* in = &std::cin;
  std::ostream* out = &std::cout;
};

// The streams are only pointed to, not owned, so streams given to console_bind must outlive their
// use here.
Console& con() {
  static Console c;
  return c;
}

// Splits the next non-empty lines into items until `count` are there.
void next_items(std::size_t count, std::vector<std::string>& items) {
  // A line is always split to its end, so more than `count` items may come back. Separators in a
  // row count as one: "1,,2" gives two items, not an empty one between them. A count of zero reads
  // no line.
  items.clear();
  while (items.size() < count) {
    std::string line = read_answer();
    std::string item;
    bool in_item = false;
    for (char c : line) {
      if (c == ' ' || c == ',' || c == '\t') {
        if (in_item) items.push_back(item);
        item.clear();
        in_item = false;
      } else {
        item += c;
        in_item = true;
      }
    }
    if (in_item) items.push_back(item);
  }
}

template <class T, class Parse>
bool read_items(std::span<T> values, Parse parse) {
  std::vector<std::string> items;
  next_items(values.size(), items);
  // Conversion stops at the first bad item, but earlier values are already stored: "3 x" read into
  // two integers returns false with the first set to 3.
  for (std::size_t k = 0; k < values.size(); ++k)
    if (!parse(items[k], values[k])) return false;
  return true;
}

}  // namespace

void console_bind(std::istream& in, std::ostream& out) {
  con().in = &in;
  con().out = &out;
}

void console_flush() { con().out->flush(); }

namespace {

void put(std::string_view text, bool line_end) {
  if (HeldOutput* held = held_output()) {
    hold_text(*held, nullptr, text);
    if (line_end) hold_text(*held, nullptr, "\n");
    return;
  }
  *con().out << text;
  if (line_end) *con().out << '\n';
}

}  // namespace

void say(std::string_view line) { put(line, true); }
void say_empty() { put("", true); }
void say_text(std::string_view text) { put(text, false); }

void prompt(std::string_view question, int col) {
  std::string line = ' ' + std::string(question);
  if (static_cast<int>(line.size()) < col - 1) line.resize(static_cast<std::size_t>(col - 1), ' ');
  *con().out << line << "==> " << std::flush;
}

void ask(std::string_view question, int col) {
  say_empty();
  prompt(question, col);
}

bool read_answer_or_end(std::string& line) {
  // Every wait for the user passes here: what the run has written so far
  // is on disk while it waits, should the console be closed instead.
  flush_all();
  line.clear();
  // At most LINE_CAP characters are kept; the rest of the line is passed over.
  std::istream& in = *con().in;
  bool any = false;
  for (char c; in.get(c) && c != '\n';) {
    any = true;
    if (line.size() < LINE_CAP) line += c;
  }
  if (!any && !in) return false;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return true;
}

std::string read_answer() {
  std::string line;
  if (!read_answer_or_end(line)) {
    say_empty();
    say(" End of console input: the run ends here.");
    // end_run does not return, so a caller of read_answer only ever gets a line that was really
    // read.
    end_run(1);
  }
  return line;
}

std::string read_answer(int len) { return fmt_a(read_answer(), len); }

void pause(std::string_view message) {
  say(' ' + std::string(message));
  console_wait_return();
}

void console_wait_return() {
  if (HeldOutput* held = held_output()) {
    held->push_back(HeldPart{nullptr, true, {}});
    return;
  }
  read_answer();
}

bool read_ints(std::span<int> values) {
  return read_items(values, [](const std::string& item, int& v) {
    long long x;
    // The range is symmetric, so -2147483648 is refused even though a 32-bit int could hold it.
    if (!parse_int(item, x) || x < -2147483647LL || x > 2147483647LL) return false;
    v = static_cast<int>(x);
    return true;
  });
}

bool read_reals(std::span<double> values) {
  return read_items(values, [](const std::string& item, double& v) { return parse_real(item, v); });
}

bool read_reals(std::span<float> values) {
  return read_items(values, [](const std::string& item, float& v) {
    double x;
    if (!parse_real(item, x)) return false;
    v = static_cast<float>(x);
    return true;
  });
}
