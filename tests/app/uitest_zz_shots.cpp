// TEMPORARY: screenshots of every window in each language (not committed).
#include "app/lmoxMain.h"
#include "platform/Application.h"
#include "support/UiFixture.h"

#include <QApplication>
#include <QMenu>
#include <QTabWidget>

using ShotTest = UiFixture;

TEST_F(ShotTest, Shots) {
  const QByteArray dir = qgetenv("LUMORA_SHOTS");
  if (dir.isEmpty())
    GTEST_SKIP();
  StartProgram();
  for (const char* lang : {"English", "Espanol"}) {
    MainForm->LoadLanguageFile(lang);
    for (int c = 1; c <= 13; ++c)
      MainForm->ApplyLanguage(c);
    for (QWidget* form : Application->Forms()) {
      if (form == MainForm)
        continue;
      form->show();
      QApplication::processEvents();
      form->grab().save(QString("%1/%2_%3.png").arg(QString(dir), lang, form->objectName()));
      form->hide();
    }
    MainForm->show();
    QTabWidget* pages = MainForm->PageControl1;
    for (int i = 0; i < pages->count(); ++i) {
      pages->setTabVisible(i, true);
    }
    for (int i = 0; i < pages->count(); ++i) {
      pages->setCurrentIndex(i);
      QApplication::processEvents();
      MainForm->grab().save(QString("%1/%2_Main%3.png").arg(QString(dir), lang).arg(i));
    }
    for (QMenu* m : {MainForm->File1, MainForm->Options1, MainForm->Help1}) {
      m->adjustSize();
      m->grab().save(QString("%1/%2_menu_%3.png").arg(QString(dir), lang, m->objectName()));
    }
  }
}
