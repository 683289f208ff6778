// The project details dialog: the main form's details in, and back on OK.
#include "project/dlgProperties.h"

#include "ProjectFixture.h"

#include <QPlainTextEdit>

using ProjectDetailsTest = ProjectFixture;

namespace {
// Opens the dialog from the menu; `act` plays the user.
int OpenDetails(TMainForm* f, std::function<void(TPrProp*)> act,
                std::function<Dialogs::Response(const Dialogs::Request&)>& answer) {
  auto previous = answer;
  int result = -1;
  answer = [&](const Dialogs::Request& r) {
    Dialogs::Response response;
    if (r.kind != Dialogs::Kind::Modal)
      return previous(r);
    response.interact = [&](QDialog* dialog) {
      dialog->show();
      act(static_cast<TPrProp*>(dialog));
      result = dialog->result() == QDialog::Accepted ? Dialogs::mrOk : Dialogs::mrCancel;
      dialog->hide();
      return result;
    };
    return response;
  };
  f->Detalji1Click();
  answer = previous;
  return result;
}
}  // namespace

TEST_F(ProjectDetailsTest, ShowsTheDetailsAndStoresThemOnOk) {
  f->CoverTitle = QString(80, 't');  // longer than can be typed
  f->Author = "Ana";
  f->ClientName = "Ivan";
  f->ClientAddress1 = "";
  f->ClientAddress2 = "B";
  f->ClientAddress3 = "C";
  f->ClientPhone = "555";
  f->ClientNote = "note";
  OpenDetails(
      f,
      [](TPrProp* d) {
        EXPECT_EQ(d->cover_title->text(), QString(80, 't'));
        EXPECT_EQ(d->author->text(), "Ana");
        EXPECT_EQ(d->cl_address->toPlainText(), "B\nC");  // the empty line leaves no gap
        EXPECT_EQ(d->cl_phone->text(), "555");
        d->cl_surname->setText("Horvat");
        d->Button1->click();
      },
      answer);
  EXPECT_EQ(f->CoverTitle, QString(80, 't'));
  EXPECT_EQ(f->ClientSurname, "Horvat");
  EXPECT_EQ(f->ClientAddress1, "B");
  EXPECT_EQ(f->ClientAddress2, "C");
  EXPECT_EQ(f->ClientAddress3, "");
  EXPECT_EQ(f->ClientNote, "note");

  // Closed without OK: nothing is stored, and the next opening shows the
  // main form's values again.
  OpenDetails(
      f,
      [](TPrProp* d) {
        d->author->setText("Someone else");
        d->cl_address->setPlainText("");
        d->reject();
      },
      answer);
  EXPECT_EQ(f->Author, "Ana");
  OpenDetails(
      f,
      [](TPrProp* d) {
        EXPECT_EQ(d->author->text(), "Ana");
        d->cl_name->clear();
        QTest::keyClicks(d->cl_name, QString(30, 'n'));  // typing stops at 25
        EXPECT_EQ(d->cl_name->text(), QString(25, 'n'));
        d->cl_address->setPlainText("");
        d->Button1->click();
      },
      answer);
  EXPECT_EQ(f->ClientAddress1, "");
  EXPECT_EQ(f->ClientAddress2, "");
}

TEST_F(ProjectDetailsTest, TheAddressKeepsToThreeLines) {
  OpenDetails(
      f,
      [](TPrProp* d) {
        d->cl_address->setFocus();
        QTest::keyClicks(d->cl_address, "one");
        QTest::keyClick(d->cl_address, Qt::Key_Return);
        QTest::keyClicks(d->cl_address, "two");
        QTest::keyClick(d->cl_address, Qt::Key_Return);
        QTest::keyClicks(d->cl_address, "three");
        // Enter in the middle of the third line: the part after the caret goes.
        QTest::keyClick(d->cl_address, Qt::Key_Left);
        QTest::keyClick(d->cl_address, Qt::Key_Left);
        QTest::keyClick(d->cl_address, Qt::Key_Return);
        EXPECT_EQ(d->cl_address->toPlainText(), "one\ntwo\nthr");
        EXPECT_EQ(d->focusWidget(), d->cl_phone);
        // Pasted lines with the caret beyond the fourth stay, only three are stored.
        d->cl_address->setPlainText("a\nb\nc\nd\ne");
        QTextCursor end = d->cl_address->textCursor();
        end.movePosition(QTextCursor::End);
        d->cl_address->setTextCursor(end);
        d->cl_address->insertPlainText("f");
        EXPECT_EQ(d->cl_address->toPlainText(), "a\nb\nc\nd\nef");
        d->Button1->click();
      },
      answer);
  EXPECT_EQ(f->ClientAddress1, "a");
  EXPECT_EQ(f->ClientAddress3, "c");
}
