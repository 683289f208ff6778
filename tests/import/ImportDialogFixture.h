#pragma once
// The program started with the Excel import dialog, its settings as the
// import tests want them: the preferred unit from the file, decimal commas
// converted, rows appended to the lists.
#include "app/ListsFixture.h"
#include "import/dlgImpExcel.h"
#include "platform/IniFile.h"
#include "settings/SettingsCore.h"

#include <QApplication>
#include <QPushButton>

class ImportDialogFixture : public ListsFixture {
 protected:
  void SetUp() override {
    ListsFixture::SetUp();
    d = ImportExcel;
    ASSERT_NE(d, nullptr);
    f->XlAutoPref = 2;
    f->XlConvComma = true;
    f->XlAppend = true;
  }
  void TearDown() override {
    if (d && d->isVisible())
      d->hide();
    ListsFixture::TearDown();
  }

  void Show() {
    d->show();
    QApplication::processEvents();
  }
  void Done() {
    d->ButtonDone->click();
    QApplication::processEvents();
  }
  QString T(int n) const { return f->LanguageTexts[n]; }
  QString Stored(const char* key) const {
    return TIniFile(SettingsFilePath(f->ConfigDir)).ReadString("ImportExcel", key, "<missing>");
  }

  TImportExcel* d = nullptr;
  QString book;  // the workbook the test works on
};
