// Reads a block of a worksheet through the spreadsheet link that a program
// finds beside itself. Copied into an installed program folder, it loads
// the link from there exactly as the installed program does, and prints
// the cells, a row per line, tab between cells.
#include "import/ExcelImport.h"
#include "import/SpreadsheetLink.h"

#include <QCoreApplication>
#include <cstdio>

// The office's runtime keeps what it allocates to the end.
extern "C" const char* __asan_default_options() {
  return "detect_leaks=0";
}

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s WORKBOOK SHEET RANGE\n", argv[0]);
    return 2;
  }
  const std::shared_ptr<SpreadsheetLink> link = MakeSpreadsheetLink();
  if (dynamic_cast<AbsentSpreadsheetLink*>(link.get())) {
    std::fprintf(stderr, "no spreadsheet link beside %s\n",
                 qPrintable(QCoreApplication::applicationDirPath()));
    return 1;
  }
  try {
    if (link->Attach() != SpreadsheetLink::AttachResult::Attached)
      link->Start();
    const std::unique_ptr<SpreadsheetSheet> sheet =
        link->OpenWorksheet(QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]));
    const std::unique_ptr<SpreadsheetRange> range = sheet->Range(QString::fromLocal8Bit(argv[3]));
    for (int32_t r = 1; r <= range->RowCount(); ++r) {
      QStringList cells;
      for (int32_t c = 1; c <= range->ColumnCount(); ++c)
        cells << SpreadsheetValueText(range->CellValue(r, c));
      std::printf("%s\n", cells.join(QLatin1Char('\t')).toUtf8().constData());
    }
    link->Release();
  } catch (const ESpreadsheetError& e) {
    std::fprintf(stderr, "%s\n", e.Message.toUtf8().constData());
    return 1;
  }
  return 0;
}
