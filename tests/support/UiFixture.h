#pragma once
// A program folder of its own for each form test, with the shipped
// resources copied in, user's folders of its own (configuration and
// documents, already set up as by an earlier start), and a scripted dialog
// layer that records every message and answers it.
#include "platform/Dialogs.h"

#include <gtest/gtest.h>

#include <QObject>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <memory>

class UiFixture : public ::testing::Test {
protected:
  void SetUp() override;
  void TearDown() override;

  // Creates every form as the entry point does, with this command line
  // (program name excluded).
  void StartProgram(const QStringList& arguments = {});
  // Destroys the forms (the application's end).
  void StopProgram();

  QString ProgramDir() const;
  // The user's configuration folder ($XDG_CONFIG_HOME) and the program's
  // configuration folder in it, where the settings and band types live.
  QString UserConfigDir() const;
  QString ConfigDir() const;
  // The user's documents folder and the default projects folder in it.
  QString DocumentsDir() const;
  QString ProjectsDir() const;
  // Writes a file below the program folder; "Config/<file>" is the file in
  // the configuration folder (the project template, read where it ships,
  // excepted).
  void WriteFile(const QString& relativePath, const QByteArray& contents);
  QByteArray ReadFile(const QString& relativePath) const;

  // Runs a command from the event loop, as a click or a menu item does,
  // and returns once it has run; `receiver` is the object it is sent to.
  static void FromEventLoop(QObject* receiver, const std::function<void()>& command);

  // Messages shown since the last call.
  QStringList TakeMessages();
  // Texts of the messages shown since the last call, file dialogs left out.
  QStringList ShownMessages();
  // The answer the next dialogs get (default: OK / Yes).
  std::function<Dialogs::Response(const Dialogs::Request&)> answer;

  // Makes the configuration folder impossible to write, for root too: a
  // read-only file system holding the files it has now (without root, the
  // folder and its files lose their write permissions). Empty when done,
  // otherwise why it could not be done.
  QString MakeConfigReadOnly() { return MakeReadOnly(ConfigDir()); }
  // The same for any folder of the test's own (the program's Config).
  QString MakeReadOnly(const QString& folder);

 private:
  QString Resolved(const QString& relativePath) const;
  std::unique_ptr<QTemporaryDir> dir;
  std::unique_ptr<QTemporaryDir> user;
  QStringList readOnlyMounts;
};
