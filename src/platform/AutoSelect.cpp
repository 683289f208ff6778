#include "platform/AutoSelect.h"

#include <QEvent>
#include <QFocusEvent>
#include <QLineEdit>

namespace {
bool OnlyBlanks(const QString& text) {
  return !text.isEmpty() && text.trimmed().isEmpty();
}

class AutoSelectFilter : public QObject {
 public:
  explicit AutoSelectFilter(QLineEdit* edit) : QObject(edit), edit(edit) { edit->installEventFilter(this); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched != edit)
      return false;
    switch (event->type()) {
      case QEvent::FocusIn:
        switch (static_cast<QFocusEvent*>(event)->reason()) {
          case Qt::MouseFocusReason:
            clickGaveFocus = true;
            break;
          // Coming back from a menu or another window is no move between
          // controls: the selection stays as the user left it. The first
          // focus of a window that opens is one.
          case Qt::PopupFocusReason:
          case Qt::ActiveWindowFocusReason:
            if (!leftForAnotherWindow)
              edit->selectAll();
            break;
          default:
            edit->selectAll();
        }
        leftForAnotherWindow = false;
        break;
      case QEvent::MouseButtonRelease:
        // The press has placed the caret by now.
        if (clickGaveFocus && !edit->hasSelectedText() && OnlyBlanks(edit->text()))
          edit->selectAll();
        clickGaveFocus = false;
        break;
      case QEvent::FocusOut: {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        leftForAnotherWindow = reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason;
        clickGaveFocus = false;
        break;
      }
      default:
        break;
    }
    return false;
  }

 private:
  QLineEdit* edit;
  bool clickGaveFocus = false;
  bool leftForAnotherWindow = false;
};
}  // namespace

void AutoSelect(QLineEdit* edit) {
  // Once per field: the filter is no QObject class of its own to look for.
  static const char* const marked = "lumoraAutoSelect";
  if (!edit || edit->property(marked).toBool())
    return;
  edit->setProperty(marked, true);
  new AutoSelectFilter(edit);
}
