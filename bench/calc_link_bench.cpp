// Times the spreadsheet link against a real LibreOffice Calc: Link (attach to
// the running office, read the active workbook and worksheet), Preview of a
// 2,000-row selection of four columns, and the checks and rows of its
// import. Run by hand on a display (xvfb-run), with LibreOffice installed:
//   xvfb-run -a build-rel/bench/calc_link_bench [path of tests/import/calc_office.py]
// It starts its own office with a throwaway profile and ends it.
#include "import/ExcelImport.h"
#include "import/SpreadsheetLink.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>
#include <unistd.h>

namespace {
// The tests' script that works the office by hand, from a build folder
// inside the source tree, or as the first argument.
QString Script;
const QString Pipe = QStringLiteral("lumora_bench_%1").arg(QCoreApplication::applicationPid());

bool Office(const QStringList& arguments) {
  QProcess script;
  script.setProcessChannelMode(QProcess::ForwardedChannels);
  script.start(QStringLiteral("/usr/bin/python3"), QStringList{Script, Pipe} + arguments);
  return script.waitForFinished(180000) && script.exitCode() == 0;
}

double Ms(QElapsedTimer& t) {
  return double(t.nsecsElapsed()) / 1e6;
}
}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  Script = argc > 1 ? QString::fromLocal8Bit(argv[1])
                    : QCoreApplication::applicationDirPath() + "/../../tests/import/calc_office.py";
  QTemporaryDir home;
  qputenv("HOME", QFile::encodeName(home.path()));
  const QString book = home.path() + "/bench.ods";
  const int rows = 2000;

  QProcess::startDetached(
      QStringLiteral("soffice"),
      {QStringLiteral("--norestore"),
       QStringLiteral("--accept=pipe,name=%1;urp;StarOffice.ComponentContext").arg(Pipe)});
  if (!Office({"make", book, QString::number(rows)}) || !Office({"open", book}) ||
      !Office({"select", book, "Stock", QStringLiteral("B2:E%1").arg(rows + 1)})) {
    std::fprintf(stderr, "the office could not be prepared\n");
    Office({"quit"});
    return 1;
  }

  std::shared_ptr<SpreadsheetLink> link = MakeSpreadsheetLink();
  if (dynamic_cast<AbsentSpreadsheetLink*>(link.get())) {
    std::fprintf(stderr, "the LibreOffice link library is not built\n");
    Office({"quit"});
    return 1;
  }
  const FirstBandType band{"-", "0", "n"};
  for (int round = 1; round <= 3; ++round) {
    // Each round starts unattached, as a new showing of the dialog does.
    link->Release();
    QElapsedTimer t;
    t.start();
    const int32_t processes = link->ProcessCount();
    const bool attached = link->Attach() == SpreadsheetLink::AttachResult::Attached;
    const QString path = attached ? link->ActiveWorkbookPath() : QString();
    const QString sheet = attached ? link->ActiveSheetName() : QString();
    const double linkMs = Ms(t);

    t.restart();
    std::unique_ptr<SpreadsheetRange> selection = link->Selection();
    const SelectionPreview preview = ReadSelectionPreview(*selection, true);
    const double previewMs = Ms(t);

    t.restart();
    std::vector<PreviewRow> previewRows(size_t(preview.rows));
    for (int r = 0; r < preview.rows; ++r)
      for (int c = 0; c < preview.cols; ++c)
        previewRows[size_t(r)][size_t(c)] = preview.cells[size_t(c)][r];
    const ImportPlan plan = PlanImport(ImportList::Parts, previewRows, 0, 0, band, 0 /* mm */);
    const double importMs = Ms(t);

    std::printf(
        "round %d: link %.1f ms (%d process, %s / %s), preview %.1f ms (%d x %d cells), "
        "import checks and rows %.1f ms (%zu rows)\n",
        round, linkMs, processes, qPrintable(QFileInfo(path).fileName()), qPrintable(sheet), previewMs,
        preview.rows, preview.cols, importMs, plan.rows.size());
  }
  link->Release();
  Office({"quit"});
  // The office leaves its profile before the folder goes.
  const QString pipeFile = QStringLiteral("/tmp/OSL_PIPE_%1_%2").arg(getuid()).arg(Pipe);
  for (int i = 0; i < 100 && QFileInfo::exists(pipeFile); ++i)
    QThread::msleep(100);
  return 0;
}
