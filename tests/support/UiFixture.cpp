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
  user = std::make_unique<QTemporaryDir>();
  ASSERT_TRUE(dir->isValid());
  ASSERT_TRUE(user->isValid());
  for (const char* sub : {"Lang", "Config", "Help", "Icons"})
    CopyTree(QString(LUMORA_RESOURCES) + "/" + sub, ProgramDir() + "/" + sub);
  // Tests start from the settings keys' own defaults; the shipped settings
  // file has tests of its own.
  QFile::remove(ProgramDir() + "/Config/lmox_settings.ini");
  // Projects of the tests' own are kept here.
  QDir().mkpath(ProgramDir() + "/Projects");
  // A user who has started the program before: the configuration folder
  // holds what the program folder's Config gave it (the template is read
  // where it ships), and the projects folder is there.
  CopyTree(ProgramDir() + "/Config", ConfigDir());
  QFile::remove(ConfigDir() + "/template.lmj");
  QDir().mkpath(ProjectsDir());
  Shell::SetProgramDir(ProgramDir());
  Shell::SetUserConfigDir(UserConfigDir());
  Shell::SetDocumentsDir(DocumentsDir());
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
  for (const QString& folder : readOnlyMounts)
    umount2(QFile::encodeName(folder).constData(), MNT_DETACH);
  readOnlyMounts.clear();
  StopProgram();
  Dialogs::SetResponder({});
  Shell::SetProgramDir(QString());
  Shell::SetUserConfigDir(QString());
  Shell::SetDocumentsDir(QString());
  dir.reset();
  user.reset();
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

void UiFixture::FromEventLoop(QObject* receiver, const std::function<void()>& command) {
  bool ran = false;
  QMetaObject::invokeMethod(
      receiver,
      [&] {
        ran = true;
        command();
      },
      Qt::QueuedConnection);
  for (int i = 0; i < 1000 && !ran; ++i)
    QCoreApplication::processEvents();
  ASSERT_TRUE(ran);
}

QString UiFixture::ProgramDir() const { return dir->path(); }
QString UiFixture::UserConfigDir() const { return user->path() + "/config"; }
QString UiFixture::ConfigDir() const { return UserConfigDir() + "/Lumora"; }
QString UiFixture::DocumentsDir() const { return user->path() + "/Documents"; }
QString UiFixture::ProjectsDir() const { return DocumentsDir() + "/Lumora"; }

QString UiFixture::Resolved(const QString& relativePath) const {
  const QString config = QStringLiteral("Config/");
  if (relativePath.startsWith(config) && relativePath != QLatin1String("Config/template.lmj"))
    return ConfigDir() + "/" + relativePath.mid(config.size());
  return ProgramDir() + "/" + relativePath;
}

void UiFixture::WriteFile(const QString& relativePath, const QByteArray& contents) {
  const QString path = Resolved(relativePath);
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(contents);
}

QByteArray UiFixture::ReadFile(const QString& relativePath) const {
  QFile f(Resolved(relativePath));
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

QString UiFixture::MakeReadOnly(const QString& config) {
  if (geteuid() != 0) {
    QDirIterator it(config, QDir::Files);
    while (it.hasNext())
      QFile::setPermissions(it.next(),
                            QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    QFile::setPermissions(config, QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadOther |
                                      QFileDevice::ExeOther);
    return {};
  }
  const QString staged = config + "-before";
  if (!QDir(config).rename(config, staged))
    return "cannot move the files of " + config + " aside";
  QDir().mkpath(config);
  const QByteArray target = QFile::encodeName(config);
  if (mount("tmpfs", target.constData(), "tmpfs", 0, "size=4m") != 0)
    return QString("mount: ") + std::strerror(errno);
  readOnlyMounts << config;
  for (const QString& name : QDir(staged).entryList(QDir::Files))
    if (!QFile::copy(staged + "/" + name, config + "/" + name))
      return "cannot copy " + name;
  if (mount(nullptr, target.constData(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) != 0)
    return QString("remount: ") + std::strerror(errno);
  return {};
}
