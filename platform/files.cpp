#include "platform/files.h"

#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "platform/console.h"
#include "platform/parallel.h"

namespace {

// A file open now, with the buffer the C library uses for it.
struct OpenFile {
  std::FILE* f;
  std::unique_ptr<char[]> buffer;
};

// The files open now, closed by end_run. Reserved once; a run keeps only a
// handful open at a time.
std::vector<OpenFile>& open_files() {
  static std::vector<OpenFile> files = [] {
    std::vector<OpenFile> v;
    v.reserve(64);
    return v;
  }();
  return files;
}

// The series files run to tens of megabytes: a buffer far larger than the
// library's own page-sized one hands them to the system in a few large
// writes (and reads a data file in a few large reads). Only files on disk
// get it; a terminal or a pipe keeps the library's own buffering.
constexpr std::size_t FILE_BUFFER = 64 * 1024;

std::FILE* registered(std::FILE* f) {
  if (!f) return f;
  OpenFile& o = open_files().emplace_back(OpenFile{f, nullptr});
  struct stat st {};
  if (fstat(fileno(f), &st) == 0 && S_ISREG(st.st_mode)) {
    o.buffer.reset(new char[FILE_BUFFER]);
    std::setvbuf(f, o.buffer.get(), _IOFBF, FILE_BUFFER);
  }
  return f;
}

}  // namespace

std::FILE* open_write(const std::string& name) { return registered(std::fopen(name.c_str(), "w")); }

std::FILE* open_read(const std::string& name) {
  struct stat st {};
  // A folder opens for reading on Linux but holds no lines: treat it as no file.
  if (stat(name.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return nullptr;
  std::FILE* f = registered(std::fopen(name.c_str(), "r"));
  // A first seek tells the C library where the file stands, so that asking
  // for the position afterwards (line_mark, once a line) needs no system
  // call. A file that cannot seek (a pipe) fails it here and reads as before.
  if (f) std::fseek(f, 0, SEEK_SET);
  return f;
}

void close_file(std::FILE*& f) {
  if (!f) return;
  auto& files = open_files();
  const auto open = std::find_if(files.begin(), files.end(), [f](const OpenFile& o) { return o.f == f; });
  bool failed = std::fclose(f) != 0;
  // the buffer goes with the entry, after the file that used it is closed
  if (open != files.end()) files.erase(open);
  f = nullptr;
  if (failed) io_failure("closing a file failed");
}

bool file_exists(const std::string& name) {
  struct stat st {};
  return stat(name.c_str(), &st) == 0;
}

bool remove_file(const std::string& name) { return std::remove(name.c_str()) == 0 || !file_exists(name); }

namespace {

thread_local HeldOutput* held = nullptr;

}  // namespace

void hold_output(HeldOutput* h) { held = h; }

HeldOutput* held_output() { return held; }

void hold_text(HeldOutput& h, std::FILE* f, std::string_view text) {
  if (h.empty() || h.back().f != f || h.back().wait) h.push_back(HeldPart{f, false, {}});
  h.back().text.append(text);
}

void give_output(const HeldOutput& h) {
  for (const HeldPart& part : h) {
    if (part.wait) {
      console_wait_return();
    } else if (part.f) {
      write_text(part.f, part.text);
    } else {
      say_text(part.text);
    }
  }
}

void write_text(std::FILE* f, std::string_view text) {
  if (held) return hold_text(*held, f, text);
  if (std::fwrite(text.data(), 1, text.size(), f) != text.size())
    io_failure(std::string("writing a file failed: ") + std::strerror(errno));
}

void write_line(std::FILE* f, std::string_view line) {
  write_text(f, line);
  write_text(f, "\n");
}

namespace {

// After a first byte 0xEF: true when it begins the UTF-8 byte-order mark
// that some editors put at the start of a file, which is then passed over
// (it is no text: it would shift every column of the first line). Anything
// else is read as it stands.
bool byte_order_mark(std::FILE* f) {
  if (std::ftell(f) != 1) return false;
  if (getc_unlocked(f) == 0xBB && getc_unlocked(f) == 0xBF) return true;
  line_back(f, 1);
  return false;
}

// Takes in place the characters of the line that the stream holds already
// read, up to a line end or the end of what it holds, as reading them one by
// one would: through the read position that getc_unlocked itself advances
// (glibc), so that ftell, ungetc and fseek see the stream as they would.
// Elsewhere the characters are taken one by one.
void take_buffered(std::FILE* f, std::string& line, std::size_t limit) {
#ifdef __GLIBC__
  char* const from = f->_IO_read_ptr;
  const std::size_t held = static_cast<std::size_t>(f->_IO_read_end - from);
  const void* lf = std::memchr(from, '\n', held);
  std::size_t n = lf ? static_cast<std::size_t>(static_cast<const char*>(lf) - from) : held;
  if (const void* cr = std::memchr(from, '\r', n)) n = static_cast<std::size_t>(static_cast<const char*>(cr) - from);
  line.append(from, std::min(n, limit - line.size()));
  f->_IO_read_ptr = from + n;
#else
  (void)f, (void)line, (void)limit;
#endif
}

}  // namespace

// Files are read from one thread only, so the characters are taken without
// the stream's lock; after the first character of a line, the rest that the
// stream holds is taken at once.
bool read_line(std::FILE* f, std::string& line, std::size_t limit) {
  line.clear();
  bool any = false;  // a character of the line, kept or not
  int c;
  while ((c = getc_unlocked(f)) != EOF) {
    if (c == '\n') return true;
    if (c == '\r') {
      int next = getc_unlocked(f);
      if (next != '\n' && next != EOF) std::ungetc(next, f);
      return true;
    }
    if (c == 0xEF && !any && byte_order_mark(f)) continue;
    any = true;
    if (line.size() < limit) line += static_cast<char>(c);
    take_buffered(f, line, limit);
  }
  if (std::ferror(f)) io_failure("reading a file failed");
  return any;
}

long line_mark(std::FILE* f) { return std::ftell(f); }

void line_back(std::FILE* f, long mark) {
  std::clearerr(f);
  if (std::fseek(f, mark, SEEK_SET) != 0) io_failure("positioning in a file failed");
}

void flush_all() {
  console_flush();
  for (const OpenFile& o : open_files()) std::fflush(o.f);
}

void end_run(int status) {
  if (in_loop_step()) stop_loop_step(status);
  flush_all();
  auto& files = open_files();
  for (const OpenFile& o : files) std::fclose(o.f);
  files.clear();
  std::exit(status);
}

void io_failure(std::string_view what) {
  say(std::string(what));
  say("Press RETURN to quit the program.");
  console_wait_return();
  end_run(1);
}

namespace {

// Storage set aside at the start and given back when memory runs out, so
// that saying so and closing the files find the little they need.
std::atomic<void*> reserve{nullptr};
constexpr std::size_t RESERVE = std::size_t{1} << 20;

}  // namespace

void out_of_memory() {
  // Saying so needs a little storage: should even the reserve not give it,
  // the run ends without the message rather than ask again for ever.
  thread_local bool saying = false;
  if (saying) std::_Exit(1);
  saying = true;
  std::free(reserve.exchange(nullptr));
  say_empty();
  say(" Not enough memory for this data set: the run ends here.");
  end_run(1);
}

void guard_memory() {
  reserve = std::malloc(RESERVE);
  std::set_new_handler(out_of_memory);
}
