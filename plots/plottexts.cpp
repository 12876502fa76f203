// The labels of the year-series screens.
#include "plots/plottexts.h"

#include <plplot.h>

#include "plots/frame.h"

// Writes a panel's texts once its viewport is set; the labels take the current pen, the notes
// choose theirs and leave colour 1.
void year_labels(const PlotTexts& t) {
  plfont(1);
  labels(t.xlabel, t.ylabel, " ");
  mtext("b", -30.0, 0.5, 0.5, t.title);
  pllsty(1);
}

void year_notes(const PlotTexts& t, double pos1, double pos2) {
  plcol0(9);
  mtext("b", -28.0, pos1, 0.0, t.note1);
  plcol0(1);
  mtext("b", -28.0, pos2, 0.0, t.note2);
}
