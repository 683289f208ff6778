#pragma once
// The edge-band types dialog: one band type per grid row, saved to the band
// file, after which the main form reloads its BandTable and band lists.
#include <QDialog>
#include <QString>
#include <QVariant>
#include <cstdint>

class QAction;
class QMenu;
class QPushButton;
class TStringGrid;

class TBands : public QDialog {
  Q_OBJECT
 public:
  explicit TBands(QWidget* owner);

  // Components (designer names).
  TStringGrid* StringGrid1 = nullptr;
  QPushButton* btnBandSave = nullptr;
  QMenu* PopupMenu1 = nullptr;
  QAction* Newbandtype1 = nullptr;
  QAction* N1 = nullptr;
  QAction* Deleterow1 = nullptr;

  // Text of the cell about to be edited; a rejected value is put back to it.
  QString CellTextBeforeEdit;
  // Grid rows in use, the header row included (band types + 1); the grid's
  // row count always equals it.
  int32_t BandRowCount = 0;

  // Writes the grid to the band file, fills the grid again from the file and
  // reloads the main form's band table. On failure shows the message and
  // returns false; grid, table and lists are then as they were. The lengths
  // are written in `unit` (the display unit, or the one a unit change goes
  // to) as texts that read back to exactly the lengths the cells keep.
  bool SaveBandFile();
  bool SaveBandFile(int32_t unit);
  // The OK button's handler (the dialog closes afterwards when it saved).
  void btnBandSaveClick();
  // Checks one cell: lengths in columns 1 and 3, the price in column 4.
  // A rejected cell shows the message and gets CellTextBeforeEdit back.
  bool ValidateBandCell(int col, int row);

  void StringGrid1GetEditText(int col, int row, QString& text);
  void StringGrid1SetEditText(int col, int row, const QString& text);
  void StringGrid1SelectCell(int col, int row, bool& canSelect);
  void StringGrid1MouseDown(Qt::MouseButton button, int x, int y);
  void PopupMenu1Popup();
  void Newbandtype1Click();
  void Deleterow1Click();

  // The exact length a unit change left with field `field` (a length
  // column) of band type `band` of the main form's BandTable: only while
  // the grid row still shows that band type as the table holds it.
  QVariant BandLengthTag(int band, int field) const;

  // Captions from the language texts.
  void ApplyTexts(const QString* texts);

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  // Puts the band types of the file, written in `unit`, into the grid
  // (rows 1 on).
  void FillGridFromFile(int32_t unit);
  // Sets BandRowCount and the grid's row count; a grid left with no room
  // below its fixed rows lowers them, as the grid always did.
  void SetBandRowCount(int count);
  // The last right click hit a row that may be chosen for deletion.
  bool popupOnRow = false;
};

extern TBands* Bands;
