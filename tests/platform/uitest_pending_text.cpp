// Text boxes whose text is made when first needed, and the documents they
// show: whether such a box holds lines, asked without making a text sure
// to end one; who owns what a box shows.
#include "platform/PendingText.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QTest>
#include <QTextDocument>
#include <QTextEdit>

TEST(PendingTextTest, WhetherABoxHoldsLinesMakesOnlyATextThatMightNot) {
  struct Case {
    const char* text;  // what the maker makes
    bool endsLines;    // the maker is sure to end a line
    bool hasLines;
    bool made;  // made to tell
  };
  const Case cases[] = {
      {"title\n", true, true, false},
      {"title\nline\n", false, true, true},
      {"", false, false, true},
      {"one line, not ended", false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    QTextEdit box;
    int makes = 0;
    SetPendingText(
        &box,
        [&] {
          ++makes;
          auto* document = new QTextDocument(&box);
          document->setPlainText(QString::fromUtf8(c.text));
          return document;
        },
        c.endsLines);
    EXPECT_EQ(HasTextLines(&box), c.hasLines);
    EXPECT_EQ(makes, c.made ? 1 : 0);
    MakePendingText(&box);
    EXPECT_EQ(makes, 1);
    EXPECT_EQ(box.document()->blockCount() > 1, c.hasLines);
  }

  // A text made already, or none at all.
  QTextEdit box;
  EXPECT_FALSE(HasTextLines(&box));
  box.setPlainText("a\nb");
  EXPECT_TRUE(HasTextLines(&box));
  EXPECT_FALSE(HasTextLines(nullptr));
}

namespace {
// A box's text as the program reaches it: through a TextBoxRef.
struct Reached {
  explicit Reached(QTextEdit* box) { ref = box; }
  TextBoxRef ref;
};

void Settle() {
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
}  // namespace

// A change notice handler that reaches the box while its next text waits
// makes that text in the middle of Qt's own edit (here a paste): the
// document Qt pastes into must outlive the paste, and go after it.
TEST(PendingTextTest, TheDocumentQtEditsOutlivesTheTextMadeFromItsChangeNotice) {
  for (const bool firstDocument : {true, false}) {
    SCOPED_TRACE(firstDocument ? "Qt's first document" : "a document of the box's own");
    QTextEdit box;
    if (!firstDocument)
      InstallDocument(&box, new QTextDocument(&box));
    SetPendingText(&box, [&] {
      auto* document = new QTextDocument(&box);
      document->setPlainText("made");
      return document;
    });
    Reached reached(&box);
    QObject::connect(&box, &QTextEdit::textChanged, [&] { (void)reached.ref->document(); });
    QPointer<QTextDocument> pastedInto = box.document();
    QGuiApplication::clipboard()->setText("pasted");
    QTest::keyClick(&box, Qt::Key_V, Qt::ControlModifier);
    ASSERT_FALSE(pastedInto.isNull());
    EXPECT_EQ(pastedInto->toPlainText(), "pasted");
    EXPECT_EQ(box.toPlainText(), "made");
    Settle();
    EXPECT_TRUE(pastedInto.isNull());
  }
}

// What a box shows is owned by that box alone: a document of another box is
// shown as a copy, and the first document Qt gave the box can be kept and
// put back like any other. Undo goes with each document.
TEST(PendingTextTest, EachBoxOwnsTheDocumentItShowsAndItsUndo) {
  QTextEdit a, b;
  auto* ofA = new QTextDocument(&a);
  ofA->setPlainText("of a");
  InstallDocument(&a, ofA);
  InstallDocument(&b, ofA);
  EXPECT_EQ(a.document(), ofA);
  EXPECT_EQ(ofA->parent(), &a);
  ASSERT_NE(b.document(), ofA);
  EXPECT_EQ(b.document()->parent(), &b);
  EXPECT_EQ(b.toPlainText(), "of a");
  InstallDocument(&a, new QTextDocument(&a));
  Settle();
  EXPECT_EQ(b.toPlainText(), "of a");

  // Typed into the first document; kept while a clear gives the box
  // another, whose undo does not reach the kept one.
  QTextEdit box;
  QTest::keyClicks(&box, "typed");
  Reached reached(&box);
  {
    KeptText kept(&box);
    reached.ref.Clear();
    Settle();
    EXPECT_EQ(box.toPlainText(), "");
    QTest::keyClick(&box, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(box.toPlainText(), "");
    kept.PutBack();
  }
  Settle();
  EXPECT_EQ(box.toPlainText(), "typed");
  EXPECT_EQ(box.document()->parent(), &box);
  QTest::keyClick(&box, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(box.toPlainText(), "");
}
