// Text files by name, and the one way the run ends.
//
// Every file the program opens for writing is registered here, so that every
// end of the run, normal or not, flushes and closes all of them (`end_run`).
// A file opened for writing is emptied first: it holds only what this run
// wrote. A file opened for reading is read whole into memory.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

// A file read whole when it is opened, and the position of the next line:
// every line read, every look-ahead and every start from the first line
// again work on the text, whatever the file is (a pipe cannot go back).
struct TextFile {
  std::string text;     // the file's bytes, a UTF-8 byte-order mark at its start dropped
  std::size_t pos = 0;  // where the next line begins
};

// The largest file read into memory: many times any real data set, yet a
// file named by mistake (a disc image, a device) cannot fill the memory.
inline constexpr std::size_t READ_CAP = std::size_t{256} << 20;

// Why open_read gave no file.
enum ReadRefusal {
  READ_MISSING,    // no file of that name, a folder, or one that cannot be read
  READ_TOO_LARGE,  // larger than READ_CAP: the console has said so
};

// Opens for writing, emptied; nullptr when it cannot be created.
std::FILE* open_write(const std::string& name);
// Reads an existing file (or a pipe, to its end) into memory; nullptr when
// there is none, or when it is larger than READ_CAP, which the console then
// shows; `refusal` (when given) says which.
TextFile* open_read(const std::string& name, ReadRefusal* refusal = nullptr);
// Closes and forgets a file opened above; a null file is left alone.
void close_file(std::FILE*& f);
void close_file(TextFile*& f);
bool file_exists(const std::string& name);
// Deletes the file when it is there; true when it is gone afterwards.
bool remove_file(const std::string& name);

// Writes the text and a line feed; a failed write ends the run.
void write_line(std::FILE* f, std::string_view line);
// Writes the text without a line end; a failed write ends the run.
void write_text(std::FILE* f, std::string_view text);
// The most characters kept of a line of a list or column file, or of a
// console answer: far more than any of them needs, yet a file without line
// ends (a device, a binary file) cannot fill the memory.
inline constexpr std::size_t LINE_CAP = std::size_t{1} << 20;

// Reads the next line without its end: a line ends at a line feed, a
// carriage return and line feed, or a lone carriage return. The first
// `limit` characters are kept and the rest of the line is passed over.
// False at the end of the file.
bool read_line(TextFile* f, std::string& line, std::size_t limit = LINE_CAP);
// The position before the next line, and a return to it (to read a line
// again, or to start the file over with position 0).
std::size_t line_mark(const TextFile* f);
void line_back(TextFile* f, std::size_t mark);

// What a step of a loop on the worker threads says, writes and waits for,
// held in order until the calling thread gives it: console text (f null),
// the text of a file's writes, or a wait for the return key.
struct HeldPart {
  std::FILE* f = nullptr;
  bool wait = false;
  std::string text;
};
using HeldOutput = std::vector<HeldPart>;

// From here on what this thread says, writes and waits for is appended to
// *h instead; nullptr makes it say, write and wait again.
void hold_output(HeldOutput* h);
// This thread's holder, or nullptr.
HeldOutput* held_output();
// Says, writes and waits for what h holds, in order.
void give_output(const HeldOutput& h);
// Appends text for f (null: the console) to what h holds.
void hold_text(HeldOutput& h, std::FILE* f, std::string_view text);

// Flushes the console and every open file: before anything that may end
// the process outside the program's control (the plotting library).
void flush_all();

// Ends the run: flushes the console, flushes and closes every open file and
// exits with the status. 0 is a normal end or the user's own quit. In a
// step of a loop on the worker threads the end is held: the calling thread
// ends the run once the loop is done (platform/parallel).
[[noreturn]] void end_run(int status);
// Memory ran out (the system refused storage): the console says so and the
// run ends with status 1.
[[noreturn]] void out_of_memory();
// From here on storage that the system refuses ends the run through
// out_of_memory (at the start of the program).
void guard_memory();
// An input or output failure the program cannot go on from: the console
// shows what failed and "Press RETURN to quit the program.", waits, and the
// run ends with status 1.
[[noreturn]] void io_failure(std::string_view what);
