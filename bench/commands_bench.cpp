// Times the program's own commands on generated jobs, offscreen:
//
//   commands_bench [--trials N] [--repeat N] [--rows R]... [--keep DIR] [--unit U]
//
// For each job of R part rows (default 100, 1,000 and 10,000; one piece
// each, furniture sizes from a fixed seed, on 2800 x 2070 mm sheets with a
// 4 mm blade) it times: File > Open of the job without a result, the
// automatic calculation command on the list in the order it was typed (the
// first calculation, which puts the list in order), the command again on
// the list now in order, the optimiser alone on the same input, a change of
// the display unit right after that calculation (millimetres to
// centimetres, in the settings dialog), the results display, File > Save of
// the job with its result, and File > Open of that file (which shows the
// stored result). The two ratios are those of the first and the later
// calculation to the optimiser alone (wall time).
// --repeat N (default 21) runs every command N times (the list opened
// afresh in typed order for each round of calculations) and shows the
// median of each: one run of a small job varies by a tenth. Each figure is
// the wall time of one run in milliseconds; LoadSema is off so the open
// shows the result. --keep DIR copies the saved files there (job<R>.lmj and
// job<R>-result.lmj), to compare the bytes two builds write. --unit U (0 to
// 5) types, calculates and saves the job in that display unit (the unit
// change then goes to millimetres, or to centimetres from millimetres, and
// back).
// Between two commands the program waits for events, as it does between
// two clicks, until the windows are still: they lay out and paint what the
// last command changed there, not inside the next command's time.
#include "ProgramJob.h"

#include "app/Dimension_tools.h"
#include "app/EntryPoint.h"
#include "app/lmoxMain.h"
#include "optimizer/Auto.h"
#include "optimizer/Progress.h"
#include "platform/Application.h"
#include "platform/Dialogs.h"
#include "platform/Shell.h"
#include "platform/StringGrid.h"
#include "settings/dlgSettings.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <random>
#include <vector>

namespace {

double CpuMs() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
         (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
}

// Wall time and the process's CPU time (all threads) of one run, in ms.
struct Timing {
  double Wall = 0;
  double Cpu = 0;
};

Timing TimeMs(const std::function<void()>& run) {
  const double cpu = CpuMs();
  const auto start = std::chrono::steady_clock::now();
  run();
  return {std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count(),
          CpuMs() - cpu};
}

// Counts the layouts and paints the event loop hands out.
class LayoutWatch : public QObject {
 public:
  int Seen = 0;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    switch (event->type()) {
      case QEvent::LayoutRequest:
      case QEvent::UpdateRequest:
      case QEvent::Paint:
      case QEvent::Expose:
        ++Seen;
        break;
      default:
        break;
    }
    return false;
  }
};

// What the event loop does between two commands: paints and queued work,
// until the windows are still. A change can take several passes: a layout
// that changes asks for its parent's in the next one.
void Settle() {
  LayoutWatch watch;
  QCoreApplication::instance()->installEventFilter(&watch);
  for (int pass = 0, quiet = 0; pass < 100 && quiet < 2; ++pass) {
    watch.Seen = 0;
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    quiet = watch.Seen == 0 ? quiet + 1 : 0;
  }
  QCoreApplication::instance()->removeEventFilter(&watch);
}

// The median run by wall time.
Timing Median(std::vector<Timing> runs) {
  std::sort(runs.begin(), runs.end(), [](const Timing& a, const Timing& b) { return a.Wall < b.Wall; });
  return runs[runs.size() / 2];
}

QByteArray Cell(const Timing& t) {
  // Tenths: a small job's commands take a few milliseconds.
  return QStringLiteral("%1 (%2)").arg(t.Wall, 0, 'f', 1).arg(t.Cpu, 0, 'f', 1).toLatin1();
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
  int trials = 0;  // 100 trials, the lowest setting (autoparam 0)
  int repeat = 21;
  std::vector<int> sizes;
  QString keep;
  int displayUnit = 0;
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--trials") && i + 1 < argc) {
      trials = std::atoi(argv[++i]);
    } else if (!std::strcmp(argv[i], "--repeat") && i + 1 < argc) {
      repeat = std::max(1, std::atoi(argv[++i]));
    } else if (!std::strcmp(argv[i], "--rows") && i + 1 < argc) {
      sizes.push_back(std::atoi(argv[++i]));
    } else if (!std::strcmp(argv[i], "--keep") && i + 1 < argc) {
      keep = QString::fromLocal8Bit(argv[++i]);
    } else if (!std::strcmp(argv[i], "--unit") && i + 1 < argc) {
      displayUnit = std::clamp(std::atoi(argv[++i]), 0, 5);
    } else {
      std::fprintf(stderr,
                   "usage: commands_bench [--trials 100|300|500] [--repeat N] [--rows R]... [--keep DIR] "
                   "[--unit 0-5]\n");
      return 2;
    }
  }
  if (sizes.empty())
    sizes = {100, 1000, 10000};
  const int autoparam = trials >= 500 ? 2 : trials >= 300 ? 1 : 0;

  QApplication app(argc, argv);
  QTemporaryDir dir;
  SetUpProgramFolders(dir.path());

  QString nextFile;  // the file the next file dialog picks
  Dialogs::SetResponder([&](const Dialogs::Request& r) { return AnswerEveryBox(r, nextFile); });

  std::printf("wall ms (CPU ms of all threads)\n");
  std::printf("%8s %14s %14s %14s %14s %14s %14s %14s %14s %8s %7s %7s\n", "rows", "open", "first calc",
              "calc", "optimiser", "unit", "results", "save", "open+res", "placed", "first/o", "calc/o");
  for (int rows : sizes) {
    Application->SetArguments({QCoreApplication::applicationFilePath()});
    Application->Initialize();
    Application->Title = "Lumora";
    CreateForms();
    TMainForm& f = *MainForm;
    f.show();
    f.LoadSema = false;
    f.autoparam = autoparam;
    f.AutoSeed = 7;
    f.BladeWith = 40;
    const int otherUnit = displayUnit == 0 ? 1 : 0;
    FSettings->MeasurementRadioGroup->Item(displayUnit)->click();

    const QString plain = dir.path() + QStringLiteral("/Projects/job%1.lmj").arg(rows);
    const QString withResult = dir.path() + QStringLiteral("/Projects/job%1-result.lmj").arg(rows);
    FillJob(f, rows);
    nextFile = plain;
    f.SaveProject(true, false);

    // Open, first calculation, optimiser alone and later calculation, as
    // often as asked; the median of each is shown.
    std::vector<Timing> opens, firstCalcs, optimisers, calcs, units;
    for (int k = 0; k < repeat; ++k) {
      nextFile = plain;
      Settle();
      opens.push_back(TimeMs([&] { f.OpenProject(false, 0); }));
      Settle();

      // The first calculation: the list still in the order it was typed.
      firstCalcs.push_back(TimeMs([&] { f.BStartAutoCalculationClick(); }));
      Settle();

      // The optimiser alone, on the input the command builds.
      f.BuildOptimizerInput();
      std::vector<OptimizerPartRow> partRows(f.OptimizerRows, f.OptimizerRows + f.OptimizerRowCount);
      std::vector<UsedSheetRecord> sheets(f.UsedSheets, f.UsedSheets + f.UsedSheetCount);
      optimisers.push_back(TimeMs([&] {
        AutoOptimizer opt;
        opt.SetSeed(7);
        opt.Init(partRows.data(), sheets.data(), int32_t(partRows.size()), int32_t(sheets.size()),
                 autoparam == 2   ? 500
                 : autoparam == 1 ? 300
                                  : 100);
        opt.Run();
      }));

      Settle();
      calcs.push_back(TimeMs([&] { f.BStartAutoCalculationClick(); }));

      // The display unit changed right after the calculation, and back.
      Settle();
      units.push_back(TimeMs([&] { FSettings->MeasurementRadioGroup->Item(otherUnit)->click(); }));
      Settle();
      FSettings->MeasurementRadioGroup->Item(displayUnit)->click();
    }
    const Timing open = Median(opens);
    const Timing firstCalc = Median(firstCalcs);
    const Timing optimiser = Median(optimisers);
    const Timing calc = Median(calcs);
    const Timing unit = Median(units);
    // The results display, the save with the result and the open of that
    // file, as often as asked.
    std::vector<Timing> resultRuns, saves, openResults;
    int placed = 0;
    for (int k = 0; k < repeat; ++k) {
      Settle();
      resultRuns.push_back(TimeMs([&] { f.ShowResults(); }));
      Settle();
      placed = f.PlacedPartCount;
      nextFile = withResult;
      saves.push_back(TimeMs([&] { f.SaveProject(true, false); }));
      Settle();
      nextFile = withResult;
      openResults.push_back(TimeMs([&] { f.OpenProject(false, 0); }));
    }
    const Timing results = Median(resultRuns);
    const Timing save = Median(saves);
    const Timing openResult = Median(openResults);
    if (!keep.isEmpty())
      for (const QString& file : {plain, withResult}) {
        const QString copy = keep + "/" + QFileInfo(file).fileName();
        QFile::remove(copy);
        QFile::copy(file, copy);
      }

    std::printf("%8d %14s %14s %14s %14s %14s %14s %14s %14s %8d %7.2f %7.2f\n", rows, Cell(open).constData(),
                Cell(firstCalc).constData(), Cell(calc).constData(), Cell(optimiser).constData(),
                Cell(unit).constData(), Cell(results).constData(), Cell(save).constData(),
                Cell(openResult).constData(), placed, firstCalc.Wall / optimiser.Wall,
                calc.Wall / optimiser.Wall);
    std::fflush(stdout);
    Application->DestroyForms();
  }
  Dialogs::SetResponder({});
  return 0;
}
