#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

// The files read into memory now: a list file, a data file, a pith offset file.
std::vector<std::unique_ptr<TextFile>>& open_texts() {
  static std::vector<std::unique_ptr<TextFile>> texts;
  return texts;
}

// The series files run to tens of megabytes: a buffer far larger than the
// library's own page-sized one hands them to the system in a few large
// writes. Only files on disk get it; a terminal or a pipe keeps the
// library's own buffering.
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

// Reads the whole file behind `fd` into `text`: in one read for a file on
// disk, whose size is known, and piece by piece for a pipe. False when it
// holds more than READ_CAP bytes.
bool read_whole(int fd, std::size_t size, std::string& text) {
  constexpr std::size_t PIECE = 64 * 1024;
  for (std::size_t held = 0;;) {
    // one more byte than the size, so that the first read can meet the end
    const std::size_t piece = held == 0 ? std::max(size + 1, PIECE) : PIECE;
    text.resize(held + piece);
    const ssize_t got = ::read(fd, text.data() + held, piece);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) io_failure(std::string("reading a file failed: ") + std::strerror(errno));
    held += static_cast<std::size_t>(got);
    text.resize(held);
    if (held > READ_CAP) return false;
    if (got == 0) return true;
  }
}

// A UTF-8 byte-order mark that some editors put at the start of a file is
// no text: it would shift every column of the first line.
void drop_byte_order_mark(std::string& text) {
  if (text.starts_with("\xEF\xBB\xBF")) text.erase(0, 3);
}

}  // namespace

std::FILE* open_write(const std::string& name) { return registered(std::fopen(name.c_str(), "w")); }

TextFile* open_read(const std::string& name, ReadRefusal* refusal) {
  if (refusal) *refusal = READ_MISSING;
  const int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return nullptr;
  struct stat st {};
  // A folder opens for reading on Linux but holds no lines: treat it as no file.
  if (fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
    ::close(fd);
    return nullptr;
  }
  auto file = std::make_unique<TextFile>();
  const bool whole = (!S_ISREG(st.st_mode) || static_cast<std::size_t>(st.st_size) <= READ_CAP) &&
                     read_whole(fd, S_ISREG(st.st_mode) ? static_cast<std::size_t>(st.st_size) : 0, file->text);
  ::close(fd);
  if (!whole) {
    if (refusal) *refusal = READ_TOO_LARGE;
    say_empty();
    say(" The file " + name + " is larger than " + std::to_string(READ_CAP >> 20) + " MiB, the most the program reads.");
    return nullptr;
  }
  drop_byte_order_mark(file->text);
  return open_texts().emplace_back(std::move(file)).get();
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

void close_file(TextFile*& f) {
  if (!f) return;
  auto& texts = open_texts();
  std::erase_if(texts, [f](const std::unique_ptr<TextFile>& t) { return t.get() == f; });
  f = nullptr;
}

bool file_exists(const std::string& name) {
  struct stat st {};
  return stat(name.c_str(), &st) == 0;
}

// A file that was never there counts as removed: the deletion fails, but the existence test then
// settles it.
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

// Where the line beginning at `from` ends: at its carriage return or line
// feed, or at the end of the text. The line feed is looked for in pieces
// that double in size, so that a file whose lines end in carriage returns
// alone is not searched to its end for each line.
std::size_t line_end(std::string_view text, std::size_t from) {
  for (std::size_t at = from, piece = 256;; at += piece, piece *= 2) {
    const std::string_view part = text.substr(at, piece);
    const std::size_t lf = part.find('\n');
    const std::size_t cr = part.substr(0, lf).find('\r');
    if (cr != std::string_view::npos) return at + cr;
    if (lf != std::string_view::npos) return at + lf;
    if (at + part.size() == text.size()) return text.size();
  }
}

}  // namespace

bool read_line(TextFile* f, std::string& line, std::size_t limit) {
  const std::string_view text = f->text;
  if (f->pos >= text.size()) {
    line.clear();
    return false;
  }
  const std::size_t end = line_end(text, f->pos);
  line.assign(text.substr(f->pos, std::min(end - f->pos, limit)));
  f->pos = end;
  if (end < text.size()) f->pos += text.compare(end, 2, "\r\n") == 0 ? 2 : 1;
  return true;
}

std::size_t line_mark(const TextFile* f) { return f->pos; }

void line_back(TextFile* f, std::size_t mark) { f->pos = mark; }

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
  // If console input is already exhausted, this wait ends the run itself, also with status 1.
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
