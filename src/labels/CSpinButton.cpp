/*
 * Stacks two arrow buttons without a gap and passes each click to the owner's callback, which is
 * looked up at the click, so it may be set or replaced after construction and an empty one is
 * skipped.
 */
#include "labels/CSpinButton.h"

#include <QToolButton>
#include <QVBoxLayout>

TCSpinButton::TCSpinButton(QWidget* parent) : QWidget(parent) {
  auto make = [this](Qt::ArrowType arrow) {
    auto* button = new QToolButton(this);
    button->setArrowType(arrow);
    button->setAutoRepeat(true);
    // Without focus of their own, the arrows leave the cursor in the field.
    button->setFocusPolicy(Qt::NoFocus);
    button->setFixedSize(16, 11);
    return button;
  };
  UpButton = make(Qt::UpArrow);
  DownButton = make(Qt::DownArrow);
  connect(UpButton, &QToolButton::clicked, this, [this] {
    if (OnUpClick)
      OnUpClick();
  });
  connect(DownButton, &QToolButton::clicked, this, [this] {
    if (OnDownClick)
      OnDownClick();
  });
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(UpButton);
  layout->addWidget(DownButton);
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}
