// Nothing of the user's work is lost behind their back: commands that
// replace the job ask about unsaved changes, a failed save changes nothing
// but its message, and no command reads a cell that is still being edited.
#include "ProjectFixture.h"

#include "platform/SafeFile.h"
#include "settings/dlgSettings.h"

#include <QAction>
#include <QComboBox>
#include <QFileInfo>
#include <QToolButton>
#include <cerrno>
#include <cstring>
#include <functional>

namespace {
struct Command {
  const char* name;
  std::function<void()> run;
};
}  // namespace

class UnsavedWorkTest : public ProjectFixture {
 protected:
  void TearDown() override {
    SafeFile::SetFaultForTests({});
    ProjectFixture::TearDown();
  }
  // The requests of every kind since the history was last cleared.
  static QList<Dialogs::Kind> Kinds() {
    QList<Dialogs::Kind> kinds;
    for (const Dialogs::Request& r : Dialogs::History())
      kinds << r.kind;
    return kinds;
  }
  // Types into a cell of the part list as the user does: the cell made
  // current, the characters typed, the editor left open.
  void TypeIntoPartCell(int col, int row, const QString& text) {
    if (f->PartList->EditorMode())
      QTest::keyClick(f->PartList->InplaceEditor(), Qt::Key_Escape);
    ASSERT_TRUE(f->PartList->FocusCell(col, row));
    f->PartList->setFocus();
    QTest::keyClicks(f->PartList, text);
    ASSERT_TRUE(f->PartList->EditorMode());
    ASSERT_EQ(f->PartList->InplaceEditor()->text(), text);
  }
};

TEST_F(UnsavedWorkTest, CommandsThatReplaceTheJobAskAboutUnsavedChanges) {
  // A saved job, and the same file exported, to open later.
  MakeJob();
  const QString saved = Project("saved.lmj");
  SaveAs(saved);
  files << Project("saved.xml");
  f->toXMLClick();
  f->RecentFiles[3] = saved;
  f->RefreshRecentMenu();
  // Unsaved changes: a row typed in after the save.
  AddPart("D", "300", "300", "4");
  const Job changed = Snapshot();
  const QString caption = f->windowTitle();
  const QString question = f->LanguageTexts[15].arg("saved.lmj");
  Dialogs::ClearHistory();

  const Command commands[] = {
      {"open",
       [&] {
         files = {saved};
         f->Ucitaj1->trigger();
       }},
      {"recent file", [&] { f->recent3->trigger(); }},
      {"XML import",
       [&] {
         files = {Project("saved.xml")};
         f->fromXML->trigger();
       }},
      {"new", [&] { f->Pocninovo1->trigger(); }},
  };
  for (const Command& c : commands) {
    SCOPED_TRACE(c.name);
    // Cancel keeps the job, before any file dialog.
    yes = Dialogs::mrCancel;
    c.run();
    ASSERT_EQ(Dialogs::History().size(), 1u);
    const Dialogs::Request& r = Dialogs::History().front();
    EXPECT_EQ(r.text, question);
    EXPECT_EQ(r.buttons, Dialogs::mbYes | Dialogs::mbNo | Dialogs::mbCancel);
    ExpectSame(Snapshot(), changed);
    EXPECT_EQ(f->windowTitle(), caption);
    Dialogs::ClearHistory();

    // Yes with a save that fails keeps the job as well.
    yes = Dialogs::mrYes;
    SafeFile::SetFaultForTests(
        [](SafeFile::Step step, const QString&) { return step == SafeFile::Step::Write ? ENOSPC : 0; });
    c.run();
    SafeFile::SetFaultForTests({});
    EXPECT_EQ(Kinds(), QList<Dialogs::Kind>({Dialogs::Kind::Confirmation, Dialogs::Kind::Plain}));
    ExpectSame(Snapshot(), changed);
    EXPECT_EQ(f->ProjectPath, saved);
    Dialogs::ClearHistory();
  }

  // No drops the changes and goes on: each command replaces the job.
  yes = Dialogs::mrNo;
  files = {saved};
  f->Ucitaj1->trigger();
  EXPECT_EQ(ShownMessages(), QStringList({question}));
  EXPECT_EQ(f->PartRowCount, 2);
  // The job just opened is unchanged: the next command does not ask.
  files = {Project("saved.xml")};
  f->fromXML->trigger();
  EXPECT_TRUE(ShownMessages().isEmpty());
  EXPECT_EQ(f->ProjectPath, Project("saved.xml"));

  // Yes saves first, then New empties the job without asking again.
  AddPart("E", "200", "200", "1");
  yes = Dialogs::mrYes;
  f->Pocninovo1->trigger();
  // (the import's path is saved.xml: the project goes to saved.lmj, which exists)
  EXPECT_EQ(ShownMessages(), QStringList({f->LanguageTexts[15].arg("saved"), saved + " " + f->LanguageTexts[27]}));
  EXPECT_EQ(f->PartRowCount, 0);
  EXPECT_TRUE(WithoutDate(Bytes(saved)).contains("<tab_parts count=\"3\">"));
  // Unchanged, New asks its own question only.
  yes = Dialogs::mrNo;
  f->Pocninovo1->trigger();
  EXPECT_EQ(ShownMessages(), QStringList({f->LanguageTexts[244]}));
}

TEST_F(UnsavedWorkTest, AFailedSaveChangesNothingButItsMessage) {
  MakeJob();
  const QString saved = Project("saved.lmj");
  SaveAs(saved);
  const QByteArray savedBytes = Bytes(saved);
  f->ClientName = "Changed";  // an unsaved change
  f->Print1->setEnabled(true);
  f->ToolButton8->setEnabled(true);
  const QString caption = f->windowTitle();
  const QStringList recent = Recent();
  TakeMessages();

  const QString target = Project("elsewhere.lmj");
  const QString missing = ProgramDir() + "/missing/job.lmj";
  struct Case {
    const char* name;
    QString path;  // chosen in the save dialog ("" for a plain save)
    int fault;     // errno of the failing step, 0 for none
    SafeFile::Step step;
    QString shown;  // what the message names after text 29
  } cases[] = {
      {"a folder that is not there", missing, 0, SafeFile::Step::Create,
       missing + ": " + QString::fromLocal8Bit(std::strerror(ENOENT))},
      {"a full disk", target, ENOSPC, SafeFile::Step::Write,
       target + ": " + QString::fromLocal8Bit(std::strerror(ENOSPC))},
      {"a read-only disk", target, EROFS, SafeFile::Step::Create,
       target + ": " + QString::fromLocal8Bit(std::strerror(EROFS))},
      {"a plain save to a full disk", "", ENOSPC, SafeFile::Step::Sync,
       saved + ": " + QString::fromLocal8Bit(std::strerror(ENOSPC))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SafeFile::SetFaultForTests(
        [&c](SafeFile::Step step, const QString&) { return step == c.step ? c.fault : 0; });
    if (c.path.isEmpty()) {
      f->Sacuvaj1->trigger();
    } else {
      files << c.path;
      f->SacuvajKao1->trigger();
    }
    EXPECT_EQ(ShownMessages(), QStringList({f->LanguageTexts[29] + "\n" + c.shown}));
    EXPECT_EQ(f->windowTitle(), caption);
    EXPECT_EQ(f->ProjectPath, saved);
    EXPECT_EQ(Recent(), recent);
    EXPECT_TRUE(f->Print1->isEnabled());
    EXPECT_TRUE(f->JobModified());
    EXPECT_EQ(Bytes(saved), savedBytes);
    EXPECT_FALSE(QFileInfo::exists(target));
  }
  SafeFile::SetFaultForTests({});

  // The XML export names its file too, and leaves the project as it was.
  SafeFile::SetFaultForTests(
      [](SafeFile::Step step, const QString&) { return step == SafeFile::Step::Write ? ENOSPC : 0; });
  files << Project("exchange.xml");
  f->toXML->trigger();
  EXPECT_EQ(ShownMessages(), QStringList({f->LanguageTexts[29] + "\n" + Project("exchange.xml") + ": " +
                                  QString::fromLocal8Bit(std::strerror(ENOSPC))}));
  EXPECT_EQ(f->ProjectPath, saved);
  SafeFile::SetFaultForTests({});

  // The same Save As, now able to write, takes the new name everywhere.
  files << target;
  f->SacuvajKao1->trigger();
  EXPECT_TRUE(ShownMessages().isEmpty());
  EXPECT_EQ(f->windowTitle(), "Lumora - elsewhere.lmj");
  EXPECT_EQ(f->ProjectPath, target);
  EXPECT_EQ(Recent().front(), target);
  EXPECT_FALSE(f->JobModified());
}

// After a change of language the question speaks one language: a job with
// the default name takes the new language's name, while a file's name stays,
// even one that reads like the default.
TEST_F(UnsavedWorkTest, ALanguageChangeRenamesOnlyTheDefaultName) {
  // Chosen in the settings dialog, as the user does.
  const auto choose = [](const char* language) {
    FSettings->FormActivate();
    const int index = FSettings->LanguageSelect->findText(language);
    ASSERT_GE(index, 0) << language;
    FSettings->LanguageSelect->setCurrentIndex(index);
  };
  // The question New asks about the changed job, cancelled.
  const auto question = [&] {
    yes = Dialogs::mrCancel;
    f->Pocninovo1->trigger();
    const QStringList shown = ShownMessages();
    return shown.size() == 1 ? shown.front() : shown.join(" | ");
  };

  AddPart("A", "300", "200", "1");
  choose("Espanol");
  EXPECT_EQ(question(), QString::fromUtf8("¿Guardar los cambios en Nuevo proyecto?"));
  EXPECT_EQ(f->windowTitle(), "Lumora - Nuevo proyecto");
  choose("English");
  EXPECT_EQ(question(), "Save the changes to New project?");

  // A file named as the English default keeps its name in Spanish.
  SaveAs(Project("New project.lmj"));
  Open(Project("New project.lmj"));
  ASSERT_EQ(f->windowTitle(), "Lumora - New project");
  AddPart("B", "300", "200", "1");
  choose("Espanol");
  EXPECT_EQ(question(), QString::fromUtf8("¿Guardar los cambios en New project?"));

  // New names the job in the language in force, and a later change follows.
  NewJob();
  EXPECT_EQ(f->windowTitle(), "Lumora - Nuevo proyecto");
  choose("English");
  EXPECT_EQ(f->windowTitle(), "Lumora - New project");
}

TEST_F(UnsavedWorkTest, NoCommandReadsACellThatIsStillBeingEdited) {
  MakeJob();
  const QString saved = Project("saved.lmj");
  SaveAs(saved);
  const QByteArray savedBytes = Bytes(saved);
  for (QAction* a : {f->Print1, f->toHolzher})
    a->setEnabled(true);
  f->ToolButton8->setEnabled(true);
  const Job before = Snapshot();
  const QString badQuantity = f->LanguageTexts[272];
  TakeMessages();

  const Command commands[] = {
      {"save", [&] { f->Sacuvaj1->trigger(); }},
      {"save as", [&] { f->SacuvajKao1->trigger(); }},
      {"XML export", [&] { f->toXML->trigger(); }},
      {"automatic calculation", [&] { f->BStartAutoCalculation->click(); }},
      {"manual calculation", [&] { f->BtGototManualCalculation->click(); }},
      {"print", [&] { f->Print1->trigger(); }},
      {"print button", [&] { f->ToolButton8->click(); }},
      {"labels", [&] { f->Printlabels1->trigger(); }},
      {"DXF export", [&] { f->toDXF->trigger(); }},
      {"saw export", [&] { f->toHolzher->trigger(); }},
      {"open", [&] { f->Ucitaj1->trigger(); }},
      {"new", [&] { f->Pocninovo1->trigger(); }},
      {"close", [&] { f->close(); }},
  };
  for (const Command& c : commands) {
    SCOPED_TRACE(c.name);
    TypeIntoPartCell(3, 1, "1x");
    files = {Project("other.lmj")};  // were a dialog to open
    Dialogs::ClearHistory();
    c.run();
    // The check's message and nothing else; the editor stays for a correction.
    ASSERT_EQ(Dialogs::History().size(), 1u);
    EXPECT_EQ(Dialogs::History().front().kind, Dialogs::Kind::Error);
    EXPECT_EQ(Dialogs::History().front().text, badQuantity);
    EXPECT_TRUE(f->PartList->EditorMode());
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(Bytes(saved), savedBytes);
    EXPECT_FALSE(QFileInfo::exists(Project("other.lmj")));
    ExpectSame(Snapshot(), before);
  }

  // A text that passes is taken by the save, and what was saved opens.
  files.clear();
  const int otherRow = f->PartList->Cells(3, 2).toInt();
  TypeIntoPartCell(3, 1, "7");
  Dialogs::ClearHistory();
  f->Sacuvaj1->trigger();
  {
    const QStringList s = ShownMessages();
    EXPECT_TRUE(s.isEmpty()) << s.join("|").toStdString();
  }
  EXPECT_FALSE(f->PartList->EditorMode());
  EXPECT_EQ(f->PartListTotal, 7 + otherRow);
  NewJob();
  Open(saved);
  EXPECT_FALSE(ShownMessages().contains(f->LanguageTexts[288]));
  EXPECT_EQ(f->PartList->Cells(3, 1), "7");
}
