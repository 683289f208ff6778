#pragma once
// The label layout file lmoxlabels.xml in the configuration folder: how an
// operation opens and releases it, and the values read from it, checked
// before they are used.
#include "labels/LabelLayout.h"
#include "labels/lmoxlabelsv1.h"
#include "platform/Exception.h"

#include <QString>
#include <memory>

// The label file does not hold what an operation needs; Message says what.
class ELabelFileError : public Exception {
 public:
  using Exception::Exception;
};

QString LabelFilePath(const QString& configDir);

// One operation on the label file: loads it into the document and binds the
// root; the document is released when the session ends, saved or not, so
// the next operation reads the file afresh. EXMLDocError when the file
// cannot be read or parsed, ELabelFileError when its root is not
// lmox_label.
class TLabelFileSession {
 public:
  TLabelFileSession(TXMLDocument& document, const QString& configDir);
  ~TLabelFileSession();
  TLabelFileSession(const TLabelFileSession&) = delete;
  TLabelFileSession& operator=(const TLabelFileSession&) = delete;

  IXMLlmox_label& Root() { return *root; }
  // The whole document back to the file, through a temporary file beside it
  // (EFileError on failure; the previous file is then kept).
  void Save();

 private:
  TXMLDocument& document;
  std::shared_ptr<IXMLlmox_label> root;
};

// The number of styles: count, which must be a whole number equal to the
// number of Label items (a file where they differ would make an added style
// overwrite another one).
int LabelStyleCount(IXMLlmox_label_Labels& labels);
// The style that active names; -1 when it names none of the `count` styles.
// ELabelFileError when active is not a whole number.
int LabelActiveIndex(IXMLlmox_label_Labels& labels, int count);
// A style's unit code or row/column count as stored (any whole number).
int LabelStyleInteger(const QString& text, const char* element, const QString& styleName);
// A length of a style as the region writes it. The file holds its numbers
// in the format of the region that wrote it, so a style written where the
// other decimal separator is used still reads; a text that reads in
// neither stays as it is.
QString LabelStyleNumberText(const QString& text);

// A style as the print uses it: every length converted to millimetres, then
// checked: label size above 0, margins and gutters not negative, units 0 to
// 2, rows and columns from 1 to MaxLabelGridCells. ELabelFileError
// otherwise.
LabelSheetGeometry ReadPrintStyle(IXMLLabelType& style);

// One field of a label as the print uses it.
struct LabelFieldContent {
  bool Output = false;
  int FontSize = 8;  // points
  bool Bold = false;
  QString Text;  // leading text
};
struct LabelKindContent {
  bool Border = false;
  LabelFieldContent Fields[LabelFieldCount];
};
// Font sizes a label line may have.
constexpr int MinLabelFontSize = 1;
constexpr int MaxLabelFontSize = 200;
// The content of one kind (1 parts, 2 used sheets, 3 offcuts); every
// attribute must convert, and for a print the font sizes must lie in the
// range above (the content dialog brings them into its own range).
LabelKindContent ReadKindContent(IXMLlmox_label_Content& content, int kind, bool forPrint);
// "parts", "used sheets", "offcuts".
QString LabelKindName(int kind);
