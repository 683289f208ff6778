#pragma once
// The DXF export dialog: release, output items with their layers, and the
// layers' names and colours. It keeps nothing of its own: every showing
// fills it from the DXF settings file, leaving a layer name and every export
// write it back, and Export draws the current result with what it shows.
#include "export/dxf.h"
#include "platform/Dialogs.h"
#include "platform/Xml.h"

#include <QDialog>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

class TExportDXF : public QDialog {
  Q_OBJECT
 public:
  explicit TExportDXF(QWidget* owner);

  QLabel* lblExportVersion = nullptr;
  QComboBox* cmbVersions = nullptr;

  // Output items: a label, the item's layer and whether it is output.
  QLabel* lblLayerName2 = nullptr;  // heading of the item layers
  QLabel* lblOutput = nullptr;
  QLabel* lblPart = nullptr;
  QComboBox* cmbPart = nullptr;
  QCheckBox* chkPart = nullptr;
  QLabel* lblPartName = nullptr;
  QComboBox* cmbPartName = nullptr;
  QCheckBox* chkPartName = nullptr;
  QLabel* lblPartDimension = nullptr;
  QComboBox* cmbPartDimension = nullptr;
  QCheckBox* chkPartDimension = nullptr;
  QLabel* lblOffcut = nullptr;
  QComboBox* cmbOffcut = nullptr;
  QCheckBox* chkOffcut = nullptr;
  QLabel* lblOffcutDimension = nullptr;
  QComboBox* cmbOffcutDimension = nullptr;
  QCheckBox* chkOffcutDimension = nullptr;
  QLabel* lblLayoutHeader = nullptr;
  QComboBox* cmbLayoutHeader = nullptr;
  QCheckBox* chkLayoutHeader = nullptr;

  QToolButton* spdCustomize = nullptr;
  QPushButton* btnExport = nullptr;
  QPushButton* btnCancel = nullptr;

  // Layers: name and colour; layer 0 keeps its name.
  QLabel* lblLayername = nullptr;  // heading of the layer names
  QLabel* lblColor = nullptr;
  QLineEdit* txtLayer0 = nullptr;
  QLineEdit* txtLayer1 = nullptr;
  QLineEdit* txtLayer2 = nullptr;
  QLineEdit* txtLayer3 = nullptr;
  QLineEdit* txtLayer4 = nullptr;
  QLineEdit* txtLayer5 = nullptr;
  QComboBox* cmbLayer0 = nullptr;
  QComboBox* cmbLayer1 = nullptr;
  QComboBox* cmbLayer2 = nullptr;
  QComboBox* cmbLayer3 = nullptr;
  QComboBox* cmbLayer4 = nullptr;
  QComboBox* cmbLayer5 = nullptr;

  Dialogs::FileDialogOptions SaveDialog1;
  TXMLDocument XMLDocument;  // the settings file, open only within one operation

  // Captions from the language texts; the save dialog's title stays.
  void ApplyTexts(const QString* texts);

  // Every showing: compact, then the settings file's values.
  void FormActivate();
  // The controls and DxfPath from the settings file, and back. A failure
  // throws and leaves the file as it was.
  void LoadDxfSettings();
  void SaveDxfSettings();
  void StoreDxfSettings();
  // Replaces `list` with template h1, h2 or h3 (part 1, 2, 3) of the release
  // at `position` of the file's list; another part leaves it as it is.
  void LoadDxfTemplate(int position, int part, QStringList& list);
  // Leaving a layer name: stores the dialog, or puts back the default name
  // of an emptied one.
  void txtLayer1Exit();
  void txtLayer2Exit();
  void txtLayer3Exit();
  void txtLayer4Exit();
  void txtLayer5Exit();
  // Shows or hides the layers.
  void spdCustomizeClick();
  void btnCancelClick();
  // Asks for the file, draws the result into it, stores the settings and
  // closes with OK; a cancelled file dialog does nothing.
  void btnExportClick();
  // The current result drawn into DxfPath.
  void BuildDxfDocument();

  // What Export hands the drawing: the controls as they stand, with the
  // chosen release's templates, and the main window's result.
  DxfSettings CurrentDxfSettings();
  static DxfJob CurrentDxfJob();

  // The layer group is shown (the full window).
  bool LayersShown() const;
  QString SettingsFileName() const;

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void LayerExit(int n);
  void SetLayersShown(bool shown);
  QLineEdit* LayerEdit(int n) const;
  QComboBox* LayerColour(int n) const;
  QComboBox* ItemLayer(int item) const;
  QCheckBox* ItemOutput(int item) const;
  QFrame* layerGroup = nullptr;
  bool changingView = false;  // the layers are being shown or hidden
};

extern TExportDXF* ExportDXF;
// The full path of the last DXF file written; kept in the settings file.
extern QString DxfPath;
