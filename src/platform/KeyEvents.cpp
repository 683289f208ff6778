#include "platform/KeyEvents.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QWidget>

TKeyEvents::TKeyEvents(QWidget* widget) : QObject(widget), widget(widget) {
  widget->installEventFilter(this);
  hasFocus = widget->hasFocus();
}

TKeyEvents* TKeyEvents::On(QWidget* widget) {
  if (auto* existing = widget->findChild<TKeyEvents*>(QString(), Qt::FindDirectChildrenOnly))
    return existing;
  return new TKeyEvents(widget);
}

int TKeyEvents::KeyCode(const QKeyEvent& event) {
  const int key = event.key();
  if (key >= Qt::Key_A && key <= Qt::Key_Z)
    return 'A' + (key - Qt::Key_A);
  if (key >= Qt::Key_0 && key <= Qt::Key_9)
    return '0' + (key - Qt::Key_0);
  if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
    return 112 + (key - Qt::Key_F1);
  switch (key) {
    case Qt::Key_Backspace:
      return 8;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
      return 9;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return 13;
    case Qt::Key_Shift:
      return 16;
    case Qt::Key_Control:
      return 17;
    case Qt::Key_Alt:
      return 18;
    case Qt::Key_Pause:
      return 19;
    case Qt::Key_CapsLock:
      return 20;
    case Qt::Key_Escape:
      return 27;
    case Qt::Key_Space:
      return 32;
    case Qt::Key_PageUp:
      return 33;
    case Qt::Key_PageDown:
      return 34;
    case Qt::Key_End:
      return 35;
    case Qt::Key_Home:
      return 36;
    case Qt::Key_Left:
      return 37;
    case Qt::Key_Up:
      return 38;
    case Qt::Key_Right:
      return 39;
    case Qt::Key_Down:
      return 40;
    case Qt::Key_Insert:
      return 45;
    case Qt::Key_Delete:
      return 46;
    default:
      return 0;
  }
}

int TKeyEvents::TypedCharacter(const QKeyEvent& event) {
  const int key = event.key();
  const auto mods = event.modifiers();
  if (key == Qt::Key_Tab || key == Qt::Key_Backtab)
    return 0;  // Tab moves the focus, it types nothing
  if (key == Qt::Key_Return || key == Qt::Key_Enter)
    return 13;
  if (key == Qt::Key_Escape)
    return 27;
  if (key == Qt::Key_Backspace)
    return 8;
  if ((mods & Qt::ControlModifier) && !(mods & Qt::AltModifier) && key >= Qt::Key_A && key <= Qt::Key_Z)
    return 1 + (key - Qt::Key_A);  // Ctrl+A is 1 ... Ctrl+T is 20
  const QString text = event.text();
  if (text.isEmpty() || (mods & Qt::AltModifier))
    return 0;
  const QChar c = text.at(0);
  return c.isPrint() ? int(c.unicode()) : 0;
}

bool TKeyEvents::eventFilter(QObject* watched, QEvent* event) {
  if (watched != widget)
    return false;
  switch (event->type()) {
    case QEvent::KeyPress: {
      // Handlers may move the focus or show a message; the widget still gets
      // the key afterwards, as it would without them.
      const auto* key = static_cast<QKeyEvent*>(event);
      const int code = KeyCode(*key);
      const int typed = TypedCharacter(*key);
      if (code && OnKeyDown)
        OnKeyDown(code);
      if (typed && OnKeyPress)
        OnKeyPress(typed);
      return false;
    }
    case QEvent::FocusIn:
      hasFocus = true;
      return false;
    case QEvent::FocusOut: {
      const auto reason = static_cast<QFocusEvent*>(event)->reason();
      // A message box or a pop-up takes the focus for a while: the control
      // has not been left. Nor has a control that never had the focus.
      if (!hasFocus || reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
        return false;
      hasFocus = false;
      // The widget finishes its own focus-out first; the exit handler may then
      // hand the focus straight back.
      static_cast<QObject*>(widget)->event(event);
      if (OnExit)
        OnExit();
      return true;
    }
    default:
      return false;
  }
}
