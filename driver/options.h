// The detrending options of a data set: the curve-fit menu with its
// follow-up questions, and the options section (report of the curve fit,
// the mean, the running-RBAR window, the additional spline stabilization
// and the convergence threshold; asked on data set 1 only, reported in the
// output log for every data set).
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "driver/run.h"

// The curve-fit menu and the questions of the chosen code. `medianseg` is
// the median segment length of the data set, which code 9 stands for.
void fitmenu(RunState& run, int medianseg);
// The report of the curve fit and the run options; the questions only on
// data set 1. Also sets the engine's fixed switches.
void options_section(RunState& run);
// The options of a data set: a data set detrended "the same way" keeps its
// curve fit and goes straight to the options section.
void detrending_options(RunState& run, int medianseg);
// After a data set and before a rerun: the additional stabilization goes
// back to the age-dependent spline and the spline end to the last answer.
void reset_stabilization(Options& opt);

// True for the curve-fit codes the program can fit (9 included, which the
// menu replaces by the median segment length).
bool fitopt_admissible(int code);

// The dialogue's text questions: an empty line, each line after one blank
// (an empty entry is an empty line), the last line as the prompt with "==> "
// at column 50; returns the first 10 characters of the answer. "/" as the
// first character ends the run at once (status 0).
std::string text_question(std::span<const std::string> lines);
// A numbered question: a text question whose answer, when its first
// character is blank, gets the default written over its start, and is read
// as an integer; asked again until it is one.
int numbered_question(std::span<const std::string> lines, std::string_view dflt);
// A menu line: the text with its code mark standing at column `col` of the
// printed line (which begins with one blank).
std::string marked(std::string_view text, std::string_view mark, int col);
