#include "platform/PendingText.h"

#include <QEvent>
#include <QTextDocument>
#include <QTextEdit>
#include <unordered_map>

namespace {
class PendingText;
// The maker each box has, if any.
std::unordered_map<const QTextEdit*, PendingText*>& Makers() {
  static std::unordered_map<const QTextEdit*, PendingText*> makers;
  return makers;
}

// The maker of a box's next document, a child of the box until it has run.
class PendingText : public QObject {
 public:
  PendingText(QTextEdit* box, std::function<QTextDocument*()> make, bool endsLines)
      : QObject(box), box(box), make(std::move(make)), endsLines(endsLines) {
    box->installEventFilter(this);
    Makers()[box] = this;
  }
  ~PendingText() override { Forget(); }
  bool Pending() const { return bool(make); }
  // Another maker in place of this one.
  void Replace(std::function<QTextDocument*()> maker, bool endsLines) {
    make = std::move(maker);
    this->endsLines = endsLines;
  }
  const std::function<QTextDocument*()>& Maker() const { return make; }
  bool EndsLines() const { return endsLines; }
  // Runs the maker once; `later` when called from the box's own event.
  void Make(bool later) {
    if (!make)
      return;
    const std::function<QTextDocument*()> run = std::move(make);
    make = nullptr;
    Forget();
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
  void Forget() {
    const auto it = Makers().find(box);
    if (it != Makers().end() && it->second == this)
      Makers().erase(it);
  }

  QTextEdit* box;
  std::function<QTextDocument*()> make;
  bool endsLines;
};

PendingText* PendingOf(QTextEdit* box) {
  const auto it = Makers().find(box);
  return it != Makers().end() && it->second->Pending() ? it->second : nullptr;
}

// How many KeptText hold each document.
std::unordered_map<const QTextDocument*, int>& KeptCounts() {
  static std::unordered_map<const QTextDocument*, int> counts;
  return counts;
}

void Keep(const QTextDocument* document, int change) {
  int& count = KeptCounts()[document];
  count += change;
  if (count <= 0)
    KeptCounts().erase(document);
}
bool Kept(const QTextDocument* document) {
  return KeptCounts().count(document) != 0;
}

// The box's document, owned by the box. Qt gives each box a first document
// of the box's internal text control, which Qt deletes at once when
// another is set: the box takes it over, so that the document a box shows
// has one owner, the box, until a KeptText takes it.
QTextDocument* OwnedDocument(QTextEdit* box) {
  QTextDocument* document = box->document();
  const QObject* owner = document->parent();
  if (owner && owner != box && owner->parent() == box)
    document->setParent(box);
  return document;
}
}  // namespace

KeptText::KeptText(QTextEdit* box) : box(box) {
  if (!box)
    return;
  document = OwnedDocument(box);
  counted = document;
  Keep(counted, +1);
  // Ours, the box would delete it once replaced: it is ours to keep now.
  boxOwned = document->parent() == box;
  if (boxOwned)
    document->setParent(nullptr);
  if (PendingText* pending = PendingOf(box)) {
    make = pending->Maker();
    makeEndsLines = pending->EndsLines();
  }
}

KeptText::~KeptText() {
  if (counted)
    Keep(counted, -1);  // by address: the document may be gone
  if (!document)
    return;
  if (!boxOwned)
    return;
  if (box && box->document() == document)
    document->setParent(box);  // still the box's own
  else if (!document->parent())
    delete document.data();  // replaced meanwhile, as the box would have done
}

void KeptText::PutBack() {
  if (!box || putBack)
    return;
  putBack = true;
  DropPendingText(box);
  if (document && box->document() != document.data())
    InstallDocument(box, document);
  if (document && boxOwned)
    document->setParent(box);
  if (make)
    SetPendingText(box, make, makeEndsLines);
}

void InstallDocument(QTextEdit* box, QTextDocument* document) {
  QTextDocument* replaced = OwnedDocument(box);
  if (replaced == document)
    return;
  // One owner each: a document that another box or object owns stays
  // theirs, and this box shows a copy of its own; one being kept stays
  // with its keeper until the keeper gives it back.
  if (document->parent() && document->parent() != box)
    document = document->clone(box);
  else if (!Kept(document))
    document->setParent(box);
  box->setDocument(document);
  // The box's own goes once the event under way is over: the change that
  // led here may be Qt's own edit of it (a paste, an undo, a typed key
  // whose change notice reached the box), which goes on with it after
  // this returns. A kept one (without owner) stays with its keeper.
  if (replaced->parent() == box)
    replaced->deleteLater();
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
  if (!box)
    return;
  if (Kept(box->document())) {
    // Kept to be put back: the box empties a document of its own.
    QTextDocument* empty = box->document()->clone(box);
    empty->clear();
    InstallDocument(box, empty);
    return;
  }
  box->clear();
}

void SetPendingText(QTextEdit* box, std::function<QTextDocument*()> make, bool endsLines) {
  if (box->isVisible()) {
    DropPendingText(box);
    InstallDocument(box, make());
    return;
  }
  // A box that waits for its text already watches for being shown.
  if (PendingText* pending = PendingOf(box)) {
    pending->Replace(std::move(make), endsLines);
    return;
  }
  new PendingText(box, std::move(make), endsLines);
}

bool HasTextLines(QTextEdit* box) {
  if (!box)
    return false;
  if (const PendingText* pending = PendingOf(box); pending && pending->EndsLines())
    return true;
  MakePendingText(box);
  return box->document()->blockCount() > 1;
}

void MakePendingText(QTextEdit* box) {
  if (!box)
    return;
  if (PendingText* p = PendingOf(box))
    p->Make(false);
}
