// Every file dialog of the program lists the files it is for whatever the
// case of their extension: some desktops' dialogs match the patterns case
// sensitively, so the patterns themselves must name both cases. Each
// command's filter is taken from the dialog it asks for, turned into the
// filter the Qt dialog gets, and its patterns are matched case sensitively.
#include "app/ListsFixture.h"
#include "export/dlgExportDXF.h"
#include "settings/dlgSettings.h"

#include <QPrinterInfo>
#include <QPushButton>
#include <QRegularExpression>

#include <functional>

namespace {

// The entries of a Qt filter ("Name (*.a *.b);;Other (*.c)"), each as the
// patterns in its last bracket, as the dialogs read them.
std::vector<QStringList> FilterEntries(const QString& qtFilter) {
  std::vector<QStringList> entries;
  for (const QString& entry : qtFilter.split(";;")) {
    const qsizetype open = entry.lastIndexOf('(');
    const qsizetype close = entry.lastIndexOf(')');
    EXPECT_TRUE(open >= 0 && close > open) << entry.toStdString();
    if (open < 0 || close <= open)
      continue;
    entries.push_back(entry.mid(open + 1, close - open - 1).split(' ', Qt::SkipEmptyParts));
  }
  return entries;
}

// Whether a file name matches one of the patterns, case sensitively, as a
// desktop's file dialog matches it.
bool Lists(const QStringList& patterns, const QString& name) {
  for (const QString& pattern : patterns) {
    const QRegularExpression re(QRegularExpression::wildcardToRegularExpression(pattern));
    if (re.match(name).hasMatch())
      return true;
  }
  return false;
}

// Files of every kind a dialog of the program is for, in lower and upper
// case, and one of no kind.
const QStringList Names = {"a.lmj", "b.LMJ", "c.pel", "d.PEL", "e.xml", "f.XML", "g.dxf",
                           "h.DXF", "i.wav", "j.WAV", "k.pdf", "l.PDF", "m.txt"};

}  // namespace

class FileFilters : public ListsFixture {};

TEST_F(FileFilters, EveryFileDialogListsItsFilesInEitherCase) {
  AddSheet("2800", "2070", "1");
  AddPart("600", "400", "1");
  ASSERT_EQ(f->PartRowCount, 1);
  TakeMessages();

  QStringList filters;  // of the file dialogs asked for by one command
  answer = [&](const Dialogs::Request& r) {
    Dialogs::Response response;
    if (r.kind == Dialogs::Kind::OpenFile || r.kind == Dialogs::Kind::SaveFile) {
      filters << r.filter;
      response.result = Dialogs::mrCancel;
      return response;
    }
    // Nothing is saved on the way; a print dialog goes on to the printout.
    response.result = (r.buttons & Dialogs::mbNo) ? Dialogs::mrNo : Dialogs::mrOk;
    return response;
  };

  struct Case {
    const char* command;
    std::function<void()> run;
    QStringList extensions;  // of the files it is for, in lower case
  };
  const bool printer = !QPrinterInfo::availablePrinterNames().isEmpty();
  const Case cases[] = {
      {"File > Open", [&] { f->Ucitaj1Click(); }, {"lmj", "pel"}},
      {"File > Add", [&] { f->Dodaj1Click(); }, {"lmj", "pel"}},
      {"open project XML", [&] { f->fromXMLClick(); }, {"xml"}},
      {"File > Save As", [&] { f->SacuvajKao1Click(); }, {"lmj"}},
      {"save as project XML", [&] { f->toXMLClick(); }, {"xml"}},
      {"DXF export",
       [&] {
         ExportDXF->show();
         ExportDXF->btnExport->click();
         ExportDXF->hide();
       },
       {"dxf"}},
      {"settings: sound file",
       [&] {
         FSettings->show();
         FSettings->BitBtn1->click();
         FSettings->hide();
       },
       {"wav"}},
      // Without a printer the printout becomes a PDF file of the user's.
      {"report printout to a PDF file", [&] { f->Stampaj->click(); }, {"pdf"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    if (printer && c.extensions.contains("pdf")) {
      // A printer takes the printout: no file is asked for.
      RecordProperty("pdf", "not asked: a printer is installed");
      continue;
    }
    filters.clear();
    c.run();
    ASSERT_EQ(filters.size(), 1) << TakeMessages().join(" | ").toStdString();
    const QString qtFilter = Dialogs::ToQtFilter(filters[0]);
    SCOPED_TRACE(qtFilter.toStdString());
    const std::vector<QStringList> entries = FilterEntries(qtFilter);
    ASSERT_FALSE(entries.empty());
    // Each entry lists a kind in both cases or in neither, and the
    // entries together list the kinds the command is for and no other.
    for (const QStringList& patterns : entries)
      for (qsizetype i = 0; i + 1 < Names.size(); i += 2)
        EXPECT_EQ(Lists(patterns, Names[i]), Lists(patterns, Names[i + 1]))
            << Names[i].toStdString() << " " << patterns.join(' ').toStdString();
    for (const QString& name : Names) {
      const QString extension = name.section('.', -1).toLower();
      bool listed = false;
      for (const QStringList& patterns : entries)
        listed = listed || Lists(patterns, name);
      EXPECT_EQ(listed, c.extensions.contains(extension)) << name.toStdString();
    }
    TakeMessages();
  }
}
