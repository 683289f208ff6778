#pragma once
// The numbers of a label sheet style: the texts of its lengths, their units,
// the spin steps of the style editor, and where the labels lie on a sheet.
// Length texts are in the regional number format of
// FormatSettings::Current().
#include "platform/FormatSettings.h"

#include <QString>
#include <cstdint>
#include <vector>

// Label unit codes: the item index of the editor's unit selectors and the
// value of SizeUnit, MarginUnit and GutterUnit.
namespace LabelUnit {
enum : int { Millimetre = 0, Centimetre = 1, Inch = 2 };
}
// "mm", "cm", "inch" for the three codes; the empty text otherwise.
QString LabelUnitName(int unit);

// Half away from zero to three decimals, as the editor and the print round.
double RoundLabelNumber(double value);
// Shortest general text (up to 15 significant digits) of the rounded value.
QString LabelNumberText(double value);

// A field of the style editor being left: the text read as a number,
// rounded to three decimals and written back. False when it is not a
// number (the field then returns to the text it was entered with).
bool NormaliseLabelNumber(const QString& text, QString& normalised);
// True when the text reads as a number within the single-precision range
// (the sample can be drawn from it).
bool IsSampleNumber(const QString& text);

// The editor's conversion between label units: the text itself when both
// units are equal, "0" for a code outside 0 to 2; otherwise the number
// converted, rounded to three decimals. EConvertError when the text is not a
// number.
QString ConvertEditorLabelUnit(const QString& text, int from, int to);
// The print's conversion: the same, but "-1" for a code outside 0 to 2 and,
// in the two divisions into inches, the single-precision constants.
QString ConvertPrintLabelUnit(const QString& text, int from, int to);

// Spin steps of 0.1 in the field's own unit. Up has no bound; Down happens
// only when the result stays above zero (false: the field stays as it is).
// EConvertError when the text is not a number.
QString LabelSpinUp(const QString& text);
bool LabelSpinDown(const QString& text, QString& stepped);

// --- The sheet on the printer ---

// The lengths of a style in millimetres, single precision like the print.
struct LabelSheetGeometry {
  int32_t Rows = 0;
  int32_t Columns = 0;
  float SizeLength = 0;  // across the page
  float SizeWidth = 0;   // down the page
  float MarginLeft = 0;
  float MarginTop = 0;
  float GutterHorizontal = 0;  // between two columns
  float GutterVertical = 0;    // between two rows
  // Not where the labels go, but how large the sheet is.
  float MarginRight = 0;
  float MarginBottom = 0;
};

// Largest number of rows or columns a style may have; more cannot be printed
// on any paper and would only make the loops long.
constexpr int32_t MaxLabelGridCells = 200;

// Top-left corners, in millimetres from the paper's edge, of the columns of
// a row and of the rows of a page: the margin, then one size and one gutter
// further for each, worked out from the style's own numbers so that nothing
// adds up over the rows.
std::vector<double> LabelColumnPositions(const LabelSheetGeometry& sheet);
std::vector<double> LabelRowPositions(const LabelSheetGeometry& sheet);

// Whether the first `labelCount` labels of a page (all of them when there
// are more) lie on paper of this size in millimetres, upright, up to 1 mm
// over its edge.
bool LabelsFitOnPaper(const LabelSheetGeometry& sheet, int64_t labelCount, double paperWidth,
                      double paperHeight);

// The extent of the label sheet in millimetres: the labels with their
// gutters and all four margins, across and down.
struct LabelSheetExtent {
  double Width = 0;
  double Height = 0;
};
LabelSheetExtent LabelSheetSize(const LabelSheetGeometry& sheet);

// A position in millimetres from the paper's edge as a device pixel of a
// printer whose printable area begins `printableOffset` pixels in: to the
// nearest pixel, held to a bound far off any paper.
int LabelDevicePixel(double mm, double pixelsPerMm, int printableOffset);

// Where label number n (from 0) of a print lies: its page (from 0) and its
// cell, filled row by row, each row from left to right.
struct LabelCell {
  int32_t Page = 0;
  int32_t Row = 0;
  int32_t Column = 0;
  bool operator==(const LabelCell&) const = default;
};
LabelCell LabelCellOf(int64_t labelNumber, int32_t rows, int32_t columns);
