#pragma once
// Keeps the user's clicks, keys and close requests away from every window
// while a long step runs that lets the windows repaint. Any box the program
// shows ends it first (the dialog layer and the exception display do so), so
// a box always takes its keys and clicks.
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <vector>

class InputBlocker : public QObject {
 public:
  InputBlocker();
  ~InputBlocker() override;
  InputBlocker(const InputBlocker&) = delete;
  InputBlocker& operator=(const InputBlocker&) = delete;

  // Drops the input that arrived since the windows last repainted. Their
  // layouts, repaints and exposes wait until End: the main window then is
  // laid out and paints once, with the result, and not once more just
  // before it, and a window hidden before End is not painted at all.
  void DropInput();
  // Lets the windows lay out and paint what DropInput held back, while
  // input is still dropped.
  void Repaint();
  // Lets input through again and asks again for the repaints DropInput held
  // back; they come when the program next waits for events. Once is enough.
  void End();
  bool Blocking() const { return blocking; }

  // Ends every blocker that stands (before a box is shown).
  static void EndAll();
  // True while one stands.
  static bool AnyBlocking();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Asks again for what DropInput held back; it comes when events are next
  // taken.
  void PostHeld();

  bool blocking = true;
  bool holdingPaint = false;
  std::vector<QPointer<QWidget>> held;     // repaints
  std::vector<QPointer<QWidget>> exposed;  // windows
  std::vector<QPointer<QObject>> laidOut;  // layouts
};
