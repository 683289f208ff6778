// The preview and printing page: a strip with the layout selector, the
// layout's title and the print button above the diagram of the chosen layout.
#include "app/lmoxMain.h"
#include "platform/Canvas.h"
#include "platform/PaintBox.h"

#include <QFontMetrics>
#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {
QFont VerdanaPixels(int pixels) {
  QFont font(QStringLiteral("Verdana"));
  font.setPixelSize(pixels);
  return font;
}

QLabel* MakeLabel(QWidget* parent, const char* name, const QString& caption, int left, int top, int pixels) {
  auto* label = new QLabel(caption, parent);
  label->setObjectName(name);
  label->setFont(VerdanaPixels(pixels));
  // Wide enough for any title; a label that resized itself with every
  // hover text would have the page repainted, hover frames included.
  label->setGeometry(left, top, 2000, QFontMetrics(label->font()).height());
  return label;
}
// Keeps a control at a fixed distance from its parent's top-right corner.
// The strip has no layout: a layout would have the whole page repainted at
// every change of a label's text, and the hover frames with it.
class RightAnchor : public QObject {
 public:
  RightAnchor(QWidget* control, int right, int top)
      : QObject(control), control(control), right(right), top(top) {
    control->parentWidget()->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Resize)
      control->move(control->parentWidget()->width() - control->width() - right, top);
    return false;
  }

 private:
  QWidget* control;
  int right;
  int top;
};
}  // namespace

void TMainForm::BuildDiagramPage() {
  auto* pageLayout = new QVBoxLayout(pag3);
  pageLayout->setContentsMargins(0, 0, 0, 0);
  pageLayout->setSpacing(0);

  panViewCtrl = new QWidget(pag3);
  panViewCtrl->setObjectName("panViewCtrl");
  panViewCtrl->setFixedHeight(51);

  Label39 = MakeLabel(panViewCtrl, "Label39", QString(), 3, 13, 19);
  Label39->setFixedSize(32, 25);
  Label39->setAlignment(Qt::AlignRight | Qt::AlignTop);
  QPalette palette = Label39->palette();
  palette.setColor(QPalette::WindowText, QColor(128, 64, 64));
  Label39->setPalette(palette);

  ScrollBar2 = new QScrollBar(Qt::Horizontal, panViewCtrl);
  ScrollBar2->setObjectName("ScrollBar2");
  ScrollBar2->setGeometry(40, 10, 113, 32);
  ScrollBar2->setRange(0, 0);
  ScrollBar2->setPageStep(10);
  connect(ScrollBar2, &QScrollBar::valueChanged, this, [this] { ScrollBar2Change(); });

  Label7 = MakeLabel(panViewCtrl, "Label7", QStringLiteral("Duz: Vis: P:"), 160, 8, 13);
  Label44 = MakeLabel(panViewCtrl, "Label44", QStringLiteral("Duz: Vis: P:"), 160, 26, 13);

  BitBtn8 = new QPushButton(QStringLiteral("Stampaj"), panViewCtrl);
  BitBtn8->setObjectName("BitBtn8");
  BitBtn8->resize(BitBtn8->sizeHint().expandedTo(QSize(90, 28)));
  new RightAnchor(BitBtn8, 8, 8);

  panViewDiagram = new QWidget(pag3);
  panViewDiagram->setObjectName("panViewDiagram");
  auto* diagramLayout = new QVBoxLayout(panViewDiagram);
  diagramLayout->setContentsMargins(0, 0, 0, 0);
  Image5 = new TPaintBox(panViewDiagram);
  Image5->setObjectName("Image5");
  Image5->setMouseTracking(true);
  diagramLayout->addWidget(Image5);

  pageLayout->addWidget(panViewCtrl);
  pageLayout->addWidget(panViewDiagram, 1);

  Image5Surface = TControlCanvas::Attach(Image5);
  Image5Canvas = Image5Surface;
  Image5->OnPaint = [this](QPainter& painter) { Image5Surface->Paint(painter, [this] { Image5Paint(); }); };
  Image5->OnMouseMove = [this](int x, int y) { Image5MouseMove(x, y); };
  Image5->OnClick = [this](int, int) { Image5Click(); };
}
