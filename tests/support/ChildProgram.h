#pragma once
// This test program started again as a second copy of the program: it runs
// one disabled test of its own, which takes commands line by line on its
// input and answers each with a line that begins with a prefix.
#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>

#include <csignal>
#include <sys/types.h>

class ChildProgram {
 public:
  // `test` is the full name of the disabled test ("Suite.DISABLED_Name").
  ChildProgram(const QString& test, const QString& answerPrefix, const QProcessEnvironment& env)
      : prefix(answerPrefix) {
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(QCoreApplication::applicationFilePath(),
                  {"--gtest_also_run_disabled_tests", "--gtest_filter=" + test});
  }
  // The end of its input lets it close as a user would.
  ~ChildProgram() {
    process.closeWriteChannel();
    if (!process.waitForFinished(30000))
      process.kill();
    process.waitForFinished();
  }
  ChildProgram(const ChildProgram&) = delete;
  ChildProgram& operator=(const ChildProgram&) = delete;

  // The answer to the command (empty: none, only wait for the next answer).
  QString Answer(const QByteArray& command = {}) {
    if (!command.isEmpty())
      process.write(command + "\n");
    for (;;) {
      while (!process.canReadLine())
        if (!process.waitForReadyRead(120000))
          return "no answer";
      const QString line = QString::fromUtf8(process.readLine()).chopped(1);
      if (line.startsWith(prefix))
        return line.mid(prefix.size());
    }
  }
  // Ends it at once, as a power cut would.
  void Kill() {
    ::kill(pid_t(process.processId()), SIGKILL);
    process.waitForFinished();
  }

 private:
  QString prefix;
  QProcess process;
};
