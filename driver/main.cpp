// The program: its start-up routine, then the batch run.
#include <sys/stat.h>

#include <cstdlib>

#include "driver/batch.h"
#include "platform/files.h"

namespace {

// The plotting library's data folder of the program's original installation.
// It is set only where that folder exists, so that elsewhere the library
// keeps the user's own setting or its built-in one.
void PLPLOT_fonts() {
  const char* folder = "/Applications/PLPLOT_DATA";
  struct stat st {};
  if (stat(folder, &st) == 0 && S_ISDIR(st.st_mode)) setenv("PLPLOT_LIB", folder, 1);
}

// Runs before main, as a static initialiser of this translation unit.
const bool plplot_data_set = (PLPLOT_fonts(), true);

}  // namespace

int main() {
  guard_memory();
  static Storage storage;
  static RunState run;
  storage_init(storage);
  orvalo_main(storage, run);
}
