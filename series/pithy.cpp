#include "series/pithy.h"

#include <cstdio>
#include <span>
#include <string_view>

#include "platform/console.h"
#include "platform/fields.h"
#include "platform/files.h"
#include "series/layout.h"
#include "series/store.h"

namespace {

const std::string TEN(10, ' ');

// Drops trailing blanks only; leading ones stay, and a text of nothing but blanks becomes empty.
std::string trimmed(const std::string& s) {
  const std::size_t end = s.find_last_not_of(' ');
  return end == std::string::npos ? std::string() : s.substr(0, end + 1);
}

// An integer answer in free format, asked again until it is one.
int integer_answer(std::string_view question, bool empty_line) {
  int v = 0;
  for (;;) {
    if (empty_line) say_empty();
    prompt(question);
    if (read_ints(std::span<int>(&v, 1))) return v;
  }
}

// The pith offset file by name, asked until one exists.
std::string offset_file_name(const std::string& datafile) {
  say_empty();
  say(" NOTE: the order of pith offsets must follow the order");
  say(" of the file raw ring width records: " + datafile);
  for (;;) {
    ask("Okay? So enter pith offset file name here");
    const std::string answer = read_answer(50);
    // Tested before the lookup, so a path starting at the root ends the run instead of being
    // opened.
    if (answer[0] == '/') end_run(0);
    const std::string name = trimmed(answer);
    // A blank answer skips the lookup and gets the same "not found" message and a new question.
    if (!name.empty() && file_exists(name)) return name;
    say_empty();
    say_empty();
    say(TEN + "File > " + answer.substr(0, 25) + " < not found");
    pause("         Hit return to enter a new file name or / to quit program.");
  }
}

// The layout of the offset lines and the number of header lines.
void reading_method(std::string& layouttext, int& nheader) {
  for (;;) {
    say_empty();
    say_empty();
    say(" Select method to read the offset information:");
    say(" Single column offset i.e.  <i4>   [1]");
    say(" User defined fortran format       [2]");
    const int option = integer_answer("Enter option number", false);
    // Asked before the option is checked, so an option other than 1 or 2 repeats both questions.
    // Zero or a negative count skips no lines.
    nheader = integer_answer("Enter number of header lines to skip [none=0]", true);
    if (option == 1) {
      layouttext = "(i4)";
      return;
    }
    if (option == 2) {
      say_empty();
      say(" Enter format to read just the ");
      say(" offset values (within parentheses)");
      prompt("[e.g.,(2x,i3)]");
      // The typed layout is not checked here; if it cannot be parsed, read_offsets fails at the
      // first offset line and the user comes back to this menu.
      layouttext = read_answer(40);
      return;
    }
    say_empty();
    say(TEN + "Please enter 1 or 2 ");
    pause("         Hit RETURN and try again.");
  }
}

enum ReadResult { READ_DONE, READ_FAILED };

// An offset the regional curve can use for series k: none below 0, and
// none that would give a ring of the series a biological age past the age
// limit (no offset of the limit or more leaves room for a ring of any
// series, also of one beyond the data set's series).
bool usable_offset(long long value, int k, const SeriesSet& data) {
  if (value < 0 || value >= MAXYEARS) return false;
  if (k > data.NS) return true;
  const int rings = data.yeartable(k, 2) - data.yeartable(k, 1) + 1;
  return value + rings <= MAXYEARS;
}

// Echoes the header lines and reads one offset a line until the end of the
// file. A 3001st offset (maxseries + 1) ends the run.
ReadResult read_offsets(TextFile* f, const std::string& name, const std::string& layouttext, int nheader,
                        int maxseries, Vec<int> pithoffset, int& pithflag, const SeriesSet& data) {
  say_empty();
  say(" Reading offset file: " + name);
  std::string line;
  for (int k = 1; k <= nheader; ++k) {
    if (!read_line(f, line)) return READ_FAILED;
    say(' ' + fmt_i(k, 2) + "Title Line: " + line.substr(0, 80));
  }
  Layout layout;
  const bool parsed = layout_parse(layouttext, layout);
  pithflag = 1;
  int count = 0;
  while (read_line(f, line)) {
    long long value = 0;
    if (!parsed || layout_read(layout, line, std::span<long long>(&value, 1)) != LAYOUT_OK ||
        !usable_offset(value, count + 1, data))
      return READ_FAILED;
    if (count == maxseries) {
      say_empty();
      say(TEN + "The number of pith offset values read exceeds the");
      say(TEN + "the dimensions of the array in which they are stored");
      say_empty();
      say(TEN + "This is a fatal error, there is no recovery ");
      say(TEN + "Program Terminating ");
      end_run(1);
    }
    pithoffset(++count) = static_cast<int>(value);
  }
  return READ_DONE;
}

// After a read error: quit with "\" or try another way of reading.
void read_error(const std::string& name) {
  say_empty();
  say(TEN + "There was an error reading the pith offset ");
  say(TEN + "values in file  : " + name);
  say(TEN + "Do you want to try again? or quit?");
  say_text(TEN + "enter [\\] to quit  : ");
  std::string answer;
  // Repeats until the answer holds more than separators, so the search for the item's start below
  // always finds one.
  do {
    answer = read_answer();
  } while (answer.find_first_not_of(" ,\t") == std::string::npos);
  const std::size_t start = answer.find_first_not_of(" ,\t");
  const std::string item = answer.substr(start, answer.find_first_of(" ,\t", start) - start);
  if (item == "\\") {
    say(TEN + "Program Terminating ");
    end_run(0);
  }
}

}  // namespace

void pithy(int maxseries, Vec<int> pithoffset, int& pithflag, const std::string& datafile, const SeriesSet& data) {
  ask("Use a pith offset file? [T]rue or <[F]>alse");
  const std::string answer = read_answer();
  const char c = answer.empty() ? 'F' : answer[0];
  if (c == 'F' || c == 'f') {
    for (int k = 1; k <= maxseries; ++k) pithoffset(k) = 0;
    pithflag = 0;
    return;
  }
  const std::string name = offset_file_name(datafile);
  for (;;) {
    std::string layouttext;
    int nheader = 0;
    reading_method(layouttext, nheader);
    ReadRefusal refusal = READ_MISSING;
    TextFile* f = open_read(name, &refusal);
    if (f == nullptr && refusal == READ_MISSING) io_failure(" The pith offset file " + name + " cannot be opened.");
    // a file too large to be read holds no offsets that could be read
    const ReadResult result =
        f ? read_offsets(f, name, layouttext, nheader, maxseries, pithoffset, pithflag, data) : READ_FAILED;
    if (result == READ_DONE) {
      close_file(f);
      return;
    }
    read_error(name);
    close_file(f);
  }
}
