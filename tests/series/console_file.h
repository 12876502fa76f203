// A data file in a temporary folder, and the console bound to strings: the
// answers typed and the text shown.
#pragma once

#include <cstdio>
#include <iostream>
#include <sstream>
#include <string>

#include "platform/console.h"
#include "platform/files.h"
#include "tests/support/program.h"

struct ConsoleFile {
  TempDir dir;
  std::istringstream in;
  std::ostringstream out;
  TextFile* unit = nullptr;

  explicit ConsoleFile(const std::string& answers = "") : in(answers) { console_bind(in, out); }
  ~ConsoleFile() {
    close_file(unit);
    console_bind(std::cin, std::cout);
  }
  ConsoleFile(const ConsoleFile&) = delete;
  ConsoleFile& operator=(const ConsoleFile&) = delete;

  // Opens a file of the given text, or a copy of a file of tests/data.
  void open_text(const std::string& text) {
    dir.write("data.txt", text);
    open_path(dir.file("data.txt"));
  }
  void open_data(const std::string& name) {
    dir.copy_data(name);
    open_path(dir.file(name));
  }
  void open_path(const std::string& path) {
    close_file(unit);
    unit = open_read(path);
  }
  // New answers; the text shown so far is dropped.
  void answers(const std::string& text) {
    in.clear();
    in.str(text);
    out.str("");
  }
};
