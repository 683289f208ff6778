// Entry fields that select their text when the focus comes to them from
// another control, so that typing replaces it.
#include "platform/AutoSelect.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QTest>
#include <memory>

namespace {
class AutoSelectTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window = std::make_unique<QWidget>();
    edit = new QLineEdit(window.get());
    edit->setGeometry(0, 0, 200, 24);
    AutoSelect(edit);
    window->resize(220, 40);
    window->show();
  }
  void Focus(QEvent::Type type, Qt::FocusReason reason) {
    QFocusEvent event(type, reason);
    QCoreApplication::sendEvent(edit, &event);
  }
  // A click at the field's right end, as on a field holding a short text.
  void ClickAtTheEnd() {
    Focus(QEvent::FocusIn, Qt::MouseFocusReason);
    QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(edit->width() - 4, edit->height() / 2));
  }
  std::unique_ptr<QWidget> window;
  QLineEdit* edit = nullptr;
};

TEST_F(AutoSelectTest, TheFocusFromAnotherControlSelectsTheText) {
  for (const Qt::FocusReason reason : {Qt::TabFocusReason, Qt::BacktabFocusReason, Qt::OtherFocusReason,
                                       Qt::ShortcutFocusReason, Qt::ActiveWindowFocusReason}) {
    edit->setText("Side");
    edit->setCursorPosition(2);
    Focus(QEvent::FocusIn, reason);
    EXPECT_EQ(edit->selectedText(), "Side") << reason;
    QTest::keyClicks(edit, "Top");
    EXPECT_EQ(edit->text(), "Top") << reason;
    Focus(QEvent::FocusOut, Qt::TabFocusReason);
  }
}

// A click keeps the caret where it lands, except in a field of blanks only.
TEST_F(AutoSelectTest, AClickSelectsOnlyAFieldOfBlanks) {
  const struct {
    const char* text;
    const char* typedAfter;
    const char* result;
  } cases[] = {{" ", "SideA", "SideA"}, {"   ", "x", "x"}, {"Side", "A", "SideA"}, {"", "A", "A"}};
  for (const auto& c : cases) {
    edit->setText(c.text);
    ClickAtTheEnd();
    QTest::keyClicks(edit, c.typedAfter);
    EXPECT_EQ(edit->text(), c.result) << '"' << c.text << '"';
    Focus(QEvent::FocusOut, Qt::TabFocusReason);
  }
}

// Back from a menu or another window, the field is as the user left it.
TEST_F(AutoSelectTest, ComingBackFromAMenuOrAnotherWindowKeepsTheCaret) {
  for (const Qt::FocusReason reason : {Qt::PopupFocusReason, Qt::ActiveWindowFocusReason}) {
    edit->setText("Side");
    Focus(QEvent::FocusIn, Qt::TabFocusReason);
    edit->setCursorPosition(2);
    Focus(QEvent::FocusOut, reason);
    Focus(QEvent::FocusIn, reason);
    EXPECT_FALSE(edit->hasSelectedText()) << reason;
    EXPECT_EQ(edit->cursorPosition(), 2) << reason;
    Focus(QEvent::FocusOut, Qt::TabFocusReason);
  }
}
}  // namespace
