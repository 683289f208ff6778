#include "diagram/PrintDialogEx.h"

#include <QEvent>
#include <QHideEvent>
#include <QLayout>
#include <QShowEvent>
#include <QTimer>
#include <algorithm>

namespace {
// Room between the panel and the dialog's right edge, and below the panel.
constexpr int PanelGap = 6;
constexpr int PanelTop = 3;
constexpr int PanelHeightLess = 10;
}  // namespace

TPrintDialogEx::TPrintDialogEx(QWidget* owner) : TPrintDialog(owner) {
  setObjectName(QStringLiteral("PrintDialogEx"));
}

TPrintDialogEx::~TPrintDialogEx() {
  // The panel is not ours: it must not be destroyed with the dialog.
  DoClose();
}

void TPrintDialogEx::SetExtraPanel(QWidget* panel) {
  if (panel == extraPanel)
    return;
  extraPanel = panel;
  if (!panel)
    return;
  panelFlags = panel->windowFlags();
  if (panel->parentWidget())
    panel->setParent(nullptr, panelFlags | Qt::Window);
}

void TPrintDialogEx::showEvent(QShowEvent* event) {
  if (!event->spontaneous())
    DoShow();
  TPrintDialog::showEvent(event);
}

void TPrintDialogEx::hideEvent(QHideEvent* event) {
  if (!event->spontaneous())
    DoClose();
  TPrintDialog::hideEvent(event);
}

void TPrintDialogEx::DoShow() {
  if (!extraPanel)
    return;
  if (!widened) {
    // A panel that was never given a size takes the size it asks for.
    if (!extraPanel->testAttribute(Qt::WA_Resized))
      extraPanel->resize(extraPanel->sizeHint());
    addedMargin = extraPanel->width() + PanelGap;
    // The dialog's own controls keep to the left of the panel.
    if (QLayout* own = layout()) {
      QMargins margins = own->contentsMargins();
      margins.setRight(margins.right() + addedMargin);
      own->setContentsMargins(margins);
    }
    oldMinimumHeight = minimumHeight();
    resize(width() + addedMargin, height());
    widened = true;
    KeepTallEnough();
  }
  PlaceExtraPanel();
  HookDialogWndProc(true);
}

void TPrintDialogEx::PlaceExtraPanel() {
  QWidget* panel = extraPanel;
  if (!panel)
    return;
  if (panel->parentWidget() != this)
    panel->setParent(this, (panelFlags & ~Qt::WindowType_Mask) | Qt::Widget);
  panel->setGeometry(width() - panel->width() - PanelGap, PanelTop, panel->width(),
                     std::max(0, height() - PanelHeightLess));
  panel->show();
  panel->raise();
}

void TPrintDialogEx::HookDialogWndProc(bool hook) {
  if (hooked) {
    removeEventFilter(this);
    hooked = false;
  }
  if (hook) {
    installEventFilter(this);
    hooked = true;
  }
}

bool TPrintDialogEx::eventFilter(QObject* watched, QEvent* event) {
  const bool handled = TPrintDialog::eventFilter(watched, event);
  if (watched == this && hooked)
    DialogWndProc(event);
  return handled;
}

void TPrintDialogEx::KeepTallEnough() {
  if (!widened || !extraPanel)
    return;
  // As tall as the panel needs (a shorter panel would hide its own options)
  // and as the dialog's own controls need: a minimum height of our own
  // stands in for the one the layout would set, so it follows the layout
  // whenever that changes (its options shown or hidden).
  const int panelNeeds =
      std::max(extraPanel->height(), extraPanel->minimumSizeHint().height()) + PanelHeightLess;
  const int controlsNeed = layout() ? layout()->totalMinimumSize().height() : 0;
  const int needed = std::max({oldMinimumHeight, panelNeeds, controlsNeed});
  if (minimumHeight() != needed)
    setMinimumHeight(needed);
  if (height() < needed)
    resize(width(), needed);
}

void TPrintDialogEx::DialogWndProc(QEvent* event) {
  if (event->type() == QEvent::LayoutRequest) {
    KeepTallEnough();
    // The sizes of controls just shown settle only after this request.
    QTimer::singleShot(0, this, [this] { KeepTallEnough(); });
    return;
  }
  if (event->type() != QEvent::Resize || !extraPanel || extraPanel->parentWidget() != this)
    return;
  // The panel keeps to the right edge, beside the room the dialog's own
  // controls leave free for it: where the dialog grows (a wider window, its
  // options shown) its controls grow under a panel left in place.
  extraPanel->setGeometry(width() - extraPanel->width() - PanelGap, PanelTop, extraPanel->width(),
                          std::max(0, height() - PanelHeightLess));
}

void TPrintDialogEx::DoClose() {
  if (extraPanel) {
    extraPanel->hide();
    if (extraPanel->parentWidget() == this)
      extraPanel->setParent(nullptr, panelFlags | Qt::Window);
  }
  HookDialogWndProc(false);
  if (widened) {
    if (QLayout* own = layout()) {
      QMargins margins = own->contentsMargins();
      margins.setRight(margins.right() - addedMargin);
      own->setContentsMargins(margins);
    }
    setMinimumHeight(oldMinimumHeight);
    widened = false;
  }
}
