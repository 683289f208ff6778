#pragma once
// The DXF export dialog: release, output items with their layers, and the
// layers' names and colours.
#include "platform/Dialogs.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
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

  // Captions from the language texts; the save dialog's title stays.
  void ApplyTexts(const QString* texts);
};

extern TExportDXF* ExportDXF;
