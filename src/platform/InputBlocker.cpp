#include "platform/InputBlocker.h"

#include <QApplication>
#include <QEvent>
#include <QExposeEvent>
#include <QWindow>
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
  PostHeld();
}

void InputBlocker::Repaint() {
  if (!blocking)
    return;
  PostHeld();
  QCoreApplication::processEvents();
}

void InputBlocker::PostHeld() {
  // A window still shown gets its expose back, whole: until it has one it
  // does not paint.
  for (const QPointer<QWidget>& window : exposed)
    if (window && window->isVisible() && window->windowHandle())
      QCoreApplication::postEvent(window->windowHandle(), new QExposeEvent(QRegion(window->rect())),
                                  Qt::LowEventPriority);
  exposed.clear();
  for (const QPointer<QWidget>& widget : held)
    if (widget)
      QCoreApplication::postEvent(widget, new QEvent(QEvent::UpdateRequest), Qt::LowEventPriority);
  held.clear();
  for (const QPointer<QObject>& object : laidOut)
    if (object)
      QCoreApplication::postEvent(object, new QEvent(QEvent::LayoutRequest));
  laidOut.clear();
}

void InputBlocker::EndAll() {
  // End takes each one off the list.
  while (!standing.empty())
    standing.back()->End();
}

bool InputBlocker::AnyBlocking() {
  return !standing.empty();
}

namespace {
template <class T>
void AddOnce(std::vector<QPointer<T>>& list, T* object) {
  if (std::find(list.begin(), list.end(), object) == list.end())
    list.emplace_back(object);
}
}  // namespace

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
        AddOnce(held, static_cast<QWidget*>(watched));
        return true;
      }
      return false;
    case QEvent::LayoutRequest:
      // Laid out once, with what the command changes next.
      if (holdingPaint && watched->isWidgetType()) {
        AddOnce(laidOut, watched);
        return true;
      }
      return false;
    case QEvent::Expose:
      // A window shown just before (the progress window) is not painted
      // only to be hidden; the others paint in full once input is back.
      if (holdingPaint && watched->isWindowType()) {
        for (QWidget* widget : QApplication::topLevelWidgets())
          if (static_cast<QObject*>(widget->windowHandle()) == watched) {
            AddOnce(exposed, widget);
            return true;
          }
      }
      return false;
    default:
      return false;
  }
}
