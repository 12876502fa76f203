// The console dialogue: every prompt, answer, report line and pause of the
// program goes through here, over one input and one output stream (the
// standard ones in the program, strings in tests).
//
// Lines written by `say` begin with whatever the caller gives; the program's
// convention of one leading blank is the caller's text. The end of console
// input ends the run with status 1: a question is never asked again for ever.
#pragma once

#include <iosfwd>
#include <span>
#include <string>
#include <string_view>

// Points the console at other streams (tests).
void console_bind(std::istream& in, std::ostream& out);
void console_flush();

// In a step of a loop on the worker threads the lines said and the waits
// below are held, and given afterwards in index order (platform/files).
//
// Writes the text and a line end.
void say(std::string_view line);
// Writes an empty line.
void say_empty();
// Writes the text without a line end.
void say_text(std::string_view text);
// A prompt: " " + question, then "==> " at column `col` (1-based), no line
// end. A question too long for the column gets "==> " right after it.
void prompt(std::string_view question, int col = 50);
// The usual question: an empty line, then the prompt.
void ask(std::string_view question, int col = 50);

// Every read below first flushes the console and every open file (a wait
// for the user leaves all output on disk).
//
// One line of the answer, without its line end (a carriage return before it
// is dropped). At the end of input the run ends with status 1.
std::string read_answer();
// The first `len` characters of one answer line, blank-padded to `len`: the
// fixed-length text answers of the dialogue.
std::string read_answer(int len);
// Pauses: one blank, the message, a line end; then waits for the return key.
void pause(std::string_view message);
// Waits for the return key without a message.
void console_wait_return();
// Reads one answer line as read_answer does, but the end of input is
// reported (false) instead of ending the run: for the last wait of a run.
bool read_answer_or_end(std::string& line);

// Free-format reads of numbers: items separated by blanks or commas, empty
// lines passed over, a read that needs more items than the line holds goes
// on with the next line, items left over are dropped. False when an item is
// not a number of the asked kind (an integer read refuses "1.5").
bool read_ints(std::span<int> values);
bool read_reals(std::span<double> values);
bool read_reals(std::span<float> values);
