// Text boxes whose text is made when first needed: whether such a box holds
// lines, asked without making a text sure to end one.
#include "platform/PendingText.h"

#include <gtest/gtest.h>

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
