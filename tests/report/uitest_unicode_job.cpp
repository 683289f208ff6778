// A job whose texts lie outside the ANSI code page ("Č-door") and inside it
// ("Küche") keeps both words in every place a user reads them: the report
// on screen, the printed report and diagrams, and the DXF drawing of every
// release, where the code page's missing characters travel as \U+XXXX.
#include "app/lmoxMain.h"
#include "export/dlgExportDXF.h"
#include "platform/TextFile.h"
#include "support/UiFixture.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPrintDialog>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>
#include <QTextEdit>

namespace {

const QString Door = QStringLiteral(u"\u010C-door");
const QString Kitchen = QStringLiteral(u"K\u00FCche");

// Typed in one go, as an input method or a paste gives it: the test's key
// clicks know ASCII only.
void Type(QLineEdit* field, const QString& text) {
  field->setFocus();
  field->selectAll();
  field->insert(text);
}

// The text of a PDF file as pdftotext gives it (UTF-8).
QString PdfText(const QString& path) {
  QProcess p;
  p.start(QStringLiteral("pdftotext"),
          {QStringLiteral("-enc"), QStringLiteral("UTF-8"), path, QStringLiteral("-")});
  if (!p.waitForFinished(60000) || p.exitCode() != 0)
    return {};
  return QString::fromUtf8(p.readAllStandardOutput());
}

// A DXF text as a reader shows it: Windows-1252 with the \U+XXXX escapes.
QString DxfText(const QByteArray& bytes) {
  QString text = TextFile::DecodeWindows1252(bytes);
  static const QRegularExpression escape(QStringLiteral("\\\\U\\+([0-9A-Fa-f]{4})"));
  QString out;
  qsizetype last = 0;
  for (auto it = escape.globalMatch(text); it.hasNext();) {
    const QRegularExpressionMatch m = it.next();
    out += text.mid(last, m.capturedStart() - last);
    out += QChar(char16_t(m.captured(1).toUShort(nullptr, 16)));
    last = m.capturedEnd();
  }
  return out + text.mid(last);
}

class UnicodeJobTest : public UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    StartProgram();
    ASSERT_NE(MainForm, nullptr);
    TMainForm& f = *MainForm;
    f.show();
    f.DimStyle = 0;
    f.AreaStyle = 2;
    f.AutoSeed = 20261212;
    f.autoparam = 0;
    f.BladeWith = 40;
    Type(f.Edit1, Kitchen);
    Type(f.Edit2, "2800");
    Type(f.Edit3, "2070");
    Type(f.Edit4, "1");
    QTest::keyClick(f.Edit4, Qt::Key_Return);
    Type(f.EditPartsIni, Door);
    Type(f.Edit6, "720");
    Type(f.Edit7, "560");
    Type(f.EPartNumber, "2");
    QTest::keyClick(f.EPartNumber, Qt::Key_Return);
    TakeMessages();
    f.BStartAutoCalculation->click();
    ASSERT_EQ(f.PlacedPartCount, 2);
    TakeMessages();
  }
};

TEST_F(UnicodeJobTest, ReportOnScreenAndInPrintKeepsEveryCharacter) {
  if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
    GTEST_SKIP() << "pdftotext is not installed";
  TMainForm& f = *MainForm;
  const QString report = f.RichEdit1->toPlainText();
  EXPECT_TRUE(report.contains(Door)) << report.toStdString();
  EXPECT_TRUE(report.contains(Kitchen)) << report.toStdString();

  const QString out = ProgramDir() + "/job.pdf";
  answer = [out](const Dialogs::Request& r) {
    Dialogs::Response response;
    response.result = Dialogs::mrOk;
    if (r.kind == Dialogs::Kind::Print) {
      response.fileName = out;
      response.interact = [](QDialog*) { return Dialogs::mrOk; };
    }
    return response;
  };
  f.PrintCover = false;
  f.PrintReport = true;
  f.Print1Click();
  // The report and the diagrams, in one file.
  const QString printed = PdfText(out);
  EXPECT_TRUE(printed.contains(Door)) << printed.toStdString();
  EXPECT_TRUE(printed.contains(Kitchen)) << printed.toStdString();
  EXPECT_GE(printed.count(Door), 2) << printed.toStdString();
}

TEST_F(UnicodeJobTest, EveryDxfReleaseReadsBackWithEveryCharacter) {
  ASSERT_NE(ExportDXF, nullptr);
  TExportDXF* d = ExportDXF;
  d->show();
  ASSERT_GT(d->cmbVersions->count(), 0);
  QDir().mkpath(ProgramDir() + "/out");
  for (int v = 0; v < d->cmbVersions->count(); ++v) {
    const QString release = d->cmbVersions->itemText(v);
    SCOPED_TRACE(release.toStdString());
    const QString target = ProgramDir() + "/out/job" + QString::number(v) + ".dxf";
    answer = [target](const Dialogs::Request& r) {
      Dialogs::Response response;
      if (r.kind == Dialogs::Kind::SaveFile)
        response.fileName = target;
      return response;
    };
    d->show();
    d->cmbVersions->setCurrentIndex(v);
    d->btnExport->click();
    QFile file(target);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // Every letter outside ASCII is escaped, whatever code page the file names.
    EXPECT_TRUE(bytes.contains("$DWGCODEPAGE\r\n3\r\nANSI_1252\r\n"));
    EXPECT_TRUE(bytes.contains("\\U+010C-door"));
    EXPECT_TRUE(bytes.contains("K\\U+00FCche"));
    const QString text = DxfText(bytes);
    EXPECT_TRUE(text.contains(Door));
    EXPECT_TRUE(text.contains(Kitchen));
  }
}

}  // namespace
