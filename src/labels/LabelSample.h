#pragma once
// The style editor's sample sheet: an A4 portrait page at one pixel per
// millimetre with the labels of a style, cut at the right and bottom
// margins, and the margins as a dotted line.
#include "platform/Canvas.h"

#include <cstdint>

// The style's values, each in millimetres.
struct LabelSampleValues {
  int32_t Rows = 0;
  int32_t Columns = 0;
  float Width = 0;   // of a label, down the page
  float Length = 0;  // of a label, across the page
  float MarginLeft = 0;
  float MarginRight = 0;
  float MarginTop = 0;
  float MarginBottom = 0;
  float GutterHorizontal = 0;
  float GutterVertical = 0;
};

// Draws the sample into a box of the given size (the editor's is 257 x 313).
// Leaves the pen solid black and the brush black.
void DrawLabelSample(TCanvas& canvas, int boxWidth, int boxHeight, const LabelSampleValues& values);
