// Feeds the console from a string and collects what it writes.
#pragma once

#include <iostream>
#include <sstream>
#include <string>

#include "platform/console.h"

struct ConsoleFeed {
  std::istringstream in;
  std::ostringstream out;
  explicit ConsoleFeed(const std::string& input) : in(input) { console_bind(in, out); }
  ~ConsoleFeed() { console_bind(std::cin, std::cout); }
  ConsoleFeed(const ConsoleFeed&) = delete;
  ConsoleFeed& operator=(const ConsoleFeed&) = delete;
};
