// TEMPORARY: screenshots of a real result (deleted after use).
#include "app/lmoxMain.h"
#include "platform/Canvas.h"
#include "platform/PaintBox.h"
#include "platform/StringGrid.h"
#include "support/UiFixture.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QScrollBar>
#include <QTabWidget>
#include <QThread>
#include <cstdlib>

#include <QPaintEvent>
// Returning false lets each event continue to its widget, so watching does not change the
// painting. The cast is valid because the type is checked first, and the printed rectangle is the
// area being repainted, which tells partial updates from full ones.
struct Spy : QObject { bool eventFilter(QObject* o, QEvent* e) override { if (e->type() == QEvent::Paint) fprintf(stderr, "paint %s rect %d,%d %dx%d\n", o->objectName().toStdString().c_str(), static_cast<QPaintEvent*>(e)->rect().x(), static_cast<QPaintEvent*>(e)->rect().y(), static_cast<QPaintEvent*>(e)->rect().width(), static_cast<QPaintEvent*>(e)->rect().height()); return false; } };
using Shot = UiFixture;

TEST_F(Shot, Take) {
  StartProgram();
  TMainForm* f = MainForm;
  // Each dialog request is logged and answered with mrOk, so the run needs nobody at the screen.
  answer = [](const Dialogs::Request& r) {
    fprintf(stderr, "DIALOG: %s\n", r.text.toStdString().c_str());
    Dialogs::Response resp; resp.result = Dialogs::mrOk; return resp;
  };
  f->resize(1100, 800);
  f->show();
  QApplication::processEvents();
  auto cell = [](TStringGrid* g, int c, int r, const char* t) { g->SetCell(c, r, t); };
  cell(f->TableList, 1, 1, "2800"); cell(f->TableList, 2, 1, "2070"); cell(f->TableList, 3, 1, "3"); cell(f->TableList, 4, 1, "Iverica 18");
  f->SheetRowCount = 1;
  struct P { const char* l; const char* w; const char* q; const char* ini; } parts[] = {
    {"720", "560", "6", "BS"}, {"800", "400", "4", "PL"}, {"1200", "600", "3", "VR"}, {"564", "300", "8", "FR"}, {"2000", "300", "2", "LE"}};
  int r = 1;
  for (auto& p : parts) {
    cell(f->PartList, 1, r, p.l); cell(f->PartList, 2, r, p.w); cell(f->PartList, 3, r, p.q); cell(f->PartList, 4, r, p.ini); cell(f->PartList, 5, r, "0");
    // Columns 6 to 17 are blanked for each part, so the extra values for row 1 have to be written
    // after this loop or they would be erased.
    for (int c = 6; c <= 17; ++c) cell(f->PartList, c, r, "");
    ++r;
  }
  cell(f->PartList, 12, 1, "1"); cell(f->PartList, 13, 1, "1"); cell(f->PartList, 16, 1, "A"); cell(f->PartList, 17, 1, "A");
  // r starts at 1 and ends one past the last filled row: five parts leave it at 6, giving a count
  // of 5.
  f->PartRowCount = r - 1;
  f->BStartAutoCalculationClick();
  QApplication::processEvents();
  fprintf(stderr, "placed %d offcuts %d groups %d used %d\n", f->PlacedPartCount, f->OffcutCount, f->LayoutGroupCount, f->UsedSheetCount);
  f->PageControl1->setCurrentWidget(f->pag3);
  // One filter serves all four widgets, told apart by object name in the log; being static, it
  // outlives the test body while they still refer to it.
  static Spy spy; f->Image5->installEventFilter(&spy); f->Label44->installEventFilter(&spy); f->panViewCtrl->installEventFilter(&spy); f->pag3->installEventFilter(&spy);
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
  f->grab().save("/tmp/shots/view1.png");
  // hover over something in the middle
  QPoint pts[] = {{150, 100}, {600, 300}};
  int k = 0;
  for (QPoint pt : pts) {
    // A move with no button held is a plain hover. sendEvent delivers it synchronously, so the
    // label can be read straight afterwards.
    QMouseEvent ev(QEvent::MouseMove, QPointF(pt), f->Image5->mapToGlobal(QPointF(pt)), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(f->Image5, &ev);
    fprintf(stderr, "canvas is surface %d, label %s\n", f->Image5Canvas == f->Image5Surface, f->Label44->text().toStdString().c_str());
    { QImage im = f->Image5Surface->Image(); int red = 0; for (int y = 0; y < im.height(); ++y) for (int x = 0; x < im.width(); ++x) red += im.pixel(x,y) == 0xFFFF0000; fprintf(stderr, "red before events %d\n", red); }
    // Red pixels are counted on both sides of this event pumping, so a difference shows that
    // pending events, such as a repaint, altered the surface.
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
    { QImage im = f->Image5Surface->Image(); int red = 0; for (int y = 0; y < im.height(); ++y) for (int x = 0; x < im.width(); ++x) red += im.pixel(x,y) == 0xFFFF0000; fprintf(stderr, "red after events %d\n", red); }
    f->Image5Surface->Image().save(QString("/tmp/shots/hoverimg%1.png").arg(k));
    // Twenty rounds of 20 ms give the window system at least 400 ms to show the result before the
    // screen is captured.
    for (int i = 0; i < 20; ++i) { QApplication::processEvents(); QThread::msleep(20); }
    // This captures the whole screen as displayed, whereas grab() below has the widget render
    // itself, so the two pictures can differ.
    system(QString("import -window root /tmp/shots/xhover%1.png").arg(k).toLocal8Bit().constData());
    // k advances only here, after the last use, so the three pictures of one hover point share a
    // number.
    f->grab().save(QString("/tmp/shots/hover%1.png").arg(k++));
  }
  f->ScrollBar2->setValue(1);
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
  f->grab().save("/tmp/shots/view2.png");
}
