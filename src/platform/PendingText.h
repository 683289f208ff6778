#pragma once
// Text boxes whose new text is made when it is first needed: when the box
// is shown, or when code reaches the box through a TextBoxRef. A long
// report then costs nothing until somebody looks at it or prints it.
#include <QPointer>
#include <functional>

class QTextDocument;
class QTextEdit;

// Gives the box the maker of its next document (a new document with the box
// as parent). It replaces a maker not yet used, and runs at once when the
// box is visible. `endsLines`: the maker is sure to end at least one line
// (as a report does with its title), so its text has lines before it is
// made.
void SetPendingText(QTextEdit* box, std::function<QTextDocument*()> make, bool endsLines = false);
// True when the box's text, made or pending, has more than one block: a
// line was ended. A pending text sure to end one is not made to tell.
bool HasTextLines(QTextEdit* box);
// Runs the box's maker, if it has one; a null box has none.
void MakePendingText(QTextEdit* box);
// Forgets the box's maker, if it has one.
void DropPendingText(QTextEdit* box);
// Hands the box a new document of its own: the box owns what it shows (a
// document that another object owns is shown as a copy). The one it had
// goes, once the event under way is over, unless a KeptText keeps it.
void InstallDocument(QTextEdit* box, QTextDocument* document);

// A box's text as it stands, made or pending, kept to be put back after a
// command that failed. Nothing is copied: while kept, the box's document
// survives being replaced, and a clear gives the box a new document
// instead of emptying the kept one.
class KeptText {
 public:
  explicit KeptText(QTextEdit* box);
  ~KeptText();
  KeptText(const KeptText&) = delete;
  KeptText& operator=(const KeptText&) = delete;
  // The box shows the kept text again (or will, when it was pending).
  void PutBack();

 private:
  QPointer<QTextEdit> box;
  QPointer<QTextDocument> document;
  const QTextDocument* counted = nullptr;  // where the kept count is held
  bool boxOwned = false;                   // the box deletes the document it was made with
  bool putBack = false;
  std::function<QTextDocument*()> make;
  bool makeEndsLines = false;
};

// A text box as the program's code reaches it: every use makes the box's
// pending text first, so that nothing reads, prints, clears or extends a
// text that is not there yet.
class TextBoxRef {
 public:
  TextBoxRef() = default;
  TextBoxRef& operator=(QTextEdit* box) {
    this->box = box;
    return *this;
  }
  QTextEdit* operator->() const {
    MakePendingText(box);
    return box;
  }
  operator QTextEdit*() const {
    MakePendingText(box);
    return box;
  }
  // The box with its text as it stands, pending or not.
  QTextEdit* Raw() const { return box; }
  // Empties the box; a text not made yet is not made.
  void Clear() const;

 private:
  QTextEdit* box = nullptr;
};
