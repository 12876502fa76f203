#include "tests/support/xvfb.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "tests/support/process.h"

namespace {

// Reads the display number the server writes once it accepts clients.
int read_number(int fd, int timeout_ms) {
  std::string text;
  for (;;) {
    pollfd p{fd, POLLIN, 0};
    // The timeout applies to each byte, not to the whole number.
    if (poll(&p, 1, timeout_ms) <= 0) return -1;
    char c;
    if (read(fd, &c, 1) != 1) return -1;
    if (c == '\n') break;
    text += c;
  }
  return text.empty() ? -1 : std::atoi(text.c_str());
}

}  // namespace

XvfbDisplay::XvfbDisplay() {
  int fds[2];
  if (!make_pipe(fds)) return;
  const std::string fd = std::to_string(fds[1]);
  pid = spawn({"Xvfb", "-displayfd", fd, "-noreset", "-nolisten", "tcp", "-screen", "0", "1280x1024x24"},
              {.keep = fds[1]});
  close(fds[1]);
  if (pid > 0) number = read_number(fds[0], 20000);
  close(fds[0]);
}

XvfbDisplay::~XvfbDisplay() {
  if (pid <= 0) return;
  kill(pid, SIGTERM);
  waitpid(pid, nullptr, 0);
}
