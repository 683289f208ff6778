// Project commands: new job, open, save and the recent-files menu.
#include "app/lmoxMain.h"
#include "platform/Application.h"
#include "platform/Dialogs.h"
#include "platform/Shell.h"
#include "platform/StringGrid.h"

#include <QAction>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QToolButton>

void TMainForm::NewProject() {
  ClearSheetList();
  ClearPartList();
  PlacedPartCount = 0;
  OffcutCount = 0;
  ProjectPath.clear();
  setWindowTitle(QStringLiteral("Lumora") + " - " + LanguageTexts[248]);
}

void TMainForm::OpenProject(bool append, int mode) {
  QString fileName;
  const QString startDir =
      ProjectPath.isEmpty() ? Shell::ProgramDir() + "/Projects" : QFileInfo(ProjectPath).absolutePath();
  switch (mode) {
  case 1: {
    const QStringList args = Application->Arguments();
    fileName = args.size() > 1 ? args[1] : QString();
    break;
  }
  case 2: fileName = ProjectPath; break;
  default: {
    Dialogs::FileDialogOptions options = OpenDialog1;
    options.initialDir = startDir;
    if (mode == 3)
      options.filter = "XML (*.xml)|*.xml";
    if (!Dialogs::OpenFile(options, fileName))
      return;
    break;
  }
  }
  if (fileName.isEmpty())
    return;
  QFile probe(fileName);
  if (!probe.open(QIODevice::ReadWrite | QIODevice::ExistingOnly)) {
    Dialogs::ShowMessage(LanguageTexts[31]);
    return;
  }
  probe.close();
  ProjectPath = fileName;
  setWindowTitle(QStringLiteral("Lumora") + " - " + QFileInfo(fileName).fileName().chopped(qMin(4, int(QFileInfo(fileName).fileName().size()))));
  if (!append) {
    ClearSheetList();
    ClearPartList();
  }
  // The project readers come with the project files; until then say so
  // rather than pretend the job was read.
  Dialogs::MessageDlg("This project file cannot be read by this version of Lumora.", Dialogs::Kind::Error,
                      Dialogs::mbOK);
}

void TMainForm::SaveProject(bool saveAs, bool asXml) {
  Q_UNUSED(saveAs);
  Q_UNUSED(asXml);
  Dialogs::MessageDlg("Saving projects is not available in this version of Lumora.", Dialogs::Kind::Error,
                      Dialogs::mbOK);
}

void TMainForm::RefreshRecentMenu() {
  QAction* items[] = {recent0, recent1, recent2, recent3, recent4};
  for (int i = 0; i < RecentFileCount; ++i) {
    const bool shown = !RecentFiles[i].isEmpty();
    items[i]->setVisible(shown);
    if (shown)
      items[i]->setText(QString("&%1 ").arg(i + 1) + RecentFiles[i]);
  }
  N6->setVisible(recent0->isVisible());
}

void TMainForm::RecentClick(int index) {
  if (index < 0 || index >= RecentFileCount || RecentFiles[index].isEmpty())
    return;
  ProjectPath = RecentFiles[index];
  OpenProject(false, 2);
}
