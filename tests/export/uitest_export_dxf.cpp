// The DXF export dialog driven as a user drives it: it shows the settings
// file's values, stores them when a layer name is left and after an export,
// and Export writes the drawing of the current result to the chosen file.
#include "app/Dimension_tools.h"
#include "app/GivenLength.h"
#include "app/lmoxMain.h"
#include "export/dlgExportDXF.h"
#include "platform/StringGrid.h"
#include "platform/TextFile.h"
#include "support/UiFixture.h"
#include "support_dxf.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include <functional>

namespace {
QStringList Items(const QComboBox* combo) {
  QStringList items;
  for (int i = 0; i < combo->count(); ++i)
    items << combo->itemText(i);
  return items;
}
}  // namespace

class ExportDxfTest : public UiFixture {
 protected:
  TExportDXF* d = nullptr;

  void SetUp() override {
    UiFixture::SetUp();
    StartProgram();
    ASSERT_NE(ExportDXF, nullptr);
    d = ExportDXF;
    TakeMessages();
  }
  void TearDown() override {
    if (ExportDXF)
      ExportDXF->hide();
    UiFixture::TearDown();
  }

  QByteArray Settings() const { return ReadFile("Config/lmoxdxf.xml"); }
  // Changes the installed settings file by hand.
  void EditSettings(const QByteArray& from, const QByteArray& to) {
    QByteArray xml = Settings();
    ASSERT_TRUE(xml.contains(from)) << from.toStdString();
    xml.replace(from, to);
    WriteFile("Config/lmoxdxf.xml", xml);
  }
  // Showing the dialog fills it from the file, as opening it does.
  void Open() {
    d->hide();
    d->show();
  }
  // The focus leaves the edit for another control (or, with the window's
  // reason, the window loses its activation).
  static void Leave(QLineEdit* edit, Qt::FocusReason reason = Qt::TabFocusReason) {
    QFocusEvent in(QEvent::FocusIn, reason);
    QCoreApplication::sendEvent(edit, &in);
    QFocusEvent out(QEvent::FocusOut, reason);
    QCoreApplication::sendEvent(edit, &out);
  }

  // One 2800 x 2070 sheet "Oak" with a 600 x 400 part and an offcut.
  void MakeResult() {
    TMainForm& m = *MainForm;
    m.DimStyle = 0;
    m.AreaStyle = 2;
    m.BladeWith = 4;
    m.SheetRowCount = 1;
    m.TableList->SetCell(1, 1, "2800");
    m.TableList->SetCell(2, 1, "2070");
    m.TableList->SetCell(3, 1, "1");
    m.TableList->SetCell(4, 1, "Oak");
    m.PartRowCount = 1;
    const QStringList cells = {"1", "600", "400", "1", "AB", "0", "-", "-", "-",
                               "-", "0",   "0",   "0", "0",  "",  "",  "",  ""};
    for (int c = 0; c < cells.size(); ++c)
      m.PartList->SetCell(c, 1, cells[c]);
    m.UsedSheets[0] = {28000, 20700, 1, 1, 1};
    m.UsedSheetCount = 1;
    m.PlacedParts[0] = {1, 0, 0, 6004, 4004, 0, 1, 0, 0};
    m.PlacedPartCount = 1;
    m.Offcuts[0] = {1, 0, 4004, 28000, 20700};
    m.OffcutCount = 1;
    m.LayoutGroups[0] = {1, 1};
    m.LayoutGroupCount = 1;
  }

  // File > Export DXF: the dialog gets `set`, then Export; the file dialog
  // answers `target`.
  void ExportFromTheMenu(const QString& target, std::function<void(TExportDXF*)> set = {}) {
    answer = [target, set](const Dialogs::Request& r) {
      Dialogs::Response response;
      if (r.kind == Dialogs::Kind::SaveFile) {
        response.fileName = target;
      } else if (r.kind == Dialogs::Kind::Modal) {
        response.interact = [set](QDialog* dialog) {
          auto* x = static_cast<TExportDXF*>(dialog);
          x->show();
          if (set)
            set(x);
          x->btnExport->click();
          return x->result() == QDialog::Accepted ? Dialogs::mrOk : Dialogs::mrCancel;
        };
      }
      return response;
    };
    MainForm->toDXF->trigger();
  }

  // Save-file answers go to `target` (cancelled when empty); every other
  // dialog gets OK.
  void AnswerSaveWith(const QString& target) {
    answer = [target](const Dialogs::Request& r) {
      Dialogs::Response response;
      if (r.kind == Dialogs::Kind::SaveFile) {
        response.result = target.isEmpty() ? Dialogs::mrCancel : Dialogs::mrOk;
        response.fileName = target;
      }
      return response;
    };
  }
  const Dialogs::Request* LastSaveRequest() const {
    const Dialogs::Request* found = nullptr;
    for (const Dialogs::Request& r : Dialogs::History())
      if (r.kind == Dialogs::Kind::SaveFile)
        found = &r;
    return found;
  }
  QStringList ReadDxf(const QString& path) const {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
      return {};
    const QByteArray bytes = f.readAll();
    EXPECT_TRUE(bytes.endsWith("\r\nEOF\r\n"));
    EXPECT_EQ(bytes.count("\r\n"), bytes.count('\n'));  // every line ends with CR LF
    return TextFile::SplitLines(TextFile::DecodeWindows1252(bytes));
  }
};

TEST_F(ExportDxfTest, EveryShowingFillsTheDialogFromTheFileCompact) {
  Open();
  EXPECT_TRUE(TakeMessages().isEmpty());
  EXPECT_FALSE(d->LayersShown());
  const QStringList layers = {"0", "Parts", "PartText", "Offcuts", "OffcutText", "Headers"};
  QLineEdit* const edits[] = {d->txtLayer0, d->txtLayer1, d->txtLayer2,
                              d->txtLayer3, d->txtLayer4, d->txtLayer5};
  QComboBox* const colours[] = {d->cmbLayer0, d->cmbLayer1, d->cmbLayer2,
                                d->cmbLayer3, d->cmbLayer4, d->cmbLayer5};
  const QStringList colourNames = {"White", "White", "Yellow", "Green", "Cyan", "Blue"};
  for (int n = 0; n < 6; ++n) {
    EXPECT_EQ(edits[n]->text(), layers[n]);
    EXPECT_EQ(colours[n]->currentText(), colourNames[n]);
  }
  EXPECT_FALSE(d->txtLayer0->isEnabled());
  QComboBox* const itemLayers[] = {d->cmbPart,   d->cmbPartName,        d->cmbPartDimension,
                                   d->cmbOffcut, d->cmbOffcutDimension, d->cmbLayoutHeader};
  const int selected[] = {1, 2, 2, 3, 4, 5};
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(Items(itemLayers[i]), layers);
    EXPECT_EQ(itemLayers[i]->currentIndex(), selected[i]);
  }
  EXPECT_TRUE(d->chkPart->isChecked() && d->chkPartName->isChecked() && d->chkPartDimension->isChecked() &&
              d->chkOffcut->isChecked() && d->chkOffcutDimension->isChecked() &&
              d->chkLayoutHeader->isChecked());
  EXPECT_EQ(Items(d->cmbVersions), DxfReleaseNames());
  EXPECT_EQ(d->cmbVersions->currentText(), "AutoCAD 2000");
  EXPECT_EQ(DxfPath, "");

  // "Customize layouts" shows and hides the layers.
  d->spdCustomize->click();
  EXPECT_TRUE(d->LayersShown());
  const int fullHeight = d->height();
  d->spdCustomize->click();
  EXPECT_FALSE(d->LayersShown());
  EXPECT_LT(d->height(), fullHeight);

  // Changes that are cancelled are gone at the next showing, and the file
  // is untouched.
  const QByteArray before = Settings();
  d->spdCustomize->click();
  d->cmbLayer3->setCurrentIndex(0);
  d->cmbPart->setCurrentIndex(4);
  d->chkOffcut->setChecked(false);
  d->cmbVersions->setCurrentIndex(0);
  d->btnCancel->click();
  EXPECT_EQ(d->result(), QDialog::Rejected);
  EXPECT_EQ(Settings(), before);
  Open();
  EXPECT_FALSE(d->LayersShown());
  EXPECT_EQ(d->cmbLayer3->currentText(), "Green");
  EXPECT_EQ(d->cmbPart->currentIndex(), 1);
  EXPECT_TRUE(d->chkOffcut->isChecked());
  EXPECT_EQ(d->cmbVersions->currentText(), "AutoCAD 2000");
  EXPECT_TRUE(TakeMessages().isEmpty());
}

TEST_F(ExportDxfTest, ValuesOutsideTheListsSelectNothingAndAreSavedAsNone) {
  EditSettings(
      "<color>7</color>\n      <offview>0</offview>\n    </layer>\n    <layer>\n      <name>Parts</name>\n"
      "      <color>7</color>",
      "<color>7</color>\n      <offview>0</offview>\n    </layer>\n    <layer>\n      <name>Parts</name>\n"
      "      <color>0</color>");
  EditSettings("<color>2</color>", "<color>8</color>");
  EditSettings("<name>Part name</name>\n      <layer>2</layer>\n      <output>1</output>",
               "<name>Part name</name>\n      <layer>6</layer>\n      <output>2</output>");
  EditSettings("active=\"7\" count=\"10\"", "active=\"12\" count=\"3\"");
  Open();
  EXPECT_TRUE(TakeMessages().isEmpty());
  EXPECT_EQ(d->cmbLayer0->currentText(), "White");
  EXPECT_EQ(d->cmbLayer1->currentIndex(), -1);
  EXPECT_EQ(d->cmbLayer2->currentIndex(), -1);
  EXPECT_EQ(d->cmbPartName->currentIndex(), -1);
  EXPECT_FALSE(d->chkPartName->isChecked());
  EXPECT_EQ(Items(d->cmbVersions), DxfReleaseNames().mid(0, 3));  // only the first `count`
  EXPECT_EQ(d->cmbVersions->currentIndex(), -1);

  d->cmbLayer0->setCurrentIndex(0);  // Red
  d->SaveDxfSettings();
  const QByteArray saved = Settings();
  EXPECT_TRUE(saved.contains("<name>0</name>\n      <color>1</color>"));
  EXPECT_TRUE(saved.contains("<name>Parts</name>\n      <color>0</color>"));
  EXPECT_TRUE(saved.contains("<name>PartText</name>\n      <color>0</color>"));
  EXPECT_TRUE(saved.contains("<name>Part name</name>\n      <layer>-1</layer>\n      <output>0</output>"));
  EXPECT_TRUE(saved.contains("active=\"-1\" count=\"3\""));
  EXPECT_EQ(saved.count("<version>"), 10);  // the releases not offered stay
}

TEST_F(ExportDxfTest, AReleaseCountBeyondTheFileListsThoseThereAndReports) {
  EditSettings("count=\"10\"", "count=\"12\"");
  Open();
  const QStringList messages = TakeMessages();
  ASSERT_EQ(messages.size(), 1);
  EXPECT_TRUE(messages[0].contains("10")) << messages[0].toStdString();
  EXPECT_EQ(Items(d->cmbVersions), DxfReleaseNames());

  EditSettings("count=\"12\"", "count=\"0\"");
  Open();
  EXPECT_TRUE(TakeMessages().isEmpty());
  EXPECT_EQ(d->cmbVersions->count(), 0);
  d->SaveDxfSettings();
  EXPECT_TRUE(Settings().contains("active=\"-1\" count=\"0\""));
}

TEST_F(ExportDxfTest, LeavingALayerNameStoresTheWholeDialog) {
  Open();
  const QByteArray before = Settings();
  // The window losing its activation is not leaving the edit.
  d->txtLayer2->setText("Labels");
  Leave(d->txtLayer2, Qt::ActiveWindowFocusReason);
  EXPECT_EQ(Settings(), before);

  // Hiding the layers while a name has the focus is not leaving it.
  d->spdCustomize->click();
  QApplication::setActiveWindow(d);
  d->txtLayer2->setFocus();
  ASSERT_TRUE(d->txtLayer2->hasFocus());
  d->spdCustomize->click();
  EXPECT_FALSE(d->LayersShown());
  EXPECT_EQ(Settings(), before);

  // An emptied name gets its default back and nothing is stored.
  d->txtLayer3->clear();
  Leave(d->txtLayer3);
  EXPECT_EQ(d->txtLayer3->text(), "Layer3");
  EXPECT_EQ(Settings(), before);

  d->cmbLayer4->setCurrentIndex(0);  // Red
  d->txtLayer3->setText("Offcuts");
  Leave(d->txtLayer2);
  EXPECT_TRUE(TakeMessages().isEmpty());
  const QByteArray after = Settings();
  EXPECT_TRUE(after.contains("<name>Labels</name>\n      <color>2</color>"));
  EXPECT_TRUE(after.contains("<name>OffcutText</name>\n      <color>1</color>"));
  // Reloaded: the item lists name the layer anew and keep their choice.
  EXPECT_EQ(d->cmbPartName->currentIndex(), 2);
  EXPECT_EQ(d->cmbPartName->currentText(), "Labels");
  EXPECT_EQ(Items(d->cmbOffcut)[2], "Labels");

  // Leaving unchanged still stores (and reloads).
  d->chkPart->setChecked(false);
  Leave(d->txtLayer5);
  EXPECT_TRUE(Settings().contains("<name>Parts</name>\n      <layer>1</layer>\n      <output>0</output>"));
}

TEST_F(ExportDxfTest, ExportFromTheMenuWritesTheDrawingAndStoresTheSettings) {
  MakeResult();
  QDir().mkpath(ProgramDir() + "/out");
  const QString target = ProgramDir() + "/out/job.dxf";
  ExportFromTheMenu(target, [](TExportDXF* x) {
    x->cmbVersions->setCurrentIndex(x->cmbVersions->findText("AutoCAD R14"));
    x->chkOffcutDimension->setChecked(false);
  });
  EXPECT_EQ(TakeMessages(), QStringList({"ExportDXF", "Export DXF"}));  // the dialog and the file dialog only
  EXPECT_EQ(d->result(), QDialog::Accepted);
  EXPECT_EQ(DxfPath, target);

  const QStringList doc = ReadDxf(target);
  EXPECT_TRUE(DxfProblems(doc, true).isEmpty()) << DxfProblems(doc, true).join('\n').toStdString();
  EXPECT_EQ(doc[doc.indexOf("$ACADVER") + 2], "AC1014");
  const std::vector<DxfRecord> outlines = DxfRecordsOf(doc, "LWPOLYLINE");
  ASSERT_EQ(outlines.size(), 2u);
  EXPECT_EQ(outlines[0].Value(8), "Parts");
  EXPECT_EQ(outlines[0].Value(10, 1), "601.200012207031");
  EXPECT_EQ(outlines[1].Value(8), "Offcuts");
  QStringList texts;
  for (const DxfRecord& r : DxfRecordsOf(doc, "MTEXT"))
    texts << r.Value(8) + ":" + r.Value(1);
  EXPECT_EQ(texts, QStringList({"PartText:600", "PartText:400", "PartText:AB",
                                "Headers:Oak 2800x2070=5.796 m\\U+00B2 PI%=4.148 (x1)"}));
  EXPECT_EQ(doc[doc.indexOf("$EXTMAX") + 4], "2130");

  const QByteArray settings = Settings();
  EXPECT_TRUE(settings.contains(("filepath=\"" + target + "\"").toUtf8()));
  EXPECT_TRUE(settings.contains("active=\"6\""));
  EXPECT_TRUE(
      settings.contains("<name>Offcut dimension</name>\n      <layer>4</layer>\n      <output>0</output>"));

  // The next export starts in the folder of the last file and replaces it.
  AnswerSaveWith(target);
  Open();
  d->cmbVersions->setCurrentIndex(d->cmbVersions->findText("AutoCAD R9"));
  d->btnExport->click();
  ASSERT_NE(LastSaveRequest(), nullptr);
  EXPECT_EQ(LastSaveRequest()->initialDir, ProgramDir() + "/out");
  EXPECT_EQ(LastSaveRequest()->defaultExt, "dxf");
  EXPECT_EQ(LastSaveRequest()->filter, "AutoCAD DXF (*.dxf)|*.dxf");
  EXPECT_EQ(DxfRecordsOf(ReadDxf(target), "POLYLINE").size(), 2u);
}

TEST_F(ExportDxfTest, CancellingTheFileDialogChangesNothing) {
  MakeResult();
  Open();
  const QByteArray before = Settings();
  d->chkPart->setChecked(false);
  AnswerSaveWith(QString());
  d->btnExport->click();
  EXPECT_EQ(TakeMessages(), QStringList({"Export DXF"}));
  EXPECT_TRUE(d->isVisible());
  EXPECT_NE(d->result(), QDialog::Accepted);
  EXPECT_EQ(Settings(), before);
  EXPECT_EQ(DxfPath, "");
  EXPECT_TRUE(QDir(ProgramDir()).entryList({"*.dxf"}).isEmpty());
}

TEST_F(ExportDxfTest, AFailedExportIsReportedAndKeepsThePreviousFile) {
  MakeResult();
  const QString target = ProgramDir() + "/old.dxf";
  WriteFile("old.dxf", "previous drawing");
  Open();
  const QByteArray before = Settings();

  struct Case {
    const char* what;
    QString file;
    bool noRelease;
  } cases[] = {
      {"no release chosen", target, true},
      {"a folder that does not exist", ProgramDir() + "/missing/new.dxf", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Open();
    if (c.noRelease)
      d->cmbVersions->setCurrentIndex(-1);
    TakeMessages();
    AnswerSaveWith(c.file);
    d->btnExport->click();
    const QStringList messages = TakeMessages();
    ASSERT_EQ(messages.size(), 2);  // the file dialog, then the error
    EXPECT_TRUE(d->isVisible());
    EXPECT_NE(d->result(), QDialog::Accepted);
    EXPECT_EQ(DxfPath, c.file);  // as the failure left it
    EXPECT_EQ(Settings(), before);
    EXPECT_EQ(ReadFile("old.dxf"), QByteArray("previous drawing"));
  }
  EXPECT_FALSE(QFile::exists(ProgramDir() + "/missing/new.dxf"));
}

// Settings that cannot be kept after the drawing was written do not make
// the export look failed: the message says the drawing is there, and the
// dialog closes as after any export.
TEST_F(ExportDxfTest, SettingsThatCannotBeKeptDoNotHideAWrittenDrawing) {
  MakeResult();
  Open();
  const QString target = ProgramDir() + "/written.dxf";
  const QString why = MakeConfigReadOnly();
  ASSERT_TRUE(why.isEmpty()) << why.toStdString();
  TakeMessages();
  AnswerSaveWith(target);
  d->btnExport->click();
  const QStringList messages = TakeMessages();
  ASSERT_EQ(messages.size(), 2);  // the file dialog, then the warning
  EXPECT_TRUE(messages[1].startsWith("The drawing " + target +
                                     " was written, but the export settings could not be kept.\n"))
      << messages[1].toStdString();
  EXPECT_EQ(d->result(), QDialog::Accepted);
  const QStringList doc = ReadDxf(target);  // whole, to its end
  ASSERT_FALSE(doc.isEmpty());
  EXPECT_TRUE(DxfProblems(doc, true).isEmpty()) << DxfProblems(doc, true).join('\n').toStdString();
}

TEST_F(ExportDxfTest, AnEmptiedLayerNameIsExportedUnderItsDefault) {
  MakeResult();
  Open();
  const QString target = ProgramDir() + "/layers.dxf";
  AnswerSaveWith(target);
  d->txtLayer2->clear();
  Leave(d->txtLayer2);  // leaving it for the Export button
  d->btnExport->click();
  const QStringList doc = ReadDxf(target);
  QStringList layers;
  for (const DxfRecord& r : DxfRecordsOf(doc, "LAYER"))
    layers << r.Value(2);
  EXPECT_EQ(layers, QStringList({"0", "Parts", "Layer2", "Offcuts", "OffcutText", "Headers"}));
  // The item lists were not reloaded and still name it as before.
  EXPECT_EQ(DxfRecordsOf(doc, "MTEXT")[0].Value(8), "PartText");
  EXPECT_TRUE(Settings().contains("<name>Layer2</name>"));
}

TEST_F(ExportDxfTest, WithoutTheSettingsFileTheDialogReportsAndExportsNothing) {
  QFile::remove(ConfigDir() + "/lmoxdxf.xml");
  Open();
  const QStringList messages = TakeMessages();
  ASSERT_EQ(messages.size(), 1);
  EXPECT_TRUE(messages[0].contains("lmoxdxf.xml")) << messages[0].toStdString();
  EXPECT_EQ(d->txtLayer1->text(), "txtLayer1");  // as designed
  EXPECT_EQ(d->cmbVersions->count(), 0);

  AnswerSaveWith(ProgramDir() + "/none.dxf");
  d->btnExport->click();
  EXPECT_EQ(TakeMessages().size(), 2);
  EXPECT_FALSE(QFile::exists(ProgramDir() + "/none.dxf"));
  EXPECT_FALSE(QFile::exists(ConfigDir() + "/lmoxdxf.xml"));  // never created
}

// In fractional inches the cells show lengths rounded to a sixteenth; the
// drawing takes the exact lengths they keep: a 1 mm band is not 1/16".
TEST_F(ExportDxfTest, TheDrawingTakesTheExactLengthsOfFractionalInchCells) {
  MakeResult();
  TMainForm& m = *MainForm;
  m.DimStyle = DimensionUnit::FractionalInch;
  SetCellLength(m.PartList, 1, 1, 6000, m.DimStyle);
  SetCellLength(m.PartList, 2, 1, 4000, m.DimStyle);
  SetCellLength(m.PartList, 10, 1, 10, m.DimStyle);  // one length edge, 1 mm
  ASSERT_EQ(m.PartList->Cells(10, 1), "1/16\"");
  const QString target = ProgramDir() + "/inch.dxf";
  ExportFromTheMenu(target);
  QStringList texts;
  for (const DxfRecord& r : DxfRecordsOf(ReadDxf(target), "MTEXT"))
    if (r.Value(8) == "PartText")
      texts << r.Value(1);
  ASSERT_GE(texts.size(), 2);
  // 23 5/8" less nothing and 15 3/4" less 1 mm (15 11/16"), in sixteenths
  // as the cells show them.
  EXPECT_EQ(texts[0], "23 5/8\"");
  EXPECT_EQ(texts[1], "15 11/16\"");
}
