#include "series/texthelpers.h"

#include <algorithm>

#include "platform/fields.h"

void blank(std::string& text) { std::fill(text.begin(), text.end(), ' '); }

void lalign(std::string& text) {
  std::size_t f = text.find_first_not_of(' ');
  if (f == std::string::npos || f == 0) return;
  std::size_t L = text.size();
  text = text.substr(f) + std::string(f, ' ');
  text.resize(L);
}

void intfrm(std::string& answer, std::string& layout) {
  std::size_t L = answer.size();
  std::size_t first = answer.find_first_not_of(' ');
  std::size_t b = first == std::string::npos ? 0 : first;
  std::size_t N = static_cast<std::size_t>(std::count_if(answer.begin(), answer.end(), [](char c) { return c != ' '; }));
  if (b >= 1) {
    // The block of N characters from the first non-blank, wherever the
    // other non-blanks stand.
    std::string block = answer.substr(b, N);
    block.resize(L, ' ');
    answer = block;
  }
  layout = fmt_a("(i" + std::to_string(N) + ")", 20);
}

void stringclean(std::string& text, int n) {
  std::size_t limit = std::min(text.size(), static_cast<std::size_t>(n));
  std::string kept;
  for (std::size_t i = 0; i < limit; ++i)
    if (text[i] != ' ') kept += text[i];
  kept.resize(limit, ' ');
  text.replace(0, limit, kept);
}

bool menu_number(std::string answer, int& value) {
  // The layout "(iN)" reads the first N characters, N the non-blank count of
  // the answer as typed (justifying may leave fewer of them in the first N);
  // "(i0)" reads no field at all and the read fails, and so does a field
  // holding a sign without digits ("-" is no number, not 0).
  std::size_t N = static_cast<std::size_t>(std::count_if(answer.begin(), answer.end(), [](char c) { return c != ' '; }));
  std::string layout;
  intfrm(answer, layout);
  const std::string_view field = std::string_view(answer).substr(0, N);
  if (field.find_first_of("0123456789") == std::string_view::npos) return false;
  long long v;
  if (!read_int_field(field, v) || v < -2147483647LL || v > 2147483647LL) return false;
  value = static_cast<int>(v);
  return true;
}

std::string stem_of(const std::string& dataname) {
  std::size_t L = dataname.find_last_not_of(' ');
  std::string name = dataname.substr(0, L == std::string::npos ? 1 : L + 1);
  std::size_t slash = name.rfind('/');
  std::size_t dot = name.find('.', slash == std::string::npos ? 0 : slash + 1);
  return dot == std::string::npos ? name : name.substr(0, dot);
}
