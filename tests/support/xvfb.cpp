/*
 * Starts Xvfb as a child process and learns its display number through a pipe. The constructor
 * blocks until the number arrives or reading fails, which leaves it at -1; the destructor ends the
 * child and reaps it.
 */
#include "tests/support/xvfb.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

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
  if (pipe(fds) != 0) return;
  pid = fork();
  if (pid == 0) {
    prctl(PR_SET_PDEATHSIG, SIGTERM);  // never outlive a test that ends early
    close(fds[0]);
    int null = open("/dev/null", O_RDWR);
    dup2(null, 0);
    dup2(null, 1);
    dup2(null, 2);
    std::string fd = std::to_string(fds[1]);
    execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-noreset", "-nolisten", "tcp", "-screen", "0",
           "1280x1024x24", static_cast<char*>(nullptr));
    _exit(127);
  }
  // With the parent's write end closed, a server that dies early causes end of file instead of a
  // full wait.
  close(fds[1]);
  if (pid > 0) number = read_number(fds[0], 20000);
  close(fds[0]);
}

XvfbDisplay::~XvfbDisplay() {
  if (pid <= 0) return;
  kill(pid, SIGTERM);
  waitpid(pid, nullptr, 0);
}
