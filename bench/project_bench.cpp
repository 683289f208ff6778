// What the user meets first with a large project, each measured in a fresh
// process of its own, offscreen:
//
//   project_bench save [--rows R] [--processes N] [--later N] [--dir D]
//   project_bench damaged [--rows R] [--processes N] [--dir D]
//
// save: a job of R part rows (default 10,000; one piece each, as
// commands_bench makes them) is calculated and then saved N+1 times with
// File > Save As, each time under a new name (--later, default 5). The
// first save of the process and the median of the later ones are timed
// (wall ms), in --processes fresh processes (default 7), shown as
// min / median / max; beside them the peak resident memory of the
// calculation and of the first save (each peak taken from the memory the
// process held when the command began).
//
// damaged: a project file of R part rows (default 1,000,000, some 186 MB)
// whose part count is beyond what the part list holds is written into D
// (default a temporary folder) from a job the program saved, then opened
// with File > Open over a job of 50 rows in fresh processes: the time until
// its message, the whole open, and the peak resident memory of the open
// and of the process (as /usr/bin/time -v shows it). A file written into
// a temporary folder is removed at the end; one in D stays, to be opened
// again by hand: project_bench --child-damaged FILE.
#include "ProgramJob.h"

#include "app/EntryPoint.h"
#include "app/lmoxMain.h"
#include "platform/Application.h"
#include "platform/Dialogs.h"

#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

double NowMs() {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// Peak resident memory of the process's life, in MB.
double LifePeakMb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return double(usage.ru_maxrss) / 1024.0;
}

// A field of /proc/self/status in MB ("VmHWM", "VmRSS").
double StatusMb(const char* field) {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly))
    return -1;
  for (const QByteArray& line : status.readAll().split('\n'))
    if (line.startsWith(field))
      return line.mid(qsizetype(std::strlen(field)) + 1).trimmed().split(' ').value(0).toDouble() / 1024.0;
  return -1;
}

// From here on, the peak is taken from what the process holds now.
void ResetPeak() {
  QFile clear(QStringLiteral("/proc/self/clear_refs"));
  if (clear.open(QIODevice::WriteOnly))
    clear.write("5");
}

void Settle() {
  for (int pass = 0; pass < 20; ++pass)
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

struct Stats {
  double Min = 0, Median = 0, Max = 0;
};

Stats Of(std::vector<double> values) {
  if (values.empty())
    return {};
  std::sort(values.begin(), values.end());
  return {values.front(), values[values.size() / 2], values.back()};
}

// The program with its main form, its folders below dir and a responder
// that picks `nextFile` in the file dialogs and says Yes to questions.
class Program {
 public:
  explicit Program(const QString& dir) {
    SetUpProgramFolders(dir);
    Dialogs::SetResponder([this](const Dialogs::Request& r) {
      const Dialogs::Response response = AnswerEveryBox(r, nextFile);
      if (r.kind == Dialogs::Kind::Error && messageAt < 0) {
        messageAt = NowMs();
        message = r.text;
      }
      return response;
    });
    Application->SetArguments({QCoreApplication::applicationFilePath()});
    Application->Initialize();
    Application->Title = "Lumora";
    CreateForms();
    f = MainForm;
    f->show();
    f->LoadSema = false;
    f->autoparam = 0;
    f->AutoSeed = 7;
    f->BladeWith = 40;
  }
  ~Program() {
    Application->DestroyForms();
    Dialogs::SetResponder({});
  }

  TMainForm* f = nullptr;
  QString nextFile;
  double messageAt = -1;
  QString message;
};

// One process: calculate, then save again and again.
int SaveChild(int rows, int later) {
  QTemporaryDir dir;
  Program program(dir.path());
  TMainForm& f = *program.f;
  FillJob(f, rows);
  Settle();
  // The program folder this process copied has not reached the disk yet:
  // the first save's flush would wait for it, as no installed program's.
  ::sync();
  ResetPeak();
  const double beforeCalc = StatusMb("VmRSS:");
  f.BStartAutoCalculationClick();
  const double calcPeak = StatusMb("VmHWM:");
  Settle();
  const QString projects = dir.path() + QStringLiteral("/Projects/");
  std::vector<double> saves;
  double savePeak = 0, beforeSave = 0;
  for (int k = 0; k <= later; ++k) {
    program.nextFile = projects + QStringLiteral("job%1.lmj").arg(k);
    if (k == 0) {
      beforeSave = StatusMb("VmRSS:");
      ResetPeak();
    }
    const double start = NowMs();
    f.SaveProject(true, false);
    saves.push_back(NowMs() - start);
    if (k == 0)
      savePeak = StatusMb("VmHWM:");
    Settle();
  }
  const double laterMedian = Of(std::vector<double>(saves.begin() + 1, saves.end())).Median;
  std::printf("%.2f %.2f %.1f %.1f %.1f %.1f %.1f %d %lld\n", saves[0], laterMedian, beforeCalc, calcPeak,
              beforeSave, savePeak, LifePeakMb(), f.PlacedPartCount,
              static_cast<long long>(QFile(program.nextFile).size()));
  return 0;
}

// One process: a job in the lists, then the damaged file opened over it.
int DamagedChild(const QString& path) {
  QTemporaryDir dir;
  Program program(dir.path());
  TMainForm& f = *program.f;
  FillJob(f, 50);
  Settle();
  const int rowsBefore = f.PartRowCount;
  program.nextFile = path;
  const double before = StatusMb("VmRSS:");
  ResetPeak();
  const double start = NowMs();
  f.OpenProject(false, 0);
  const double end = NowMs();
  const double peak = StatusMb("VmHWM:");
  const QString reason = program.message.section('\n', 1);
  std::printf("%.1f %.1f %.1f %.1f %.1f %d %s\n", program.messageAt < 0 ? -1 : program.messageAt - start,
              end - start, before, peak, LifePeakMb(), f.PartRowCount == rowsBefore ? 1 : 0,
              qPrintable(reason.isEmpty() ? QStringLiteral("(no message)") : reason));
  return 0;
}

// A project of `rows` part rows made from one the program saved, written
// a part at a time.
bool WriteDamaged(const QString& path, int64_t rows) {
  QTemporaryDir dir;
  QByteArray saved;
  {
    Program program(dir.path());
    FillJob(*program.f, 3);
    program.nextFile = dir.path() + QStringLiteral("/Projects/small.lmj");
    program.f->SaveProject(true, false);
    QFile file(program.nextFile);
    if (!file.open(QIODevice::ReadOnly))
      return false;
    saved = file.readAll();
  }
  const qsizetype open = saved.indexOf("<tab_parts count=\"3\">");
  const qsizetype first = saved.indexOf("<part>", open);
  const qsizetype second = saved.indexOf("<part>", first + 1);
  const qsizetype close = saved.indexOf("</tab_parts>", open);
  if (open < 0 || first < 0 || second < 0 || close < 0)
    return false;
  const QByteArray part = saved.mid(first, second - first);
  QFile out(path);
  if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
    return false;
  out.write(saved.left(open));
  out.write("<tab_parts count=\"" + QByteArray::number(qint64(rows)) + "\">");
  QByteArray block;
  for (int64_t r = 0; r < rows; ++r) {
    block += part;
    if (block.size() > (1 << 20)) {
      out.write(block);
      block.clear();
    }
  }
  out.write(block);
  out.write(saved.mid(close));
  return out.error() == QFileDevice::NoError;
}

// Runs this program again with the arguments; its one line of output.
QList<QByteArray> RunChild(const QStringList& args) {
  QProcess child;
  child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  child.start(QCoreApplication::applicationFilePath(), args);
  child.waitForFinished(-1);
  return child.readAllStandardOutput().trimmed().split(' ');
}

void PrintStats(const char* what, const std::vector<double>& values) {
  const Stats s = Of(values);
  std::printf("  %-36s %9.1f %9.1f %9.1f\n", what, s.Min, s.Median, s.Max);
}

int Usage() {
  std::fprintf(stderr,
               "usage: project_bench save [--rows R] [--processes N] [--later N]\n"
               "       project_bench damaged [--rows R] [--processes N] [--dir D]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
  QApplication app(argc, argv);
  if (argc >= 3 && !std::strcmp(argv[1], "--child-save"))
    return SaveChild(std::atoi(argv[2]), argc >= 4 ? std::atoi(argv[3]) : 5);
  if (argc >= 3 && !std::strcmp(argv[1], "--child-damaged"))
    return DamagedChild(QString::fromLocal8Bit(argv[2]));
  if (argc < 2)
    return Usage();
  const bool save = !std::strcmp(argv[1], "save");
  if (!save && std::strcmp(argv[1], "damaged"))
    return Usage();
  int64_t rows = save ? 10000 : 1000000;
  int processes = save ? 7 : 3;
  int later = 5;
  QString folder;
  for (int i = 2; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--rows") && i + 1 < argc)
      rows = std::atoll(argv[++i]);
    else if (!std::strcmp(argv[i], "--processes") && i + 1 < argc)
      processes = std::max(1, std::atoi(argv[++i]));
    else if (!std::strcmp(argv[i], "--later") && i + 1 < argc)
      later = std::max(1, std::atoi(argv[++i]));
    else if (!std::strcmp(argv[i], "--dir") && i + 1 < argc)
      folder = QString::fromLocal8Bit(argv[++i]);
    else
      return Usage();
  }

  if (save) {
    std::vector<double> first, laterSaves, ratio, calcPeak, calcGrowth, savePeak, saveGrowth, lifePeak;
    QByteArray size, placed;
    for (int k = 0; k < processes; ++k) {
      const QList<QByteArray> v =
          RunChild({QStringLiteral("--child-save"), QString::number(rows), QString::number(later)});
      if (v.size() < 9)
        return 1;
      first.push_back(v[0].toDouble());
      laterSaves.push_back(v[1].toDouble());
      ratio.push_back(v[0].toDouble() / v[1].toDouble());
      calcPeak.push_back(v[3].toDouble());
      calcGrowth.push_back(v[3].toDouble() - v[2].toDouble());
      savePeak.push_back(v[5].toDouble());
      saveGrowth.push_back(v[5].toDouble() - v[4].toDouble());
      lifePeak.push_back(v[6].toDouble());
      placed = v[7];
      size = v[8];
    }
    std::printf("save of %lld part rows (%s placed, %s bytes), %d fresh processes, %d later saves each\n",
                static_cast<long long>(rows), placed.constData(), size.constData(), processes, later);
    std::printf("  %-36s %9s %9s %9s\n", "", "min", "median", "max");
    PrintStats("first save (ms)", first);
    PrintStats("later saves, median (ms)", laterSaves);
    PrintStats("first / later", ratio);
    PrintStats("calculation: peak resident (MB)", calcPeak);
    PrintStats("calculation: above its start (MB)", calcGrowth);
    PrintStats("first save: peak resident (MB)", savePeak);
    PrintStats("first save: above its start (MB)", saveGrowth);
    PrintStats("process: peak resident (MB)", lifePeak);
    return 0;
  }

  QTemporaryDir temporary;
  const QString path =
      (folder.isEmpty() ? temporary.path() : folder) + QStringLiteral("/damaged%1.lmj").arg(rows);
  if (!WriteDamaged(path, rows)) {
    std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    return 1;
  }
  std::printf("open of a file of %lld part rows (%lld bytes) over a job of 50 rows, %d fresh processes\n",
              static_cast<long long>(rows), static_cast<long long>(QFile(path).size()), processes);
  std::vector<double> message, whole, growth, peak, lifePeak;
  QString reason;
  bool intact = true;
  for (int k = 0; k < processes; ++k) {
    const QList<QByteArray> v = RunChild({QStringLiteral("--child-damaged"), path});
    if (v.size() < 7)
      return 1;
    message.push_back(v[0].toDouble());
    whole.push_back(v[1].toDouble());
    growth.push_back(v[3].toDouble() - v[2].toDouble());
    peak.push_back(v[3].toDouble());
    lifePeak.push_back(v[4].toDouble());
    intact = intact && v[5] == "1";
    QList<QByteArray> words = v.mid(6);
    reason = QString::fromUtf8(words.join(' '));
  }
  std::printf("  message: %s\n  job of 50 rows %s\n", qPrintable(reason), intact ? "kept" : "NOT kept");
  std::printf("  %-36s %9s %9s %9s\n", "", "min", "median", "max");
  PrintStats("until the message (ms)", message);
  PrintStats("whole open (ms)", whole);
  PrintStats("open: peak resident (MB)", peak);
  PrintStats("open: above its start (MB)", growth);
  PrintStats("process: peak resident (MB)", lifePeak);
  if (folder.isEmpty())
    QFile::remove(path);
  return 0;
}
