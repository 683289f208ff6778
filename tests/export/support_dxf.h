#pragma once
// Reading DXF text back in tests: the records of a drawing, and a check that
// it is well-formed (group pairs, value types, sections, tables, end).
#include <QString>
#include <QStringList>
#include <ostream>
#include <utility>
#include <vector>

// Readable test failures.
inline void PrintTo(const QString& text, std::ostream* os) {
  *os << '"' << text.toStdString() << '"';
}
inline void PrintTo(const QStringList& lines, std::ostream* os) {
  *os << '{' << lines.join(QStringLiteral("|")).toStdString() << '}';
}

// One record: everything from a code-0 group to the next.
struct DxfRecord {
  QString Type;
  std::vector<std::pair<int, QString>> Groups;  // the code-0 group excluded
  // The value of the nth group with that code; empty when there is none.
  QString Value(int code, int nth = 0) const;
  int Count(int code) const;
};

std::vector<DxfRecord> DxfRecords(const QStringList& lines);
// The records of one type (for example "LAYER", "MTEXT"), in file order.
std::vector<DxfRecord> DxfRecordsOf(const QStringList& lines, const QString& type);

// What is wrong with the drawing; empty when it is well-formed. With
// `uniqueHandles`, every handle (codes 5 and 105) may occur once only.
QStringList DxfProblems(const QStringList& lines, bool uniqueHandles);

// The ten release names, oldest first.
QStringList DxfReleaseNames();

// The templates of one release of the shipped settings file.
struct DxfTemplates {
  QStringList H1, H2, H3;
};
DxfTemplates ShippedTemplates(const QString& release);
QString ShippedSettingsPath();
