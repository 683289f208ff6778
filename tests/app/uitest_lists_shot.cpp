// The input page as a user sees it, with a few rows in each list, edge
// banding off and on: nothing overlaps, nothing is cut off.
#include "ListsFixture.h"

#include <QLabel>
#include <QPushButton>

class ListsShotTest : public ListsFixture {
 protected:
  void Fill() {
    LoadBands();
    AddSheet("2800", "2070", "5", "Oak 18");
    AddSheet("2440", "1220", "12", "Birch ply");
    AddSheet("3050", "1830", "2", "MDF 19");
    AddPart("720", "560", "4", "SIDE");
    AddPart("564", "560", "6", "SHELF");
    AddPart("1200.5", "300", "2", "TOP");
    AddPart("450", "380", "8", "DOOR");
  }
  void Save(const char* name) {
    QApplication::processEvents();
    const QByteArray dir = qgetenv("LUMORA_SHOTS");
    if (!dir.isEmpty())
      f->grab().save(QString("%1/%2.png").arg(QString(dir), name));
  }
  // Widgets of the page that a user reads or clicks, laid out side by side.
  void ExpectNoOverlap() {
    QList<QWidget*> seen;
    for (QWidget* w : f->TabMain->findChildren<QWidget*>()) {
      if (!w->isVisible() || w->objectName().isEmpty() || w->objectName() == "InplaceEdit")
        continue;
      if (!qobject_cast<QLabel*>(w) && !qobject_cast<QLineEdit*>(w) && !qobject_cast<QPushButton*>(w) &&
          !qobject_cast<QComboBox*>(w) && !qobject_cast<TStringGrid*>(w))
        continue;
      if (w->parentWidget() && w->parentWidget()->inherits("QComboBox"))
        continue;
      seen << w;
    }
    for (int i = 0; i < seen.size(); ++i) {
      const QRect a(seen[i]->mapTo(f, QPoint(0, 0)), seen[i]->size());
      EXPECT_TRUE(
          f->TabMain->rect().contains(QRect(seen[i]->mapTo(f->TabMain, QPoint(0, 0)), seen[i]->size())))
          << seen[i]->objectName().toStdString() << " leaves the page";
      if (auto* label = qobject_cast<QLabel*>(seen[i]); label && !label->text().isEmpty()) {
        EXPECT_GE(label->width(), label->sizeHint().width())
            << label->objectName().toStdString() << " is cut off";
      }
      for (int j = i + 1; j < seen.size(); ++j) {
        const QRect b(seen[j]->mapTo(f, QPoint(0, 0)), seen[j]->size());
        EXPECT_FALSE(a.intersects(b))
            << seen[i]->objectName().toStdString() << " overlaps " << seen[j]->objectName().toStdString();
      }
    }
  }
};

TEST_F(ListsShotTest, DesignSizeWithAndWithoutBanding) {
  f->resize(902, 681);
  Fill();
  SetBanding(false);
  Save("lists_banding_off");
  ExpectNoOverlap();
  SetBanding(true);
  Save("lists_banding_on");
  ExpectNoOverlap();
}

TEST_F(ListsShotTest, SmallestWindow) {
  f->resize(f->minimumSize());
  Fill();
  SetBanding(true);
  Save("lists_small_banding_on");
  ExpectNoOverlap();
  SetBanding(false);
  Save("lists_small_banding_off");
  ExpectNoOverlap();
}
