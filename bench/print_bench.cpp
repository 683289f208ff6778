// Benchmark of the diagram printout: every layout of a 10,000-part result,
// one layout per page, printed to a PDF file through the program's printer.
// Prints the wall and CPU seconds of each run, their best, and the file size.
// Usage: print_bench [runs] [out.pdf]   (defaults: 5 runs, a file in /tmp)
#include "diagram/PrintedDiagram.h"
#include "platform/Printer.h"

#include <sys/resource.h>

#include <QFileInfo>
#include <QGuiApplication>
#include <QStringList>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <vector>

namespace {

double CpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// A result as the optimisers leave it: sheets of 2800 x 2070 mm cut in
// strips across, each strip filled with parts of its width and random
// lengths, the rest of each strip and of the sheet left as offcuts. Every
// sheet is different, so each is a layout of its own.
struct Job {
  std::vector<UsedSheetRecord> sheets;
  std::vector<PlacedPartRecord> parts;
  std::vector<OffcutRecord> offcuts;
  std::vector<LayoutGroupRecord> groups;
  std::vector<QStringList> partRows;  // length, width, initials
};

Job MakeJob(int partCount) {
  std::mt19937 rng(20261212);
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  Job job;
  const int32_t L = 28000, W = 20700;
  while (int(job.parts.size()) < partCount) {
    const int32_t sheetNo = int32_t(job.sheets.size()) + 1;
    job.sheets.push_back({L, W, 1, sheetNo, 1});
    int32_t y = 0;
    while (int(job.parts.size()) < partCount) {
      const int32_t strip = pick(2500, 7000);
      if (y + strip > W)
        break;
      int32_t x = 0;
      while (int(job.parts.size()) < partCount) {
        const int32_t length = pick(3000, 9000);
        if (x + length > L)
          break;
        const int32_t width = strip - pick(0, 1) * pick(100, 1500);
        job.partRows.push_back({QString::number(length / 10.0, 'f', 1), QString::number(width / 10.0, 'f', 1),
                                QStringLiteral("P%1").arg(job.parts.size() + 1)});
        const int32_t id = int32_t(job.partRows.size());
        job.parts.push_back({sheetNo, x, y, x + length, y + width, 0, id, 0, 0});
        if (width < strip)
          job.offcuts.push_back({sheetNo, x, y + width, x + length, y + strip});
        x += length + 40;
      }
      if (x < L)
        job.offcuts.push_back({sheetNo, x, y, L, y + strip});
      y += strip + 40;
    }
    if (y < W)
      job.offcuts.push_back({sheetNo, 0, y, L, W});
    job.groups.push_back({sheetNo, 1});
  }
  return job;
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
  const QString out =
      argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral("/tmp/lumora_print_bench.pdf");

  const Job job = MakeJob(10000);
  PrintJobData data;
  data.LayoutGroups = job.groups.data();
  data.LayoutGroupCount = int32_t(job.groups.size());
  data.UsedSheets = job.sheets.data();
  data.UsedSheetCount = int32_t(job.sheets.size());
  data.PlacedParts = job.parts.data();
  data.PlacedPartCount = int32_t(job.parts.size());
  data.Offcuts = job.offcuts.data();
  data.OffcutCount = int32_t(job.offcuts.size());
  data.PartCell = [&job](int col, int row) {
    if (row < 1 || size_t(row) > job.partRows.size())
      return QString();
    const QStringList& r = job.partRows[size_t(row) - 1];
    return col == 1 ? r[0] : col == 2 ? r[1] : col == 4 ? r[2] : QString();
  };
  data.SheetCell = [](int col, int) { return col == 4 ? QStringLiteral("Oak 18") : QString(); };
  data.Text = [](int n) { return QStringLiteral("T%1").arg(n); };
  data.LayoutSrafura = 30;
  data.UsableOffcutMinLength = 2000;
  data.BladeWith = 40;
  data.DateFormat = QStringLiteral("dd/mm/yyyy");
  data.ProjectPath = QStringLiteral("/tmp/bench.lmox");
  data.Now = QDateTime(QDate(2026, 12, 12), QTime(12, 0));
  std::printf("%d parts, %d layouts, %d offcuts\n", int(job.parts.size()), int(job.groups.size()),
              int(job.offcuts.size()));

  TPrinter& printer = *Printer();
  printer.Canvas().SetFontName(QStringLiteral("DejaVu Sans"));
  double bestWall = 1e9, bestCpu = 1e9;
  for (int run = 0; run < runs; ++run) {
    const auto start = std::chrono::steady_clock::now();
    const double cpu0 = CpuSeconds();
    printer.SetOrientation(TPrinterOrientation::Landscape);
    if (!printer.StartJob(out) || !printer.BeginDoc()) {
      std::fprintf(stderr, "cannot print: %s\n", qPrintable(printer.ErrorText()));
      return 1;
    }
    PrintDiagramPages(printer, data, 0, data.LayoutGroupCount - 1, 0, 1);
    if (!printer.EndDoc()) {
      std::fprintf(stderr, "printing failed: %s\n", qPrintable(printer.ErrorText()));
      return 1;
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double cpu = CpuSeconds() - cpu0;
    bestWall = std::min(bestWall, wall);
    bestCpu = std::min(bestCpu, cpu);
    std::printf("run %d: %.3f s wall, %.3f s CPU\n", run + 1, wall, cpu);
  }
  std::printf("best: %.3f s wall, %.3f s CPU; %s: %lld bytes\n", bestWall, bestCpu, qPrintable(out),
              (long long)QFileInfo(out).size());
  return 0;
}
