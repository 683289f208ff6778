#include "platform/PendingText.h"

#include <QEvent>
#include <QTextDocument>
#include <QTextEdit>

namespace {
// The maker of a box's next document, a child of the box until it has run.
class PendingText : public QObject {
 public:
  PendingText(QTextEdit* box, std::function<QTextDocument*()> make)
      : QObject(box), box(box), make(std::move(make)) {
    box->installEventFilter(this);
  }
  bool Pending() const { return bool(make); }
  // Runs the maker once; `later` when called from the box's own event.
  void Make(bool later) {
    if (!make)
      return;
    const std::function<QTextDocument*()> run = std::move(make);
    make = nullptr;
    box->removeEventFilter(this);
    InstallDocument(box, run());
    if (later)
      deleteLater();
    else
      delete this;
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == box && event->type() == QEvent::Show)
      Make(true);
    return false;
  }

 private:
  QTextEdit* box;
  std::function<QTextDocument*()> make;
};

PendingText* PendingOf(QTextEdit* box) {
  for (QObject* child : box->children())
    if (auto* p = dynamic_cast<PendingText*>(child); p && p->Pending())
      return p;
  return nullptr;
}
}  // namespace

void InstallDocument(QTextEdit* box, QTextDocument* document) {
  QTextDocument* replaced = box->document();
  if (replaced == document)
    return;
  const bool ours = replaced->parent() == box;
  box->setDocument(document);
  if (ours)
    delete replaced;
}

void DropPendingText(QTextEdit* box) {
  if (!box)
    return;
  if (PendingText* old = PendingOf(box)) {
    box->removeEventFilter(old);
    delete old;
  }
}

void TextBoxRef::Clear() const {
  DropPendingText(box);
  if (box)
    box->clear();
}

void SetPendingText(QTextEdit* box, std::function<QTextDocument*()> make) {
  DropPendingText(box);
  if (box->isVisible()) {
    InstallDocument(box, make());
    return;
  }
  new PendingText(box, std::move(make));
}

void MakePendingText(QTextEdit* box) {
  if (!box)
    return;
  if (PendingText* p = PendingOf(box))
    p->Make(false);
}
