// The recent-files items of the File menu.
#include "app/lmoxMain.h"
#include "optimizer/JobRollback.h"
#include "platform/CommandState.h"
#include "platform/Dialogs.h"
#include "project/RecentFiles.h"

#include <QAction>
#include <QFileInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QToolButton>

void TMainForm::AddRecentFile(const QString& path) {
  // A command left without a file (a new job's cancelled save or open) has
  // nothing to remember: an entry for the projects folder, or an empty one,
  // would only push a real file off the list.
  const QFileInfo file(path);
  if (path.trimmed().isEmpty() || path.endsWith('/') || file.isDir())
    return;
  if (PushRecentFile(RecentFiles, RecentFileCount, path))
    RefreshRecentMenu();
}

QString TMainForm::RecentCaption(const QString& path) const {
  const QFontMetrics metrics(Label23->font());
  return RecentFileCaption(
      path, [&metrics](const QString& text) { return metrics.horizontalAdvance(text); }, 250);
}

void TMainForm::RefreshRecentMenu() {
  QAction* items[RecentFileCount] = {recent0, recent1, recent2, recent3, recent4};
  for (int k = 0; k < RecentFileCount; ++k) {
    const bool shown = !RecentFiles[k].isEmpty();
    items[k]->setVisible(shown);
    if (shown)
      // A "&" of the path is shown, not taken for a shortcut mark.
      items[k]->setText(QStringLiteral("&%1 ").arg(k + 1) +
                        RecentCaption(RecentFiles[k]).replace('&', QStringLiteral("&&")));
  }
  N6->setVisible(recent0->isVisible());
}

// Opening from the list leaves the list as it is.
void TMainForm::RecentClick(int index) {
  if (index < 0 || index >= RecentFileCount)
    return;
  if (!QFileInfo(RecentFiles[index]).isFile()) {
    Dialogs::MessageDlg(LanguageTexts[206], Dialogs::Kind::Information, Dialogs::mbOK);
    return;
  }
  if (!MayDropJob())
    return;
  // A file that cannot be opened or read changes nothing: the path and the
  // print command go back to what they were.
  const QString previousPath = ProjectPath;
  const bool printEnabled = Print1->isEnabled();
  const bool printButtonEnabled = OwnEnabled(*ToolButton8);
  // One that fails half-way (its result's report cannot be written) puts
  // the previous job back on its way to the exception display.
  JobRollback rollback(*this);
  ProjectPath = RecentFiles[index];
  Print1->setEnabled(true);
  ToolButton8->setEnabled(true);
  if (!OpenProject(false, 2)) {
    ProjectPath = previousPath;
    Print1->setEnabled(printEnabled);
    ToolButton8->setEnabled(printButtonEnabled);
  }
}
