/*
 * Builds the label style editor in code, sets its captions and handles its Escape key. The
 * constructor creates each group box before the widgets inside it, stores the widgets in the
 * dialog's members, nests them in layouts and then calls ConnectEvents, which needs those members
 * filled. The unit selectors start empty, and the real values come later, when the dialog is shown
 * and LoadLabelStyle fills the fields. ApplyTexts replaces the English captions from a table
 * indexed by text number and then lines up the row captions again, because their widths change
 * with the language.
 */
#include "labels/dlgCustomLabel.h"
#include "platform/MakeWidget.h"

#include "app/lmoxMain.h"
#include "labels/CSpinButton.h"
#include "platform/PaintBox.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <limits>

// Starts null and is not set by the constructor, so code that may run before the dialog is created
// and assigned has to allow for null.
TcstLabel* cstLabel = nullptr;

namespace {
// The order of the items is part of the file format: SaveLabelStyle writes the selector's index as
// the unit number, so mm must stay 0, cm 1 and inch 2. New units can only be appended, together
// with the conversion code.
QComboBox* MakeUnitCombo(QWidget* parent, const char* name) {
  QComboBox* combo = Make<QComboBox>(parent, name);
  combo->addItems({QStringLiteral("mm"), QStringLiteral("cm"), QStringLiteral("inch")});
  combo->setCurrentIndex(-1);  // the first load selects the style's unit
  return combo;
}
// The glyphs of the add and delete buttons.
QIcon Glyph(bool plus) {
  QPixmap picture(16, 16);
  // A new pixmap has undefined contents, so it is cleared before the strokes are drawn.
  picture.fill(Qt::transparent);
  QPainter p(&picture);
  p.setPen(QPen(plus ? QColor(0, 128, 0) : QColor(192, 0, 0), 3));
  p.drawLine(3, 8, 13, 8);
  // The horizontal stroke alone makes the minus; the vertical one through the same centre (8, 8)
  // turns it into a plus.
  if (plus)
    p.drawLine(8, 3, 8, 13);
  return QIcon(picture);
}
}  // namespace

TcstLabel::TcstLabel(QWidget* owner) : QDialog(owner) {
  setObjectName("cstLabel");
  setWindowTitle(QStringLiteral("Custom label"));
  // CustomizeWindowHint switches off the system's default title bar buttons, so only the title and
  // the close box named here remain.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

  // A numeric row: caption, the borderless field framed with its spin button,
  // then the unit (the group's selector on its first row, a caption after).
  auto addRow = [](QGridLayout* grid, int row, QLabel* caption, QLineEdit*& field, const char* fieldName,
                   TCSpinButton*& spin, const char* spinName, QWidget* unit) {
    // The frame goes into the group box that holds the caption, so the caption must have been
    // created with that group as its parent before addRow is called.
    QWidget* parent = caption->parentWidget();
    auto* frame = new QFrame(parent);
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setFrameShadow(QFrame::Sunken);
    // field and spin are references to the dialog's members: the assignments here are what fill
    // txtSizeWidth, CSpinButton1 and the others that ConnectEvents uses later.
    field = Make<QLineEdit>(frame, fieldName);
    // The line edit drops its own border because the surrounding QFrame draws one around both the
    // field and its spin button, so that they look like one control.
    field->setFrame(false);
    field->setText(QStringLiteral("0"));
    field->setFixedWidth(70);
    spin = Make<TCSpinButton>(frame, spinName);
    auto* inner = new QHBoxLayout(frame);
    inner->setContentsMargins(1, 1, 1, 1);
    inner->setSpacing(0);
    inner->addWidget(field);
    inner->addWidget(spin);
    grid->addWidget(caption, row, 0);
    grid->addWidget(frame, row, 1);
    grid->addWidget(unit, row, 2);
  };
  // Creates the group box, stores it in the member passed by reference and returns its grid. It
  // has to run before the labels and selectors of the group, which take that member as their
  // parent.
  auto makeGroup = [this](QGroupBox*& group, const char* name, const char* caption) {
    group = Make<QGroupBox>(this, name);
    group->setTitle(QString::fromUtf8(caption));
    auto* grid = new QGridLayout(group);
    // Columns 0 to 2 hold caption, field and unit; the empty column 3 takes the spare width, so
    // the fields stay at the left instead of spreading.
    grid->setColumnStretch(3, 1);
    return grid;
  };

  // Only the first row of a group gets a selector. The other rows get a plain caption that
  // ChangeGroupUnit and LoadLabelStyle keep equal to the selected unit, so one group never mixes
  // units.
  QGridLayout* size = makeGroup(grpLabelSize, "grpLabelSize", "Label size");
  lblSizeWidth = MakeLabel(grpLabelSize, "lblSizeWidth", "Width:");
  cmbSizeUnit = MakeUnitCombo(grpLabelSize, "cmbSizeUnit");
  addRow(size, 0, lblSizeWidth, txtSizeWidth, "txtSizeWidth", CSpinButton1, "CSpinButton1", cmbSizeUnit);
  lblSizeLength = MakeLabel(grpLabelSize, "lblSizeLength", "Length:");
  lblSizeLengthUnit = MakeLabel(grpLabelSize, "lblSizeLengthUnit", "mm");
  addRow(size, 1, lblSizeLength, txtSizeLength, "txtSizeLength", CSpinButton2, "CSpinButton2",
         lblSizeLengthUnit);

  QGridLayout* margins = makeGroup(grpMargins, "grpMargins", "Margins");
  lblMarginLeft = MakeLabel(grpMargins, "lblMarginLeft", "Left:");
  cmbMarginUnit = MakeUnitCombo(grpMargins, "cmbMarginUnit");
  addRow(margins, 0, lblMarginLeft, txtMarginLeft, "txtMarginLeft", CSpinButton3, "CSpinButton3",
         cmbMarginUnit);
  lblMarginRight = MakeLabel(grpMargins, "lblMarginRight", "Right:");
  lblMarginRightUnit = MakeLabel(grpMargins, "lblMarginRightUnit", "mm");
  addRow(margins, 1, lblMarginRight, txtMarginRight, "txtMarginRight", CSpinButton4, "CSpinButton4",
         lblMarginRightUnit);
  lblMarginTop = MakeLabel(grpMargins, "lblMarginTop", "Top:");
  lblMarginTopUnit = MakeLabel(grpMargins, "lblMarginTopUnit", "mm");
  addRow(margins, 2, lblMarginTop, txtMarginTop, "txtMarginTop", CSpinButton5, "CSpinButton5",
         lblMarginTopUnit);
  lblMarginBottom = MakeLabel(grpMargins, "lblMarginBottom", "Bottom:");
  lblMarginBottomUnit = MakeLabel(grpMargins, "lblMarginBottomUnit", "mm");
  addRow(margins, 3, lblMarginBottom, txtMarginBottom, "txtMarginBottom", CSpinButton6, "CSpinButton6",
         lblMarginBottomUnit);

  QGridLayout* gutters = makeGroup(grpGutters, "grpGutters", "Gutters");
  lblGutterHorizontal = MakeLabel(grpGutters, "lblGutterHorizontal", "Horizontal:");
  cmbGutterUnit = MakeUnitCombo(grpGutters, "cmbGutterUnit");
  addRow(gutters, 0, lblGutterHorizontal, txtGutterHorizontal, "txtGutterHorizontal", CSpinButton7,
         "CSpinButton7", cmbGutterUnit);
  lblGutterVertical = MakeLabel(grpGutters, "lblGutterVertical", "Vertical:");
  lblGutterVerticalUnit = MakeLabel(grpGutters, "lblGutterVerticalUnit", "mm");
  addRow(gutters, 1, lblGutterVertical, txtGutterVertical, "txtGutterVertical", CSpinButton8, "CSpinButton8",
         lblGutterVerticalUnit);

  // The style list with its add and delete buttons.
  grpLabelStyle = Make<QGroupBox>(this, "grpLabelStyle");
  grpLabelStyle->setTitle(QStringLiteral("Label style"));
  cmbLabelStyle = Make<QComboBox>(grpLabelStyle, "cmbLabelStyle");
  cmbLabelStyle->setEditable(false);
  BitBtn1 = Make<QPushButton>(grpLabelStyle, "BitBtn1");
  BitBtn1->setIcon(Glyph(true));
  BitBtn2 = Make<QPushButton>(grpLabelStyle, "BitBtn2");
  BitBtn2->setIcon(Glyph(false));
  auto* styleRow = new QHBoxLayout(grpLabelStyle);
  styleRow->addWidget(cmbLabelStyle, 1);
  styleRow->addWidget(BitBtn1);
  styleRow->addWidget(BitBtn2);

  LayoutSample = Make<TPaintBox>(this, "LayoutSample");
  // At one pixel per millimetre an A4 page takes 210 x 297, which leaves 47 pixels of width and 16
  // of height around it. A smaller box would cut the page.
  LayoutSample->setFixedSize(257, 313);
  // With the Window colour set to white below, Qt clears the box to white before each paint, so
  // the drawing code need not erase the previous sample.
  LayoutSample->setAutoFillBackground(true);
  QPalette sampleColours = LayoutSample->palette();
  sampleColours.setColor(QPalette::Window, Qt::white);
  LayoutSample->setPalette(sampleColours);

  grpLayout = Make<QGroupBox>(this, "grpLayout");
  grpLayout->setTitle(QStringLiteral("Layout"));
  lblLayoutRows = MakeLabel(grpLayout, "lblLayoutRows", "Rows:");
  spnLayoutRows = Make<QSpinBox>(grpLayout, "spnLayoutRows");
  lblLayoutColumns = MakeLabel(grpLayout, "lblLayoutColumns", "Columns:");
  spnLayoutColumns = Make<QSpinBox>(grpLayout, "spnLayoutColumns");
  // A QSpinBox starts with the range 0 to 99 and clamps what is set from code. A style with 120
  // rows would show 99, and the next save would write 99 back.
  for (QSpinBox* spin : {spnLayoutRows, spnLayoutColumns}) {
    // No bounds of their own: the style decides.
    spin->setRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    spin->setValue(1);
    spin->setFixedWidth(80);
  }
  auto* layoutGrid = new QGridLayout(grpLayout);
  layoutGrid->addWidget(lblLayoutRows, 0, 0);
  layoutGrid->addWidget(spnLayoutRows, 0, 1);
  layoutGrid->addWidget(lblLayoutColumns, 0, 2);
  layoutGrid->addWidget(spnLayoutColumns, 0, 3);
  layoutGrid->setColumnStretch(4, 1);

  Button1 = Make<QPushButton>(this, "Button1");
  Button1->setText(QStringLiteral("O.K."));
  Button2 = Make<QPushButton>(this, "Button2");
  Button2->setText(QStringLiteral("Cancel"));
  for (QPushButton* button : {Button1, Button2, BitBtn1, BitBtn2})
    button->setAutoDefault(false);  // Enter belongs to the fields

  auto* left = new QVBoxLayout;
  left->addWidget(grpLabelSize);
  left->addWidget(grpMargins);
  left->addWidget(grpGutters);
  left->addStretch();
  auto* right = new QVBoxLayout;
  right->addWidget(grpLabelStyle);
  right->addWidget(LayoutSample, 0, Qt::AlignHCenter);
  right->addWidget(grpLayout);
  auto* columns = new QHBoxLayout;
  columns->addLayout(left);
  columns->addLayout(right);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(Button1);
  buttons->addWidget(Button2);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(columns);
  layout->addLayout(buttons);
  // The dialog always has the size its layout asks for: the user cannot resize it, and it grows or
  // shrinks by itself when a language brings longer or shorter captions.
  layout->setSizeConstraint(QLayout::SetFixedSize);

  // Comes after every widget exists, since it dereferences them all, and after the initial texts
  // and values are set, so those raise no handler.
  ConnectEvents();
  // MainForm is used without a check, so the main form has to exist before this dialog is
  // constructed.
  MainForm->ApplyLanguage(10);
}

// The table must reach at least index 348. Index 343 is used for every unit caption; it stands
// only until LoadLabelStyle or a unit change writes the name of the unit in use.
void TcstLabel::ApplyTexts(const QString* texts) {
  setWindowTitle(texts[348]);
  grpLabelSize->setTitle(texts[332]);
  lblSizeWidth->setText(texts[333]);
  lblSizeLength->setText(texts[334]);
  lblSizeLengthUnit->setText(texts[343]);
  grpMargins->setTitle(texts[335]);
  lblMarginLeft->setText(texts[336]);
  lblMarginRight->setText(texts[337]);
  lblMarginTop->setText(texts[338]);
  lblMarginBottom->setText(texts[339]);
  lblMarginRightUnit->setText(texts[343]);
  lblMarginTopUnit->setText(texts[343]);
  lblMarginBottomUnit->setText(texts[343]);
  grpGutters->setTitle(texts[340]);
  lblGutterHorizontal->setText(texts[341]);
  lblGutterVertical->setText(texts[342]);
  lblGutterVerticalUnit->setText(texts[343]);
  grpLabelStyle->setTitle(texts[344]);
  grpLayout->setTitle(texts[345]);
  lblLayoutRows->setText(texts[346]);
  lblLayoutColumns->setText(texts[347]);
  // Must follow the caption changes above, because it measures the new texts.
  AlignRowCaptions();
}

void TcstLabel::AlignRowCaptions() {
  // The fields of the three groups line up: every row caption is as wide as
  // the widest one in the present language.
  QLabel* captions[] = {lblSizeWidth, lblSizeLength,   lblMarginLeft,       lblMarginRight,
                        lblMarginTop, lblMarginBottom, lblGutterHorizontal, lblGutterVertical};
  // Two passes are needed: the first finds the widest caption, the second applies it to all eight.
  // With hints of 40, 62 and 55 pixels each caption gets a minimum of 62.
  int width = 0;
  for (QLabel* caption : captions) {
    // The minimum from an earlier call is dropped before measuring, so that the column can become
    // narrower again after a change to a language with shorter captions.
    caption->setMinimumWidth(0);
    width = qMax(width, caption->sizeHint().width());
  }
  for (QLabel* caption : captions)
    caption->setMinimumWidth(width);
}

void TcstLabel::keyPressEvent(QKeyEvent* event) {
  // QDialog would answer this key with reject(). Accepting the event here also keeps it from
  // travelling on to a parent widget.
  if (event->matches(QKeySequence::Cancel)) {
    event->accept();
    return;
  }
  // Every other key keeps the dialog's usual handling. Enter closes nothing there, because the
  // constructor took auto-default from all four push buttons and QDialog then finds no default
  // button to click.
  QDialog::keyPressEvent(event);
}
