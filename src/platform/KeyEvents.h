#pragma once
// Key and focus events of a widget as the program's handlers expect them:
// the key code of every key pressed (13 Enter, 20 Caps Lock, 40 Down, ...),
// the character a key types (13 Enter, 20 Ctrl+T, 9 Ctrl+I; Tab never
// arrives as a character, it moves the focus), and an exit event when the
// focus moves from the widget to another control of the program. None of
// them consumes the key: the widget handles it as usual afterwards.
#include <QObject>
#include <functional>

class QKeyEvent;
class QWidget;

class TKeyEvents : public QObject {
  Q_OBJECT
 public:
  // Watches `widget`; the object lives as long as the widget.
  static TKeyEvents* On(QWidget* widget);

  std::function<void(int keyCode)> OnKeyDown;
  std::function<void(int character)> OnKeyPress;
  std::function<void()> OnExit;

  // The key code and the typed character of a key event (0: none).
  static int KeyCode(const QKeyEvent& event);
  static int TypedCharacter(const QKeyEvent& event);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  explicit TKeyEvents(QWidget* widget);
  QWidget* widget;
  bool hasFocus = false;
};
