#pragma once
// A job typed in millimetres, shown in another display unit as a unit
// change shows it, saved and opened through the program's own commands;
// with the exact lengths of its cells and the optimiser input it gives, to
// compare after a round trip.
#include "ListsFixture.h"

#include "app/Dimension_tools.h"
#include "app/GivenLength.h"
#include "platform/FormatSettings.h"

#include <vector>

class ListsSavedJob : public ListsFixture {
 protected:
  void SetUp() override {
    ListsFixture::SetUp();
    answer = [this](const Dialogs::Request& r) {
      Dialogs::Response response;
      if (r.kind == Dialogs::Kind::OpenFile || r.kind == Dialogs::Kind::SaveFile) {
        response.result = files.isEmpty() ? Dialogs::mrCancel : Dialogs::mrOk;
        if (!files.isEmpty())
          response.fileName = files.takeFirst();
        return response;
      }
      // Nothing is to be saved on the way: every question is answered No.
      response.result = (r.buttons & Dialogs::mbNo) ? Dialogs::mrNo : Dialogs::mrOk;
      return response;
    };
  }

  // Millimetres in the regional format, as a user of the region types them.
  static QString Millimetres(int32_t tenths) {
    QString text = QString::number(tenths / 10);
    if (tenths % 10)
      text += FormatSettings::Current().DecimalSeparator + QString::number(tenths % 10);
    return text;
  }

  // Sheets 2800 x 2070 and 1220 x 601.1; parts whose lengths the
  // fractional units cannot show exactly.
  void EnterJob() {
    f->DimStyle = DimensionUnit::Millimetre;
    const int32_t sheets[][3] = {{28000, 20700, 2}, {12200, 6011, 1}};
    for (const auto& s : sheets)
      AddSheet(Millimetres(s[0]), Millimetres(s[1]), QString::number(s[2]));
    const int32_t parts[][3] = {{7200, 500, 3}, {12345, 3333, 2}, {6011, 95, 1}, {2540, 1275, 4}};
    for (const auto& p : parts)
      AddPart(Millimetres(p[0]), Millimetres(p[1]), QString::number(p[2]));
    ASSERT_EQ(f->SheetRowCount, 2);
    ASSERT_EQ(f->PartRowCount, 4);
  }

  // Every length cell in the new unit, as the settings dialog converts them.
  void ShowIn(int32_t unit) {
    for (int r = 1; r <= f->SheetRowCount; ++r)
      for (int c : {1, 2})
        ASSERT_TRUE(ConvertCellLength(f->TableList, c, r, f->DimStyle, unit));
    for (int r = 1; r <= f->PartRowCount; ++r)
      for (int c : {1, 2})
        ASSERT_TRUE(ConvertCellLength(f->PartList, c, r, f->DimStyle, unit));
    f->DimStyle = unit;
  }

  // The lengths of the length cells, sheets first.
  std::vector<int32_t> Lengths() const {
    std::vector<int32_t> out;
    for (int r = 1; r <= f->SheetRowCount; ++r)
      for (int c : {1, 2})
        out.push_back(CellLength(f->TableList, c, r, f->DimStyle));
    for (int r = 1; r <= f->PartRowCount; ++r)
      for (int c : {1, 2})
        out.push_back(CellLength(f->PartList, c, r, f->DimStyle));
    return out;
  }

  // Every shown length is the display text of its length, in the region's
  // format.
  void ExpectShownInTheRegion() const {
    for (int r = 1; r <= f->SheetRowCount; ++r)
      for (int c : {1, 2})
        EXPECT_EQ(f->TableList->Cells(c, r),
                  lmoxunittostr(CellLength(f->TableList, c, r, f->DimStyle), f->DimStyle, 2));
    for (int r = 1; r <= f->PartRowCount; ++r)
      for (int c : {1, 2})
        EXPECT_EQ(f->PartList->Cells(c, r),
                  lmoxunittostr(CellLength(f->PartList, c, r, f->DimStyle), f->DimStyle, 2));
  }

  // The optimiser input of the lists, as numbers.
  QString OptimizerInputText() {
    if (f->BuildOptimizerInput())
      return "refused: " + ShownMessages().join(" | ");
    QString text;
    for (int i = 0; i < f->UsedSheetCount; ++i) {
      const UsedSheetRecord& s = f->UsedSheets[i];
      text += QString("sheet %1 %2 %3 %4 %5\n")
                  .arg(s.Length)
                  .arg(s.Width)
                  .arg(s.RowQuantity)
                  .arg(s.Serial)
                  .arg(s.SheetRow);
    }
    for (int i = 0; i < f->OptimizerRowCount; ++i) {
      const OptimizerPartRow& p = f->OptimizerRows[i];
      const PartTypeRecord& t = f->PartTypes[i];
      text += QString("part %1 %2 %3 %4 %5 / %6 %7 %8 %9 %10\n")
                  .arg(p.Length)
                  .arg(p.Width)
                  .arg(p.Quantity)
                  .arg(p.PartId)
                  .arg(p.NoRotate)
                  .arg(t.Length)
                  .arg(t.Width)
                  .arg(t.Quantity)
                  .arg(t.PartId)
                  .arg(t.NoRotate);
    }
    return text + QString("to place %1\n").arg(f->PartsToPlace);
  }

  void SaveAs(const QString& path) {
    files << path;
    f->SacuvajKao1Click();
  }
  void ExportXml(const QString& path) {
    files << path;
    f->toXMLClick();
  }
  void Open(const QString& path) {
    files << path;
    f->Ucitaj1Click();
  }
  void ImportXml(const QString& path) {
    files << path;
    f->fromXMLClick();
  }


  QStringList files;  // answers of the next file dialogs
};
