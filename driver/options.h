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
#include "platform/matrix.h"

// The general curve-fit menu and the questions of the chosen code.
// `medianseg` is the median segment length of the data set, which code 9
// stands for; a regional curve (-2) fills the pith offsets of the series
// in the store (`pithoffset`, MAXSERIES entries) and `pithflag`. False
// when the regional-curve sub-menu was shown instead (the engine had asked
// for another regional curve) and took a choice: the next pass then starts
// at once, without the options section.
bool fitmenu(RunState& run, Storage& storage, int medianseg);
// The regional-curve sub-menu, shown until a choice is taken (true); false
// for an answer that is not a number, which leads to the general menu.
bool rcs_submenu(RunState& run);
// The report of the curve fit and the run options; the questions only on
// data set 1. Also sets the engine's fixed switches.
void options_section(RunState& run);
// The general curve-fit menu and, unless the regional-curve sub-menu led
// straight to the next pass, the options section.
void curve_fit_dialogue(RunState& run, Storage& storage, int medianseg);
// The options of a data set: a data set detrended "the same way" keeps its
// curve fit (regional-curve settings and pith offsets included) and goes
// straight to the options section.
void detrending_options(RunState& run, Storage& storage, int medianseg);
// After a data set and before a rerun: the additional stabilization goes
// back to the age-dependent spline and the spline end to the last answer.
void reset_stabilization(Options& opt);

// True for the curve-fit codes the program can fit (9 included, which the
// menu replaces by the median segment length; -2 the regional curve).
bool fitopt_admissible(int code);
// True for the regional-curve codes the sub-menu offers: -5 to -2, 1 to 8,
// and the splines of 10 years and above or -10 percent and below.
bool rcs_admissible(int code);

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
