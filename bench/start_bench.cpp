// Times the program's start with a large settings file, offscreen:
//
//   start_bench [--mb N] [--repeat N]
//
// A settings file grown by hand or damaged (default 100 MB) must not keep the
// window from appearing, nor leave the user without a word of what the
// program does. Each case starts this program afresh as a process of its own
// (the program's start: forms created, the main window shown and laid out)
// and gives, in milliseconds of wall time from the process's start, when the
// first window of the program showed (the main window, or a word of what it
// does before it) and when the main window showed, as min / median / max of
// --repeat runs (default 5), and the median CPU time the process used; on a
// busy machine the CPU time is the steadier figure:
//   keys + unknown section  every key of the program present, the bulk in a
//                           section the program does not know;
//   unknown keys in General the bulk as unknown keys among the program's own;
//   no program keys         only the bulk: every key is written at the start;
//   plain                   the file a first start makes, for comparison.
#include "app/EntryPoint.h"
#include "app/lmoxMain.h"
#include "platform/Application.h"
#include "platform/Dialogs.h"
#include "platform/Shell.h"
#include "support/FileTree.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QWidget>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Says "first" once the first window of the program has been painted.
class FirstWindow : public QObject {
 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (!said && event->type() == QEvent::Paint) {
      auto* widget = qobject_cast<QWidget*>(watched);
      if (widget && widget->isWindow() && widget->isVisible()) {
        said = true;
        std::printf("first %s %s\n", widget->metaObject()->className(), qPrintable(widget->objectName()));
        std::fflush(stdout);
      }
    }
    return false;
  }

 private:
  bool said = false;
};

// The start itself, in the process the bench started. Says on its output
// when its first window showed ("first") and when the main window did
// ("main"), for the bench to take the time.
int StartAndShow(const QString& programDir) {
  Shell::SetProgramDir(programDir);
  Shell::SetUserConfigDir(programDir + "/user");
  Shell::SetDocumentsDir(programDir + "/documents");
  Dialogs::SetResponder([](const Dialogs::Request& r) {
    Dialogs::Response response;
    response.result = (r.buttons & Dialogs::mbYes) ? Dialogs::mrYes : Dialogs::mrOk;
    if (r.kind == Dialogs::Kind::Modal)
      response.result = Dialogs::mrCancel;
    return response;
  });
  FirstWindow first;
  qApp->installEventFilter(&first);
  Application->SetArguments({QCoreApplication::applicationFilePath()});
  Application->Initialize();
  Application->Title = "Lumora";
  CreateForms();
  MainForm->show();
  QCoreApplication::processEvents();
  std::printf("main\n");
  std::fflush(stdout);
  return MainForm->isVisible() ? 0 : 1;
}

// Lines of about 100 bytes up to `bytes`, as "prefix<n>=value".
QByteArray Bulk(qint64 bytes, const char* prefix) {
  QByteArray out;
  out.reserve(bytes + 128);
  const QByteArray value(80, 'x');
  for (qint64 n = 0; out.size() < bytes; ++n)
    out += prefix + QByteArray::number(n) + "=" + value + "\n";
  return out;
}

// CPU time of the ended processes this one started, in ms.
double ChildrenCpuMs() {
  rusage usage{};
  getrusage(RUSAGE_CHILDREN, &usage);
  return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
         (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
  if (argc == 3 && !std::strcmp(argv[1], "--start")) {
    QApplication app(argc, argv);
    return StartAndShow(QString::fromLocal8Bit(argv[2]));
  }
  qint64 mb = 100;
  int repeat = 5;
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--mb") && i + 1 < argc) {
      mb = std::max(1, std::atoi(argv[++i]));
    } else if (!std::strcmp(argv[i], "--repeat") && i + 1 < argc) {
      repeat = std::max(1, std::atoi(argv[++i]));
    } else {
      std::fprintf(stderr, "usage: start_bench [--mb N] [--repeat N]\n");
      return 2;
    }
  }
  QCoreApplication app(argc, argv);
  QTemporaryDir dir;
  for (const char* sub : {"Lang", "Config", "Help"})
    CopyTree(QString(LUMORA_RESOURCES) + "/" + sub, dir.path() + "/" + sub);
  const QString settings = dir.path() + "/user/Lumora/lmox_settings.ini";
  QFile::remove(dir.path() + "/Config/lmox_settings.ini");

  // A first start makes the plain file, with every key.
  QProcess first;
  first.start(QCoreApplication::applicationFilePath(), {"--start", dir.path()});
  if (!first.waitForFinished(600000) || first.exitCode() != 0) {
    std::fprintf(stderr, "the program did not start\n");
    return 1;
  }
  QFile plainFile(settings);
  if (!plainFile.open(QIODevice::ReadOnly))
    return 1;
  const QByteArray plain = plainFile.readAll();
  plainFile.close();
  const qint64 bytes = mb * 1000 * 1000;
  QByteArray inGeneral = plain;
  inGeneral.replace("[General]\n", "[General]\n" + Bulk(bytes, "Note"));

  struct Case {
    const char* name;
    QByteArray file;
  };
  const Case cases[] = {
      {"keys + unknown section", plain + "\n[Notes]\n" + Bulk(bytes, "Note")},
      {"unknown keys in General", inGeneral},
      {"no program keys", "[Notes]\n" + Bulk(bytes, "Note")},
      {"plain", plain},
  };
  std::printf("start with a settings file of about %lld MB, %d runs; wall ms from the process's start\n", mb,
              repeat);
  std::printf("%-26s %22s %22s %8s\n", "", "first window min/med/max", "main window min/med/max", "CPU ms");
  for (const Case& c : cases) {
    std::vector<double> firstTimes;
    std::vector<double> mainTimes;
    std::vector<double> cpu;
    for (int r = 0; r < repeat; ++r) {
      QFile file(settings);
      if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(c.file) != c.file.size())
        return 1;
      file.close();
      const double cpuBefore = ChildrenCpuMs();
      QElapsedTimer timer;
      timer.start();
      QProcess start;
      start.start(QCoreApplication::applicationFilePath(), {"--start", dir.path()});
      double firstMs = -1;
      double mainMs = -1;
      // Each line is timed as it comes.
      while (start.state() != QProcess::NotRunning || start.canReadLine()) {
        if (!start.canReadLine() && !start.waitForReadyRead(100))
          continue;
        while (start.canReadLine()) {
          const QByteArray line = start.readLine().trimmed();
          if (line.startsWith("first") && firstMs < 0)
            firstMs = double(timer.elapsed());
          else if (line == "main")
            mainMs = double(timer.elapsed());
        }
      }
      start.waitForFinished(-1);
      if (start.exitCode() != 0 || mainMs < 0) {
        std::fprintf(stderr, "%s: the program did not start\n", c.name);
        return 1;
      }
      firstTimes.push_back(firstMs < 0 ? mainMs : firstMs);
      mainTimes.push_back(mainMs);
      cpu.push_back(ChildrenCpuMs() - cpuBefore);
    }
    const auto figures = [](std::vector<double>& v) {
      std::sort(v.begin(), v.end());
      char text[64];
      std::snprintf(text, sizeof text, "%.0f/%.0f/%.0f", v.front(), v[v.size() / 2], v.back());
      return std::string(text);
    };
    std::sort(cpu.begin(), cpu.end());
    std::printf("%-26s %22s %22s %8.0f\n", c.name, figures(firstTimes).c_str(), figures(mainTimes).c_str(),
                cpu[cpu.size() / 2]);
    std::fflush(stdout);
  }
  return 0;
}
