#include "platform/InputBlocker.h"

#include <QCoreApplication>
#include <QEvent>
#include <algorithm>

namespace {
std::vector<InputBlocker*> standing;
}

InputBlocker::InputBlocker() {
  QCoreApplication::instance()->installEventFilter(this);
  standing.push_back(this);
}

InputBlocker::~InputBlocker() {
  End();
}

void InputBlocker::DropInput() {
  if (!blocking)
    return;
  holdingPaint = true;
  QCoreApplication::processEvents();
  holdingPaint = false;
}

void InputBlocker::End() {
  if (!blocking)
    return;
  blocking = false;
  holdingPaint = false;
  standing.erase(std::remove(standing.begin(), standing.end(), this), standing.end());
  if (QCoreApplication::instance())
    QCoreApplication::instance()->removeEventFilter(this);
  for (const QPointer<QWidget>& widget : held)
    if (widget)
      QCoreApplication::postEvent(widget, new QEvent(QEvent::UpdateRequest), Qt::LowEventPriority);
  held.clear();
}

void InputBlocker::EndAll() {
  // End takes each one off the list.
  while (!standing.empty())
    standing.back()->End();
}

bool InputBlocker::AnyBlocking() {
  return !standing.empty();
}

bool InputBlocker::eventFilter(QObject* watched, QEvent* event) {
  if (!blocking)
    return false;
  switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::ContextMenu:
      return true;
    case QEvent::Close:
      event->ignore();
      return true;
    case QEvent::UpdateRequest:
      if (holdingPaint && watched->isWidgetType()) {
        QWidget* widget = static_cast<QWidget*>(watched);
        if (std::find(held.begin(), held.end(), widget) == held.end())
          held.emplace_back(widget);
        return true;
      }
      return false;
    default:
      return false;
  }
}
