// The project commands as a user runs them: save, open, add, new, the XML
// export and import, the replace question and the window caption.
#include "ProjectFixture.h"

#include "platform/Application.h"
#include "platform/Shell.h"
#include "platform/Xml.h"

#include <QAction>
#include <QCursor>
#include <QFileInfo>
#include <QTextEdit>
#include <QToolButton>
#include <unistd.h>

using ProjectCommandsTest = ProjectFixture;

TEST_F(ProjectCommandsTest, ASavedJobOpensAsItWasSaved) {
  MakeJob();
  const Job before = Snapshot();
  const QString path = Project("kitchen.lmj");
  SaveAs(path);
  {
    const QStringList s = ShownMessages();
    EXPECT_TRUE(s.isEmpty()) << s.join("|").toStdString();
  }
  ASSERT_TRUE(QFileInfo::exists(path));
  EXPECT_EQ(f->ProjectPath, path);
  EXPECT_EQ(f->windowTitle(), "Lumora - kitchen.lmj");  // Save As shows the chosen name
  EXPECT_FALSE(f->Print1->isEnabled());
  EXPECT_EQ(Recent().front(), path);
  const QByteArray saved = Bytes(path);

  NewJob();
  EXPECT_EQ(f->SheetRowCount, 0);
  EXPECT_EQ(f->PlacedPartCount, 0);
  EXPECT_EQ(f->Label34->text(), "");

  Open(path);
  {
    const QStringList s = ShownMessages();
    EXPECT_TRUE(s.isEmpty()) << s.join("|").toStdString();
  }
  ExpectSame(Snapshot(), before);
  EXPECT_EQ(f->TableList->RowCount(), 2 + 100);
  EXPECT_EQ(f->Label15->text(), f->LanguageTexts[130] + " (3)");
  EXPECT_EQ(f->Label21->text(), f->LanguageTexts[131] + " (7)");
  EXPECT_EQ(f->windowTitle(), "Lumora - kitchen");
  EXPECT_EQ(f->ProjectPath, path);
  EXPECT_TRUE(TabVisible(f->pag3));  // the stored result is shown
  EXPECT_TRUE(f->Print1->isEnabled());
  EXPECT_TRUE(f->ToolButton8->isEnabled());
  EXPECT_FALSE(f->RichEdit1->toPlainText().isEmpty());

  // A plain save of the opened project asks nothing and writes the same file.
  f->Sacuvaj1Click();
  {
    const QStringList s = ShownMessages();
    EXPECT_TRUE(s.isEmpty()) << s.join("|").toStdString();
  }
  EXPECT_EQ(WithoutDate(Bytes(path)), WithoutDate(saved));
  // Nothing is left beside it.
  EXPECT_EQ(QDir(ProgramDir() + "/Projects").entryList(QDir::Files), QStringList({"kitchen.lmj"}));
}

TEST_F(ProjectCommandsTest, TheCommandLineOpensASavedProject) {
  MakeJob();
  const Job before = Snapshot();
  const QString path = Project("job.lmj");
  SaveAs(path);
  StopProgram();
  WriteFile("Config/lmox_settings.ini", "[General]\nDimStyle=0\n");

  StartProgram({path});
  f = MainForm;
  ASSERT_NE(f, nullptr);
  {
    const QStringList s = ShownMessages();
    EXPECT_TRUE(s.isEmpty()) << s.join("|").toStdString();
  }
  ExpectSame(Snapshot(), before);
  EXPECT_EQ(f->windowTitle(), "Lumora - job");
  EXPECT_EQ(f->ProjectPath, path);
  // With the shipped settings (LoadSema set) the stored result is not shown.
  EXPECT_TRUE(f->LoadSema);
  EXPECT_FALSE(TabVisible(f->pag3));
}

TEST_F(ProjectCommandsTest, SavingNeverDestroysThePreviousFile) {
  MakeJob();
  const QString path = Project("job.lmj");
  SaveAs(path);
  const QByteArray good = Bytes(path);
  const QString templatePath = ProgramDir() + "/Config/template.lmj";
  const QByteArray shipped = Bytes(templatePath);

  // A template that is no project document: the writer's error is shown.
  Write(templatePath, "<?xml version=\"1.0\"?><other/>");
  f->Sacuvaj1Click();
  QStringList shown = ShownMessages();
  ASSERT_EQ(shown.size(), 1) << shown.join("|").toStdString();
  EXPECT_TRUE(shown.front().contains("lmox_root")) << shown.front().toStdString();
  EXPECT_EQ(Bytes(path), good);

  // A template that is not XML at all.
  Write(templatePath, "not xml");
  f->Sacuvaj1Click();
  EXPECT_EQ(ShownMessages().size(), 1);
  EXPECT_EQ(Bytes(path), good);

  // A failed write ends Save As: the new name is not written, nor put in the
  // recent files, and the print command stays as it was.
  f->Print1->setEnabled(true);
  SaveAs(Project("other.lmj"));
  EXPECT_EQ(ShownMessages().size(), 1);
  EXPECT_FALSE(QFileInfo::exists(Project("other.lmj")));
  EXPECT_EQ(Recent().front(), path);
  EXPECT_TRUE(f->Print1->isEnabled());
  f->ProjectPath = path;

  // No template: "cannot be saved", naming the template and why.
  QFile::remove(templatePath);
  f->Sacuvaj1Click();
  EXPECT_EQ(ShownMessages(),
            QStringList({f->LanguageTexts[29] + "\n" + templatePath + ": No such file or directory"}));
  EXPECT_EQ(Bytes(path), good);

  // A folder that does not exist: the file and the system's reason; the
  // project stays where it was.
  Write(templatePath, shipped);
  SaveAs(ProgramDir() + "/missing/job.lmj");
  EXPECT_EQ(ShownMessages(), QStringList({f->LanguageTexts[29] + "\n" + ProgramDir() +
                                  "/missing/job.lmj: No such file or directory"}));
  EXPECT_EQ(f->ProjectPath, path);

  EXPECT_EQ(QDir(ProgramDir() + "/Projects").entryList(QDir::Files), QStringList({"job.lmj"}));
}

TEST_F(ProjectCommandsTest, TheReplaceQuestion) {
  MakeJob();
  const QByteArray old = "<?xml version=\"1.0\"?><lmox_root/>";
  struct Case {
    const char* name;
    const char* chosen;    // answer of the save dialog
    const char* existing;  // file there before
    int answer;            // to the question
    bool asked;
    const char* written;  // file that holds the job afterwards ("" none)
  } cases[] = {
      {"new file", "a.lmj", "", Dialogs::mrYes, false, "a.lmj"},
      {"existing, yes", "b.lmj", "b.lmj", Dialogs::mrYes, true, "b.lmj"},
      {"existing, no", "c.lmj", "c.lmj", Dialogs::mrNo, true, ""},
      // The extension is forced: the question is about the file written.
      {"other extension, its lmj exists", "d.txt", "d.lmj", Dialogs::mrNo, true, ""},
      {"other extension exists", "e.txt", "e.txt", Dialogs::mrYes, false, "e.lmj"},
      {"no extension", "f", "", Dialogs::mrYes, false, "f.lmj"},
  };
  for (const Case& c : cases) {
    const QString existing = QString(c.existing).isEmpty() ? QString() : Project(c.existing);
    if (!existing.isEmpty())
      Write(existing, old);
    TakeMessages();
    yes = c.answer;
    SaveAs(Project(c.chosen));
    // One question, the program's: the save dialog does not ask first.
    ASSERT_FALSE(Dialogs::History().empty()) << c.name;
    EXPECT_EQ(Dialogs::History().front().kind, Dialogs::Kind::SaveFile) << c.name;
    EXPECT_FALSE(Dialogs::History().front().askBeforeReplace) << c.name;
    const Dialogs::Request* question = Question();
    EXPECT_EQ(question != nullptr, c.asked) << c.name;
    if (question) {
      const QString target = Project(c.written[0] ? c.written : c.existing);
      EXPECT_EQ(question->text, target + " " + f->LanguageTexts[27]) << c.name;
      EXPECT_FALSE(question->hasPos) << c.name;  // the platform's own place
    }
    if (c.written[0]) {
      EXPECT_TRUE(WithoutDate(Bytes(Project(c.written))).contains("<tab_parts count=\"2\">")) << c.name;
      EXPECT_EQ(f->ProjectPath, Project(c.written)) << c.name;
      EXPECT_EQ(f->windowTitle(), "Lumora - " + QString(c.written)) << c.name;  // the file written
    }
    if (!existing.isEmpty() && (!c.written[0] || existing != Project(c.written))) {
      EXPECT_EQ(Bytes(existing), old) << c.name;
    }
  }
  // A plain save of a project with a file name asks nothing.
  TakeMessages();
  f->ProjectPath = Project("a.lmj");
  f->Sacuvaj1Click();
  {
    const QStringList s = ShownMessages();
    EXPECT_TRUE(s.isEmpty()) << s.join("|").toStdString();
  }
}

TEST_F(ProjectCommandsTest, SaveWithoutAFileNameOrLists) {
  // Both lists empty: "cannot be saved", no dialog.
  f->Sacuvaj1Click();
  EXPECT_EQ(ShownMessages(), QStringList({f->LanguageTexts[29]}));
  // Only sheets, and the path names a folder (the first start's default):
  // no dialog and nothing written.
  AddSheet("", "1000", "500", "1");
  TakeMessages();
  ASSERT_EQ(f->ProjectPath, ProjectsDir());
  f->Sacuvaj1Click();
  EXPECT_EQ(ShownMessages(), QStringList({f->LanguageTexts[29]}));
  EXPECT_TRUE(QDir(ProjectsDir()).entryList(QDir::Files).isEmpty());
  EXPECT_TRUE(QDir(DocumentsDir()).entryList(QDir::Files).isEmpty());
  // Both lists filled: the folder path asks for a name, starting in that folder.
  AddPart("", "100", "50", "1");
  TakeMessages();
  files << Project("named.lmj");
  f->Sacuvaj1Click();
  ASSERT_FALSE(Dialogs::History().empty());
  EXPECT_EQ(Dialogs::History().front().kind, Dialogs::Kind::SaveFile);
  EXPECT_EQ(Dialogs::History().front().initialDir, ProjectsDir() + "/");
  EXPECT_EQ(Dialogs::History().front().defaultExt, "lmj");
  EXPECT_TRUE(QFileInfo::exists(Project("named.lmj")));
  // A plain save does not change the caption.
  EXPECT_EQ(f->windowTitle(), "Lumora - named.lmj");
}

TEST_F(ProjectCommandsTest, XmlExportAndImport) {
  MakeJob();
  const QString path = Project("job.lmj");
  SaveAs(path);
  f->Print1->setEnabled(true);
  const QStringList recent = Recent();
  const QString caption = f->windowTitle();

  files << Project("exchange.xml");
  f->toXMLClick();
  {
    const QStringList s = ShownMessages();
    EXPECT_TRUE(s.isEmpty()) << s.join("|").toStdString();
  }
  EXPECT_EQ(Dialogs::History().empty() ? QString() : Dialogs::History().front().filter, "");
  EXPECT_TRUE(QFileInfo::exists(Project("exchange.xml")));
  EXPECT_EQ(WithoutDate(Bytes(Project("exchange.xml"))), WithoutDate(Bytes(path)));
  EXPECT_EQ(f->ProjectPath, path);
  EXPECT_EQ(f->windowTitle(), caption);
  EXPECT_EQ(Recent(), recent);
  EXPECT_TRUE(f->Print1->isEnabled());
  // Also when the template is missing.
  QFile::remove(ProgramDir() + "/Config/template.lmj");
  files << Project("other.xml");
  f->toXMLClick();
  EXPECT_EQ(ShownMessages(), QStringList({f->LanguageTexts[29] + "\n" + ProgramDir() +
                                  "/Config/template.lmj: No such file or directory"}));
  EXPECT_EQ(f->ProjectPath, path);

  // The import fills the lists and the result tables and shows the result,
  // as opening the same job as a project does.
  Write(ProgramDir() + "/Config/template.lmj", Bytes(QString(LUMORA_RESOURCES) + "/Config/template.lmj"));
  const Job before = Snapshot();
  NewJob();
  f->PageControl1->setTabVisible(f->PageControl1->indexOf(f->pag3), false);
  files << Project("exchange.xml");
  f->fromXMLClick();
  {
    const QStringList s = ShownMessages();
    EXPECT_TRUE(s.isEmpty()) << s.join("|").toStdString();
  }
  ExpectSame(Snapshot(), before);
  EXPECT_TRUE(TabVisible(f->pag3));
  EXPECT_EQ(f->windowTitle(), "Lumora - exchange");
  EXPECT_EQ(f->ProjectPath, Project("exchange.xml"));
  EXPECT_TRUE(f->Print1->isEnabled());
  EXPECT_EQ(Recent(), recent);
  // A plain save now writes exchange.lmj beside it, without asking.
  f->Sacuvaj1Click();
  {
    const QStringList s = ShownMessages();
    EXPECT_TRUE(s.isEmpty()) << s.join("|").toStdString();
  }
  EXPECT_TRUE(QFileInfo::exists(Project("exchange.lmj")));
  EXPECT_EQ(f->ProjectPath, Project("exchange.lmj"));
  EXPECT_EQ(f->windowTitle(), "Lumora - exchange");
}

TEST_F(ProjectCommandsTest, AFileThatCannotBeReadLeavesTheJob) {
  MakeJob();
  const QString path = Project("job.lmj");
  SaveAs(path);
  const Job before = Snapshot();
  const QString caption = f->windowTitle();
  QByteArray bad = Bytes(path);
  bad.replace("<tab_parts count=\"2\">", "<tab_parts count=\"3\">");
  Write(Project("bad.lmj"), bad);
  Write(Project("broken.lmj"), "<lmox_root><job>");
  Write(Project("huge.lmj"),
        QByteArray(Bytes(path)).replace("<elements count=\"", "<elements count=\"99999"));

  for (const char* name : {"bad.lmj", "broken.lmj", "huge.lmj"}) {
    TakeMessages();
    Open(Project(name));
    ASSERT_EQ(Dialogs::History().size(), 2u) << name;  // the open dialog and the message
    const Dialogs::Request& message = Dialogs::History()[1];
    // The program's text, and below it why the reader refused the file.
    EXPECT_TRUE(message.text.startsWith(f->LanguageTexts[288] + "\n")) << message.text.toStdString();
    EXPECT_GT(message.text.size(), f->LanguageTexts[288].size() + 1) << name;
    if (QString(name) == "huge.lmj") {
      EXPECT_TRUE(message.text.contains("99999")) << message.text.toStdString();
    }
    EXPECT_EQ(message.kind, Dialogs::Kind::Error) << name;
    EXPECT_TRUE(message.hasPos) << name;  // at the mouse
    EXPECT_EQ(message.pos, QCursor::pos()) << name;
    ExpectSame(Snapshot(), before);
    EXPECT_EQ(f->ProjectPath, path) << name;
    EXPECT_EQ(f->windowTitle(), caption) << name;
    EXPECT_EQ(Recent().front(), path) << name;
  }

  // A missing file is refused before any read.
  TakeMessages();
  Open(Project("missing.lmj"));
  EXPECT_EQ(ShownMessages(), QStringList({f->LanguageTexts[31]}));
  EXPECT_EQ(f->ProjectPath, path);
  // A mixed-case extension names no reader: the lists end empty.
  QFile::copy(Project("bad.lmj"), Project("job.Lmj"));
  Open(Project("job.Lmj"));
  {
    const QStringList s = ShownMessages();
    EXPECT_TRUE(s.isEmpty()) << s.join("|").toStdString();
  }
  EXPECT_EQ(f->SheetRowCount, 0);
  EXPECT_EQ(f->PartRowCount, 0);
  EXPECT_EQ(f->ProjectPath, Project("job.Lmj"));
  EXPECT_EQ(f->windowTitle(), "Lumora - job");
}

TEST_F(ProjectCommandsTest, AddingAProjectAppendsItsRowsInTheDisplayUnit) {
  // A file kept in centimetres with one sheet and one part.
  TXMLDocument doc;
  doc.LoadFromXML(Bytes(ProgramDir() + "/Config/template.lmj"));
  ProjectJob other;
  other.Measure = 1;
  other.Details.CoverTitle = "Added";
  SheetRowCells sheet;
  sheet[1] = "250";
  sheet[2] = "125";
  sheet[3] = "4";
  other.Sheets = {sheet};
  PartRowCells part;
  part[1] = "30";
  part[2] = "20";
  part[3] = "6";
  part[10] = "0.2";
  part[11] = "wide";
  other.Parts = {part};
  other.PlacedParts = {{1, 0, 0, 10, 10, 0, 1, 0, 0}};
  FillProjectDocument(doc, other, "", FormatSettings::Current());
  Write(Project("added.lmj"), doc.SaveToXML());

  MakeJob();
  const int placed = f->PlacedPartCount;
  const QString firstLength = f->TableList->Cells(1, 1);
  TakeMessages();
  files << Project("added.lmj");
  f->Dodaj1Click();
  {
    const QStringList s = ShownMessages();
    EXPECT_TRUE(s.isEmpty()) << s.join("|").toStdString();
  }
  EXPECT_EQ(f->SheetRowCount, 3);
  EXPECT_EQ(f->PartRowCount, 3);
  EXPECT_EQ(f->TableList->Cells(1, 1), firstLength);  // rows there before keep their text
  EXPECT_EQ(f->TableList->Cells(1, 3), "2500");
  EXPECT_EQ(f->TableList->Cells(2, 3), "1250");
  EXPECT_EQ(f->PartList->Cells(1, 3), "300");
  EXPECT_EQ(f->PartList->Cells(10, 3), "2");
  EXPECT_EQ(f->PartList->Cells(11, 3), "wide");  // text that does not read stays
  EXPECT_EQ(f->SheetListTotal, 7);
  EXPECT_EQ(f->PartListTotal, 13);
  EXPECT_EQ(f->PartsToPlace, 6);
  // The result does not cover the rows added: it goes.
  EXPECT_GT(placed, 0);
  EXPECT_EQ(f->PlacedPartCount, 0);
  EXPECT_EQ(f->Label33->text(), "");
  EXPECT_EQ(f->CoverTitle, "Added");
  // The added file does not become the current project.
  EXPECT_EQ(f->ProjectPath, ProjectsDir());
  EXPECT_EQ(f->windowTitle(), "Lumora - " + f->LanguageTexts[248]);
  EXPECT_EQ(f->TableList->RowCount(), 103);
}

TEST_F(ProjectCommandsTest, NewProjectAsksFirstAndEmptiesTheJob) {
  MakeJob();
  SaveAs(Project("job.lmj"));
  f->Print1->setEnabled(true);
  f->ToolButton8->setEnabled(true);
  ASSERT_TRUE(TabVisible(f->pag3));
  TakeMessages();

  yes = Dialogs::mrNo;
  f->Pocninovo1Click();
  ASSERT_EQ(Dialogs::History().size(), 1u);
  const Dialogs::Request& question = Dialogs::History().front();
  EXPECT_EQ(question.text, f->LanguageTexts[244]);
  EXPECT_EQ(question.kind, Dialogs::Kind::Confirmation);
  EXPECT_EQ(question.pos, QPoint(f->x() + f->width() / 2 - 200, f->y() + f->height() / 2 - 100));
  EXPECT_EQ(f->SheetRowCount, 2);

  NewJob();
  EXPECT_EQ(f->SheetRowCount, 0);
  EXPECT_EQ(f->PartRowCount, 0);
  EXPECT_EQ(f->PlacedPartCount, 0);
  EXPECT_EQ(f->OffcutCount, 0);
  EXPECT_TRUE(f->RichEdit1->toPlainText().isEmpty());
  EXPECT_TRUE(f->RichEdit2->toPlainText().isEmpty());
  EXPECT_FALSE(TabVisible(f->pag3));
  for (QLabel* l :
       {f->Label34, f->Label33, f->Label32, f->Label31, f->Label30, f->Label29, f->Label41, f->Label55})
    EXPECT_EQ(l->text(), "") << l->objectName().toStdString();
  EXPECT_EQ(f->windowTitle(), "Lumora - " + f->LanguageTexts[248]);
  EXPECT_EQ(f->ProjectPath, "");
  EXPECT_FALSE(f->Print1->isEnabled());
  EXPECT_FALSE(f->ToolButton8->isEnabled());
  // A job saved now stores the empty statistics.
  AddSheet("", "1000", "500", "1");
  AddPart("", "100", "50", "1");
  SaveAs(Project("empty.lmj"));
  EXPECT_TRUE(Bytes(Project("empty.lmj")).contains("<parts></parts>"));
}

TEST_F(ProjectCommandsTest, AReadOnlyProjectIsRefused) {
  if (::geteuid() == 0)
    GTEST_SKIP() << "permissions do not bind the super-user";
  MakeJob();
  const QString path = Project("job.lmj");
  SaveAs(path);
  QFile::setPermissions(path, QFileDevice::ReadOwner);
  NewJob();
  Open(path);
  EXPECT_EQ(ShownMessages(), QStringList({f->LanguageTexts[31]}));
  EXPECT_EQ(f->SheetRowCount, 0);
  EXPECT_EQ(f->ProjectPath, "");
  // A write-protected project is not replaced by a save.
  MakeJob();
  f->ProjectPath = path;
  const QByteArray stored = Bytes(path);
  const QString protectedText = f->LanguageTexts[29] + "\n" + path + ": Permission denied";
  f->Sacuvaj1Click();
  EXPECT_EQ(ShownMessages(), QStringList({protectedText}));
  EXPECT_EQ(Bytes(path), stored);
  SaveAs(path);  // after the replace question
  EXPECT_EQ(ShownMessages(), QStringList({path + " " + f->LanguageTexts[27], protectedText}));
  EXPECT_EQ(Bytes(path), stored);
  EXPECT_EQ(QFile::permissions(path) & QFileDevice::WriteOwner, 0);
  // A folder that cannot be written keeps no part of a save.
  const QString locked = ProgramDir() + "/locked";
  QDir().mkpath(locked);
  QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
  SaveAs(locked + "/job.lmj");
  EXPECT_EQ(ShownMessages(), QStringList({f->LanguageTexts[29] + "\n" + locked + "/job.lmj: Permission denied"}));
  QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  EXPECT_TRUE(QDir(locked).entryList(QDir::Files).isEmpty());
}
