#include "series/layout.h"

#include <cctype>

#include "platform/fields.h"
#include "platform/files.h"

namespace {

bool is_data(char code) {
  return code == 'F' || code == 'E' || code == 'G' || code == 'D' || code == 'I';
}

// Recursive descent over the layout text, blanks removed and upper case.
struct Parser {
  std::string s;
  std::size_t i = 0;
  Layout& layout;

  // The '\0' past the end matches no descriptor or digit, so callers need no bounds test of their
  // own.
  char peek() const { return i < s.size() ? s[i] : '\0'; }

  // Returns false so that callers can pass it straight on; they stop at once, which keeps the
  // first reason.
  bool fail(const std::string& why) {
    layout.error = why;
    return false;
  }

  // Digits at the cursor; false (value untouched) when there are none.
  bool number(int& value) {
    if (!std::isdigit(static_cast<unsigned char>(peek()))) return false;
    long long v = 0;
    while (std::isdigit(static_cast<unsigned char>(peek()))) {
      v = v * 10 + (s[i++] - '0');
      // The limit keeps the value within the range of int.
      if (v > 1000000) return false;
    }
    value = static_cast<int>(v);
    return true;
  }

  // A real descriptor's "w.d", and for E and G an optional exponent width.
  bool real_width(LayoutItem& item) {
    if (!number(item.w) || item.w < 1) return fail("a field width is missing in the layout");
    if (peek() == '.') {
      ++i;
      if (!number(item.d)) return fail("the decimals of a field are missing in the layout");
    } else if (item.code != 'G') {
      return fail("the decimals of a field are missing in the layout");
    }
    // The exponent width is checked and then dropped, as reading uses only w and d: "E12.4E3"
    // gives w 12 and d 4. An E right after the decimals of a G or E field is taken as this part,
    // so a comma must stand before a following E descriptor.
    if ((item.code == 'E' || item.code == 'G') && peek() == 'E') {
      ++i;
      int e = 0;
      if (!number(e)) return fail("an exponent width is missing in the layout");
    }
    return true;
  }

  // The digits after the point are required but not kept: "I5.3" reads like "I5".
  bool int_width(LayoutItem& item) {
    if (!number(item.w) || item.w < 1) return fail("a field width is missing in the layout");
    if (peek() == '.') {
      ++i;
      int m = 0;
      if (!number(m)) return fail("the digits of an integer field are missing in the layout");
    }
    return true;
  }

  // One item after its optional repeat count.
  bool item(int repeat, bool counted) {
    LayoutItem it;
    it.code = peek();
    it.repeat = repeat;
    if (it.code == '\0') return fail("the layout ends before its closing parenthesis");
    ++i;
    switch (it.code) {
      case '(':
        // group expects the parenthesis at the cursor and appends its own item, so the step is
        // undone and `it` is left unused.
        --i;
        return group(repeat);
      case 'F':
      case 'E':
      case 'G':
      case 'D':
        if (!real_width(it)) return false;
        break;
      case 'I':
        if (!int_width(it)) return false;
        break;
      case 'X':
        // The number before X is a distance and not a repeat: "10X" becomes one item with w 10,
        // and a bare "X" moves one column.
        it.w = counted ? repeat : 1;
        it.repeat = 1;
        break;
      case 'T':
        if (peek() == 'L' || peek() == 'R') it.code = s[i++];
        // T counts columns from 1, so "T0" is refused, while "TL0" and "TR0" are accepted and move
        // nothing.
        if (counted || !number(it.w) || (it.code == 'T' && it.w < 1))
          return fail("a tab position is missing in the layout");
        break;
      case '/':
        break;
      default:
        return fail(std::string("the layout holds the unknown descriptor \"") + it.code + "\"");
    }
    layout.items.push_back(it);
    return true;
  }

  // A parenthesised list at the cursor.
  bool group(int repeat) {
    if (peek() != '(') return fail("a layout begins with \"(\"");
    ++i;
    int open = static_cast<int>(layout.items.size());
    LayoutItem it;
    it.code = '(';
    it.repeat = repeat;
    layout.items.push_back(it);
    while (peek() != ')') {
      // Commas are optional: "(2XI3)" gives the same items as "(2X,I3)". At the end of the text
      // item fails on '\0', which ends this loop when a parenthesis is missing.
      if (peek() == ',') {
        ++i;
        continue;
      }
      int r = 1;
      bool counted = number(r);
      if (counted && r < 1) return fail("a repeat count of 0 in the layout");
      if (!item(r, counted)) return false;
    }
    ++i;
    it.code = ')';
    it.repeat = 1;
    // Links are indexes because the vector may move its items as it grows. "(F8.3,2(X,I3))" fills
    // items 0 to 6, with 0 linked to 6 and 2 linked to 5.
    it.match = open;
    layout.items[open].match = static_cast<int>(layout.items.size());
    layout.items.push_back(it);
    return true;
  }
};

bool holds_data(const Layout& layout, int open) {
  for (int k = open; k <= layout.items[open].match; ++k)
    if (is_data(layout.items[k].code)) return true;
  return false;
}

// Where the lines come from: a file, or one given line.
struct Cursor {
  TextFile* f = nullptr;
  std::string_view fixed;
  bool fixed_used = false;
  std::string record;
  std::size_t pos = 0;

  bool next_record() {
    pos = 0;
    if (f) return read_line(f, record);
    if (fixed_used) return false;
    fixed_used = true;
    record.assign(fixed);
    return true;
  }

  // The next w columns, blanks past the end of the line.
  std::string field(int w) {
    std::string text;
    // substr throws when it starts beyond the end, and X or T may have moved pos there. With
    // "12345", pos 3 and w 4 the result is "45" and two blanks, and pos becomes 7.
    if (pos < record.size()) text = record.substr(pos, static_cast<std::size_t>(w));
    text.resize(static_cast<std::size_t>(w), ' ');
    pos += static_cast<std::size_t>(w);
    return text;
  }
};

bool read_value(const LayoutItem& it, const std::string& text, double& v) {
  if (it.code == 'I') {
    long long i = 0;
    if (!read_int_field(text, i)) return false;
    v = static_cast<double>(i);
    return true;
  }
  return read_real_field(text, it.d, v);
}

bool read_value(const LayoutItem& it, const std::string& text, long long& v) {
  // A real descriptor is refused whatever the field holds, and the read ends with LAYOUT_BADVALUE.
  if (it.code != 'I' && it.code != 'G') return false;
  return read_int_field(text, v);
}

template <class T>
struct Reading {
  const Layout& layout;
  Cursor& cursor;
  std::span<T> values;
  std::size_t k = 0;
  LayoutStatus status = LAYOUT_OK;
  // Ends the loops at every depth of nesting; it is also set when all values are filled, with
  // status still LAYOUT_OK.
  bool stop = false;

  void run_group(int open) {
    int close = layout.items[open].match;
    for (int r = 0; r < layout.items[open].repeat && !stop; ++r) {
      for (int i = open + 1; i < close && !stop;) {
        if (layout.items[i].code == '(') {
          run_group(i);
          // The nested group has done its own repeats, so the walk goes on behind its closing
          // parenthesis.
          i = layout.items[i].match + 1;
        } else {
          run_item(layout.items[i++]);
        }
      }
    }
  }

  void run_item(const LayoutItem& it) {
    switch (it.code) {
      case 'X':
      case 'R':
        cursor.pos += static_cast<std::size_t>(it.w);
        return;
      case 'T':
        // The parser guarantees w of at least 1, so this cannot wrap below zero: T5 sets pos to 4.
        cursor.pos = static_cast<std::size_t>(it.w - 1);
        return;
      case 'L':
        // pos is unsigned, so moving left stops at the line's start: TL5 from pos 3 gives 0.
        cursor.pos = cursor.pos > static_cast<std::size_t>(it.w) ? cursor.pos - it.w : 0;
        return;
      case '/':
        for (int r = 0; r < it.repeat && !stop; ++r) new_record();
        return;
      default:
        break;
    }
    for (int r = 0; r < it.repeat && !stop; ++r) {
      // A full list is noticed only at the next data field, so position items behind the last
      // value still run: "(I3,/)" asked for one number also takes the following line.
      if (k == values.size()) {
        stop = true;
        return;
      }
      if (!read_value(it, cursor.field(it.w), values[k])) {
        status = LAYOUT_BADVALUE;
        stop = true;
        return;
      }
      ++k;
    }
  }

  void new_record() {
    if (cursor.next_record()) return;
    status = LAYOUT_END;
    stop = true;
  }

  LayoutStatus run() {
    new_record();
    if (!stop) run_group(0);
    // Each further round takes a new line and only the resuming group, with its repeat count.
    // "(I4,2(X,F5.1))" asked for 5 values reads three from the first line and two from the second.
    while (!stop && k < values.size()) {
      new_record();
      if (!stop) run_group(layout.reversion);
    }
    return status;
  }
};

template <class T>
LayoutStatus read_with(const Layout& layout, Cursor& cursor, std::span<T> values) {
  if (layout.items.empty()) return LAYOUT_BADVALUE;
  Reading<T> reading{layout, cursor, values};
  return reading.run();
}

}  // namespace

bool layout_parse(std::string_view text, Layout& layout) {
  layout.items.clear();
  layout.reversion = 0;
  layout.error.clear();
  Parser p{std::string(), 0, layout};
  for (char c : text)
    if (c != ' ') p.s += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (!p.group(1)) {
    // The items go but the error text stays for the caller.
    layout.items.clear();
    return false;
  }
  // Reading goes on with the last group directly inside the outer list.
  for (int k = 1; k < static_cast<int>(layout.items.size()) - 1; ++k) {
    if (layout.items[k].code == '(') {
      layout.reversion = k;
      // Jumping to the closing parenthesis passes over nested groups, so the last group directly
      // inside the outer list wins.
      k = layout.items[k].match;
    }
  }
  // "(F8.3,(X))" is refused in spite of its F8.3, because later lines would be read with "(X)"
  // alone and fill nothing.
  if (!holds_data(layout, layout.reversion)) {
    layout.error = "the layout holds no field to read a number with";
    layout.items.clear();
    return false;
  }
  return true;
}

LayoutStatus layout_read(const Layout& layout, TextFile* f, std::span<double> values) {
  Cursor cursor;
  cursor.f = f;
  return read_with(layout, cursor, values);
}

LayoutStatus layout_read(const Layout& layout, TextFile* f, std::span<long long> values) {
  Cursor cursor;
  cursor.f = f;
  return read_with(layout, cursor, values);
}

LayoutStatus layout_read(const Layout& layout, std::string_view line, std::span<double> values) {
  Cursor cursor;
  // f stays null, which makes next_record hand out this line once and then report the end.
  cursor.fixed = line;
  return read_with(layout, cursor, values);
}

LayoutStatus layout_read(const Layout& layout, std::string_view line, std::span<long long> values) {
  Cursor cursor;
  cursor.fixed = line;
  return read_with(layout, cursor, values);
}
