// The engine passes of one data set: every pass starts from the saved
// measurements plus the added constant of the pass, power-transformed when
// chosen; the engine may ask for retries with a larger constant. After the
// passes, while plotting is on, the user may run the data set again with
// another curve fit.
#pragma once

#include "driver/run.h"

// True when the engine can standardize the data set; otherwise the refusal
// goes to the console and the output log.
bool engine_accepts(Storage& s, RunState& run);
// The passes until the engine is done; the curve-fit code is then the one
// the last pass was called with.
void pass_loop(Storage& s, RunState& run);
// After a pass: true when another one follows. When the engine asked for
// another regional curve, the regional-curve sub-menu (or, after a
// non-number there, the general curve-fit menu and the options section)
// chooses the next first pass; a retry keeps the code the engine left;
// when the passes are done the curve-fit code goes back to `savedfitopt`.
bool next_pass(RunState& run, Storage& storage, int savedfitopt);
// One pass's preparation: the measurements rebuilt from the saved ones
// plus `addconst`, the curve floors, the power transformation and the
// report of the constant; `retrycount` chooses the first-pass form.
void prepare_pass(Storage& s, RunState& run, float addconst);
// Only while plotting is on: the offer of another curve fit. True when the
// user takes it (the answer "y" or "Y" alone): the curve-fit menu and the
// options section have then run again for the new passes.
bool another_fit(RunState& run, Storage& storage, int medianseg);
