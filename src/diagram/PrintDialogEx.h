#pragma once
// The print dialog with a panel of our own docked inside its right edge:
// while the dialog is open the panel is its child, follows its height, and
// is given back (hidden, without a parent) when the dialog closes, so the
// panel outlives the dialog and can be docked again by the next one.
#include "platform/Printer.h"

#include <QPointer>

class TPrintDialogEx : public TPrintDialog {
 public:
  explicit TPrintDialogEx(QWidget* owner);
  ~TPrintDialogEx() override;

  // The control shown inside the dialog; not owned. A new control leaves
  // whatever held it; the same control again changes nothing.
  void SetExtraPanel(QWidget* panel);
  QWidget* ExtraPanel() const { return extraPanel; }

 protected:
  // The dialog opens: widened by the panel's width + 6 (and made as tall as
  // the panel needs), the panel placed and the size watched.
  virtual void DoShow();
  // The dialog closes: the panel is hidden and detached.
  virtual void DoClose();
  virtual void PlaceExtraPanel();
  virtual void HookDialogWndProc(bool hook);
  // The dialog's events while hooked: at a new size the panel keeps to the
  // right edge and takes the height.
  virtual void DialogWndProc(QEvent* event);

  void showEvent(QShowEvent* event) override;
  // The dialog's minimum height: what the panel and its own controls need.
  void KeepTallEnough();
  void hideEvent(QHideEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QPointer<QWidget> extraPanel;
  Qt::WindowFlags panelFlags;  // the panel's own window flags, restored when given back
  bool hooked = false;
  bool widened = false;
  int addedMargin = 0;  // kept free of the dialog's own controls
  int oldMinimumHeight = 0;
};
