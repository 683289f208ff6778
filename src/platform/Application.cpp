#include "platform/Application.h"

#include "platform/Dialogs.h"
#include "platform/Exception.h"
#include "platform/FreedMemory.h"
#include "platform/InputBlocker.h"
#include "platform/LanguageText.h"
#include "platform/Shell.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QGuiApplication>
#include <QIcon>
#include <cstdio>

static TApplication TheApplication;
TApplication* Application = &TheApplication;

void TApplication::Initialize() {
  terminated = false;
  KeepFreedMemory();
  if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
    // Our own icon, beside the program; an installed desktop also knows it
    // by name, and by the desktop file that opens project files.
    QIcon icon;
    for (const char* size : {"48", "256"}) {
      const QString file =
          Shell::ProgramDir() + QStringLiteral("/Icons/lumora-%1.png").arg(QLatin1String(size));
      if (QFileInfo::exists(file))
        icon.addFile(file);
    }
    if (icon.isNull())
      icon = QIcon::fromTheme(QStringLiteral("lumora"));
    QGuiApplication::setWindowIcon(icon);
    QGuiApplication::setDesktopFileName(QStringLiteral("lumora"));
  }
}

void TApplication::FormCreated(QWidget* form, void** globalPointer) {
  if (!mainForm)
    mainForm = form;
  forms.push_back(form);
  globalPointers.push_back(globalPointer);
}

QStringList TApplication::Arguments() const {
  return argumentsSet ? arguments : QCoreApplication::arguments();
}

void TApplication::SetArguments(const QStringList& args) {
  arguments = args;
  argumentsSet = true;
}

void TApplication::Run() {
  if (terminated)
    return;
  if (QCoreApplication::instance())
    QCoreApplication::instance()->setProperty("applicationTitle", Title);
  if (mainForm)
    mainForm->show();
  qApp->setQuitOnLastWindowClosed(true);
  // What a handler throws is caught in notify; one thrown from elsewhere in
  // the loop is shown here and the loop starts again.
  while (!terminated) {
    try {
      QApplication::exec();
      break;
    } catch (...) {
      HandleException();
    }
  }
}

void TApplication::Terminate() {
  terminated = true;
  if (QCoreApplication::instance())
    QCoreApplication::quit();
}

void TApplication::ProcessMessages() {
  QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void TApplication::ShowException(const std::exception* e) {
  if (auto* pe = dynamic_cast<const Exception*>(e))
    ShowException(pe->Message);
  else
    ShowException(e ? QString::fromLocal8Bit(e->what()) : QString());
}

void TApplication::ShowException(const QString& message) {
  Dialogs::ShowError(message, Title);
}

void TApplication::HandleException() noexcept {
  // A failure while the display is up (a handler that fails on every
  // repaint behind the box) goes to the error output: boxes on boxes would
  // hold the program.
  static bool showing = false;
  try {
    InputBlocker::EndAll();
    QString text;
    try {
      throw;
    } catch (const Exception& e) {
      text = e.Message;
    } catch (const std::exception& e) {
      text = QString::fromLocal8Bit(e.what());
    } catch (...) {
      text = LanguageText(400, QStringLiteral("The command could not be completed."));
    }
    if (showing) {
      std::fprintf(stderr, "lumora: %s\n", qPrintable(text));
      return;
    }
    showing = true;
    struct Shown {
      ~Shown() { showing = false; }
    } shown;
    ShowException(text);
  } catch (...) {
    // The display itself failed (out of memory): nothing more can be shown.
  }
}

TQtApplication::TQtApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool TQtApplication::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (...) {
    Application->HandleException();
  }
  return false;
}

void TApplication::DestroyForms() {
  for (size_t i = forms.size(); i-- > 0;) {
    delete forms[i];
    *globalPointers[i] = nullptr;
  }
  forms.clear();
  globalPointers.clear();
  mainForm = nullptr;
}
