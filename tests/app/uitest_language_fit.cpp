// Every window in each shipped language, shown at its own size: no caption
// is cut off. With LUMORA_SHOTS set, each window is also saved as a picture.
#include "app/lmoxMain.h"
#include "platform/Application.h"
#include "platform/StringGrid.h"
#include "support/UiFixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>

namespace {

class LanguageFitTest : public UiFixture, public ::testing::WithParamInterface<const char*> {
 protected:
  void Shot(QWidget* window, const QString& name) {
    const QByteArray dir = qgetenv("LUMORA_SHOTS");
    if (!dir.isEmpty())
      window->grab().save(QString("%1/%2_%3.png").arg(QString(dir), QString::fromLatin1(GetParam()), name));
  }
};

// The text a widget shows and the width it needs for it, or no text.
QString Caption(QWidget* w, int& needed) {
  if (auto* label = qobject_cast<QLabel*>(w)) {
    if (label->wordWrap() || !label->pixmap().isNull())
      return {};
    needed = label->sizeHint().width();
    return label->text();
  }
  if (auto* button = qobject_cast<QPushButton*>(w)) {
    if (!button->icon().isNull())
      return {};
    // The size hint of a push button has a minimum width of its own; what
    // matters is the text between the bevels.
    needed = button->fontMetrics().horizontalAdvance(QString(button->text()).remove('&')) + 8;
    return button->text();
  }
  if (qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w)) {
    needed = w->sizeHint().width();
    return static_cast<QAbstractButton*>(w)->text();
  }
  if (auto* box = qobject_cast<QGroupBox*>(w)) {
    // The title sits inside the frame, beside any check mark.
    needed = box->fontMetrics().horizontalAdvance(box->title()) + 16;
    return box->title();
  }
  return {};
}

// Captions of the visible widgets of the window that are narrower than their
// text, and tabs whose text is elided.
QStringList CutOff(QWidget* window) {
  QStringList cut;
  for (QWidget* w : window->findChildren<QWidget*>()) {
    if (!w->isVisibleTo(window) || !w->isVisible())
      continue;
    if (auto* tabs = qobject_cast<QTabBar*>(w)) {
      for (int i = 0; i < tabs->count(); ++i)
        if (tabs->isTabVisible(i) &&
            tabs->tabRect(i).width() < tabs->fontMetrics().horizontalAdvance(tabs->tabText(i)))
          cut << tabs->tabText(i);
      continue;
    }
    if (auto* grid = qobject_cast<TStringGrid*>(w)) {
      // The header row is drawn by the header view, inside its margins.
      const QHeaderView* header = grid->horizontalHeader();
      const int margins = 2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
      for (int c = 0; header->isVisible() && c < grid->ColCount(); ++c) {
        const QString text = grid->Cells(c, 0);
        const int width = grid->ColWidth(c);
        if (!text.isEmpty() && !grid->isColumnHidden(c) && width > 0 &&
            header->fontMetrics().horizontalAdvance(text) + margins > width)
          cut << QString("%1 column %2 \"%3\" (%4)").arg(grid->objectName()).arg(c).arg(text).arg(width);
      }
      continue;
    }
    int needed = 0;
    const QString text = Caption(w, needed);
    if (!text.trimmed().isEmpty() && w->width() < needed)
      cut << QString("%1 \"%2\" (%3 < %4)").arg(w->objectName(), text).arg(w->width()).arg(needed);
  }
  return cut;
}

TEST_P(LanguageFitTest, NoCaptionIsCutOff) {
  const QString language = QString::fromLatin1(GetParam());
  WriteFile("Config/lmox_settings.ini", "[General]\r\nLanguage=" + language.toLatin1() + "\r\n");
  StartProgram();
  ASSERT_NE(MainForm, nullptr);
  ASSERT_TRUE(TakeMessages().isEmpty());

  for (QWidget* form : Application->Forms()) {
    const QString name = form->objectName();
    form->show();
    QApplication::processEvents();
    // The main window: every page in turn, the hidden ones included.
    QList<QWidget*> pages{nullptr};
    if (form == MainForm) {
      pages.clear();
      QTabWidget* book = MainForm->PageControl1;
      for (int i = 0; i < book->count(); ++i) {
        book->setTabVisible(i, true);
        pages << book->widget(i);
      }
    }
    for (QWidget* page : pages) {
      if (page)
        MainForm->PageControl1->setCurrentWidget(page);
      QApplication::processEvents();
      const QString where = page ? name + "_" + page->objectName() : name;
      Shot(form, where);
      EXPECT_EQ(CutOff(form), QStringList()) << language.toStdString() << " " << where.toStdString();
    }
    // Every page of a dialog's own page control.
    if (form != MainForm) {
      for (QTabWidget* book : form->findChildren<QTabWidget*>()) {
        for (int i = 0; i < book->count(); ++i) {
          book->setCurrentIndex(i);
          QApplication::processEvents();
          const QString where = name + "_" + book->widget(i)->objectName();
          Shot(form, where);
          EXPECT_EQ(CutOff(form), QStringList()) << language.toStdString() << " " << where.toStdString();
        }
      }
    }
    form->hide();
  }
}

INSTANTIATE_TEST_SUITE_P(Shipped, LanguageFitTest, ::testing::Values("English", "Espanol"));

}  // namespace
