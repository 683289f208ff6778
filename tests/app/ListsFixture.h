#pragma once
// The main window started and shown, as a user would see it, with helpers to
// type into its fields and read its lists.
#include "app/lmoxMain.h"
#include "platform/StringGrid.h"
#include "support/UiFixture.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>

class ListsFixture : public UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    StartProgram();
    ASSERT_NE(MainForm, nullptr);
    f = MainForm;
    // Texts a language file left empty get their number, so messages can be
    // told apart.
    for (int n = 0; n < LanguageTextCount; ++n)
      if (f->LanguageTexts[n].isEmpty())
        f->LanguageTexts[n] = QString("text %1").arg(n);
    f->DimStyle = 0;
    f->show();
    ActivateMainWindow();
    if (HasFatalFailure())
      return;
    TakeMessages();
  }

  // The fields check what is typed when the focus leaves them: the main
  // window is made active (again, after a dialog) before anything is typed.
  void ActivateMainWindow() {
    f->activateWindow();
    QElapsedTimer waited;
    waited.start();
    while (!f->isActiveWindow() && waited.elapsed() < 5000)
      QApplication::processEvents(QEventLoop::AllEvents, 50);
    ASSERT_TRUE(f->isActiveWindow());
  }

  // A key pressed and released on a widget, as the window system delivers it.
  static void KeyClick(QWidget* w, int key, Qt::KeyboardModifiers mods = Qt::NoModifier, QString text = {}) {
    if (text.isEmpty() && !(mods & Qt::ControlModifier)) {
      if (key == Qt::Key_Return || key == Qt::Key_Enter)
        text = "\r";
      else if (key == Qt::Key_Tab)
        text = "\t";
    }
    QKeyEvent press(QEvent::KeyPress, key, mods, text);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, mods, text);
    QApplication::sendEvent(w, &release);
  }
  // Characters typed one by one.
  static void KeyClicks(QWidget* w, const QString& text) {
    for (QChar c : text) {
      const QChar upper = c.toUpper();
      const int key = upper.unicode() < 128 ? int(upper.unicode()) : int(Qt::Key_unknown);
      KeyClick(w, key, Qt::NoModifier, QString(c));
    }
  }
  // A mouse button pressed and released at a point of a widget.
  static void MouseClick(QWidget* w, Qt::MouseButton button, const QPoint& pos, bool twice = false) {
    const QPointF global = w->mapToGlobal(QPointF(pos));
    for (int i = 0; i < (twice ? 2 : 1); ++i) {
      QMouseEvent press(i ? QEvent::MouseButtonDblClick : QEvent::MouseButtonPress, QPointF(pos), global,
                        button, button, Qt::NoModifier);
      QApplication::sendEvent(w, &press);
      QMouseEvent release(QEvent::MouseButtonRelease, QPointF(pos), global, button, Qt::NoButton,
                          Qt::NoModifier);
      QApplication::sendEvent(w, &release);
    }
  }
  // Clicks a cell of a grid, in its own coordinates.
  static void ClickCell(TStringGrid* grid, int col, int row, Qt::MouseButton button = Qt::LeftButton) {
    const QRect cell = grid->CellRect(col, row);
    MouseClick(grid->viewport(), button, grid->viewport()->mapFrom(grid, cell.center()));
  }

  // Band types "-", "101", "102", "103" (thickness and third value apart).
  void LoadBands() {
    const char* rows[][3] = {{"-", "0", "n"}, {"101", "0.4", "a"}, {"102", "1", "b"}, {"103", "2", "c"}};
    f->ComboBox1->clear();
    f->ComboBox2->clear();
    for (int i = 0; i < 4; ++i) {
      for (int k = 0; k < 3; ++k)
        f->BandTable[i][k] = rows[i][k];
      f->ComboBox1->addItem(rows[i][0]);
      f->ComboBox2->addItem(rows[i][0]);
    }
    f->ComboBox2->setCurrentIndex(0);
    // The rows above are written in the display unit.
    f->BandTableUnit = f->DimStyle;
  }

  // Types into a field as a user would: focus it, type, press a key.
  void TypeInto(QWidget* field, const QString& text, Qt::Key then = Qt::Key_Return) {
    field->setFocus();
    QApplication::processEvents();
    if (auto* edit = qobject_cast<QLineEdit*>(field))
      edit->selectAll();
    KeyClicks(field, text);
    if (then != Qt::Key_unknown)
      KeyClick(field, then);
  }

  void AddSheet(const QString& length, const QString& width, const QString& qty, const QString& text = "") {
    TypeInto(f->Edit1, text);
    TypeInto(f->Edit2, length);
    TypeInto(f->Edit3, width);
    TypeInto(f->Edit4, qty);
  }

  void AddPart(const QString& length, const QString& width, const QString& qty,
               const QString& initials = "A") {
    TypeInto(f->EditPartsIni, initials);
    TypeInto(f->Edit6, length);
    if (f->EdgeBanding)
      KeyClick(f->Edit16, Qt::Key_Return);
    TypeInto(f->Edit7, width);
    if (f->EdgeBanding)
      KeyClick(f->Edit17, Qt::Key_Return);
    TypeInto(f->EPartNumber, qty);
  }

  QStringList Row(TStringGrid* grid, int row, int from, int to) {
    QStringList out;
    for (int c = from; c <= to; ++c)
      out << grid->Cells(c, row);
    return out;
  }

  // Edge banding switched as the settings dialog switches it.
  void SetBanding(bool on) {
    f->EdgeBanding = on;
    f->EnableBandEntry();
    f->LayoutPartList();
  }

  TMainForm* f = nullptr;
};
