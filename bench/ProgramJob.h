#pragma once
// What the benchmarks that drive the whole program share: a program folder
// of their own, and a generated job in the lists.
#include "app/Dimension_tools.h"
#include "app/lmoxMain.h"
#include "platform/Dialogs.h"
#include "platform/Shell.h"
#include "platform/StringGrid.h"
#include "support/FileTree.h"

#include <QDir>
#include <QString>

#include <algorithm>
#include <random>

// The program's resources copied below dir, which stands for the program
// folder; the user's folders lie below it too.
inline void SetUpProgramFolders(const QString& dir) {
  for (const char* sub : {"Lang", "Config", "Help"})
    CopyTree(QString(LUMORA_RESOURCES) + "/" + sub, dir + "/" + sub);
  QDir().mkpath(dir + "/Projects");
  Shell::SetProgramDir(dir);
  Shell::SetUserConfigDir(dir + "/user/config");
  Shell::SetDocumentsDir(dir + "/user/Documents");
}

// A user who says Yes or O.K. to every box, picks `nextFile` in the file
// dialogs and cancels font and modal dialogs.
inline Dialogs::Response AnswerEveryBox(const Dialogs::Request& r, const QString& nextFile) {
  Dialogs::Response response;
  response.result = (r.buttons & Dialogs::mbYes) ? Dialogs::mrYes : Dialogs::mrOk;
  if (r.kind == Dialogs::Kind::OpenFile || r.kind == Dialogs::Kind::SaveFile)
    response.fileName = nextFile;
  if (r.kind == Dialogs::Kind::Font || r.kind == Dialogs::Kind::Modal)
    response.result = Dialogs::mrCancel;
  return response;
}

// Fills the two lists with a job of `rows` single pieces: furniture sizes
// from a fixed seed, 15 in a hundred not to be turned, on 2800 x 2070 mm
// sheets.
inline void FillJob(TMainForm& f, int rows) {
  std::mt19937 random(20261212u + unsigned(rows));
  auto text = [&](int32_t internal) { return lmoxunittostr(internal, f.DimStyle, 2); };
  f.TableList->SetRowCount(101);
  f.TableList->SetCell(1, 1, text(28000));
  f.TableList->SetCell(2, 1, text(20700));
  f.TableList->SetCell(3, 1, QString::number(std::min(rows, MaxUsedSheets)));
  f.TableList->SetCell(4, 1, QStringLiteral("Board"));
  f.SheetRowCount = 1;
  f.PartList->SetRowCount(rows + 100);
  for (int r = 1; r <= rows; ++r) {
    f.PartList->SetCell(1, r, text(1500 + int32_t(random() % 10501)));
    f.PartList->SetCell(2, r, text(1000 + int32_t(random() % 7001)));
    f.PartList->SetCell(3, r, QStringLiteral("1"));
    f.PartList->SetCell(4, r, QStringLiteral("P%1").arg(r));
    f.PartList->SetCell(5, r, (random() % 100) < 15 ? QStringLiteral("1") : QStringLiteral("0"));
  }
  f.PartRowCount = rows;
}
