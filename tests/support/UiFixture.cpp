#include "support/UiFixture.h"

#include "app/EntryPoint.h"
#include "platform/Application.h"
#include "platform/Shell.h"
#include "support/FileTree.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <sys/mount.h>
#include <unistd.h>

void UiFixture::SetUp() {
  dir = std::make_unique<QTemporaryDir>();
  ASSERT_TRUE(dir->isValid());
  for (const char* sub : {"Lang", "Config", "Help", "Icons", "Projects"})
    CopyTree(QString(LUMORA_RESOURCES) + "/" + sub, ProgramDir() + "/" + sub);
  // Tests start from the settings keys' own defaults; the shipped settings
  // file has tests of its own.
  QFile::remove(ConfigDir() + "/lmox_settings.ini");
  QDir().mkpath(ProgramDir() + "/Projects");
  Shell::SetProgramDir(ProgramDir());
  Shell::SetCommonAppDataDir(ProgramDir() + "/appdata");
  Dialogs::ClearHistory();
  Dialogs::SetResponder([this](const Dialogs::Request& r) {
    if (answer)
      return answer(r);
    Dialogs::Response response;
    response.result = (r.buttons & Dialogs::mbYes) ? Dialogs::mrYes : Dialogs::mrOk;
    if (r.kind == Dialogs::Kind::OpenFile || r.kind == Dialogs::Kind::SaveFile || r.kind == Dialogs::Kind::Font ||
        r.kind == Dialogs::Kind::Modal)
      response.result = Dialogs::mrCancel;
    return response;
  });
}

void UiFixture::TearDown() {
  if (!readOnlyMount.isEmpty())
    umount2(QFile::encodeName(readOnlyMount).constData(), MNT_DETACH);
  readOnlyMount.clear();
  StopProgram();
  Dialogs::SetResponder({});
  Shell::SetProgramDir(QString());
  Shell::SetCommonAppDataDir(QString());
  dir.reset();
}

void UiFixture::StartProgram(const QStringList& arguments) {
  QStringList args;
  args << QCoreApplication::applicationFilePath() << arguments;
  Application->SetArguments(args);
  Application->Initialize();
  Application->Title = "Lumora";
  CreateForms();
}

void UiFixture::StopProgram() { Application->DestroyForms(); }

QString UiFixture::ProgramDir() const { return dir->path(); }
QString UiFixture::ConfigDir() const { return dir->path() + "/Config"; }

void UiFixture::WriteFile(const QString& relativePath, const QByteArray& contents) {
  const QString path = ProgramDir() + "/" + relativePath;
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(contents);
}

QByteArray UiFixture::ReadFile(const QString& relativePath) const {
  QFile f(ProgramDir() + "/" + relativePath);
  if (!f.open(QIODevice::ReadOnly))
    return {};
  return f.readAll();
}

QStringList UiFixture::TakeMessages() {
  QStringList texts = Dialogs::ShownTexts();
  Dialogs::ClearHistory();
  return texts;
}

QStringList UiFixture::ShownMessages() {
  QStringList texts;
  for (const Dialogs::Request& r : Dialogs::History())
    if (r.kind != Dialogs::Kind::OpenFile && r.kind != Dialogs::Kind::SaveFile)
      texts << r.text;
  Dialogs::ClearHistory();
  return texts;
}

QString UiFixture::MakeConfigReadOnly() {
  const QString config = ConfigDir();
  if (geteuid() != 0) {
    QDirIterator it(config, QDir::Files);
    while (it.hasNext())
      QFile::setPermissions(it.next(),
                            QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    QFile::setPermissions(config, QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadOther |
                                      QFileDevice::ExeOther);
    return {};
  }
  const QString staged = ProgramDir() + "/config-before";
  if (!QDir(config).rename(config, staged))
    return "cannot move the Config files aside";
  QDir().mkpath(config);
  const QByteArray target = QFile::encodeName(config);
  if (mount("tmpfs", target.constData(), "tmpfs", 0, "size=4m") != 0)
    return QString("mount: ") + std::strerror(errno);
  readOnlyMount = config;
  for (const QString& name : QDir(staged).entryList(QDir::Files))
    if (!QFile::copy(staged + "/" + name, config + "/" + name))
      return "cannot copy " + name;
  if (mount(nullptr, target.constData(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) != 0)
    return QString("remount: ") + std::strerror(errno);
  return {};
}
