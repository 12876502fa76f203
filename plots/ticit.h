// Axis ticks and round scales for the plot screens.
#pragma once

#include "plots/plotstyle.h"

// Chooses the major tick interval and the minor tick count of the three
// axes from the spans of their limits; rounds the upper y and z limits up
// and gives very wide spans round limits from `scale`.
void ticit(float& xmin, float& xmax, float& ymin, float& ymax, float& zmin, float& zmax,
           int& xminor, int& yminor, int& zminor, float& xmajor, float& ymajor, float& zmajor);

// ticit on the limits and tick fields of a style record.
void ticit(PlotStyle& style);

// Round limits and a round step for the data range a to b with n scale
// points (Applied Statistics algorithm AS 96), widened by one step on a
// side where they would leave data outside. fault := 1 and the three
// results unchanged when b is below a or n below 2; fault := 0 otherwise.
void scale(float a, float b, int n, float& smin, float& step, float& smax, int& fault);
