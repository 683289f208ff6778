// A settings file grown large (by hand, or damaged) takes a while to read:
// a word in the user's language says so before the read, and is gone once
// the program has started.
#include "SettingsFixture.h"
#include "app/lmoxMain.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>

namespace {

// The texts of the words the program showed while it started.
class ShownWords : public QObject {
 public:
  QStringList texts;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* label = qobject_cast<QLabel*>(watched);
    if (event->type() == QEvent::Show && label && label->isWindow())
      texts << label->text();
    return false;
  }
};

class LargeSettingsTest : public SettingsFixture {};

TEST_F(LargeSettingsTest, AWordInTheUsersLanguageSaysTheFileIsBeingRead) {
  struct Case {
    const char* name;
    QByteArray head;
    qsizetype bytes;  // the file grown to this size
    QString word;     // what the word begins with; empty: none
    QString language;
  } cases[] = {
      {"large, in Spanish", "[General]\r\nLanguage=Espanol\r\nDimStyle=3\r\n", 5000000, "Leyendo", "Espanol"},
      // The first section of the name counts, wherever the language stands.
      {"large, the language after the bulk", "[General]\r\nDimStyle=3\r\n", 5000000, "Leyendo", "Espanol"},
      {"large, no language", "[General]\r\nDimStyle=3\r\n", 5000000, "Reading", "English"},
      {"small", "[General]\r\nLanguage=Espanol\r\nDimStyle=3\r\n", 2000, "", "Espanol"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QByteArray file = c.head;
    const bool languageAfter = QByteArray(c.name).contains("after");
    while (file.size() < c.bytes)
      file += "Note" + QByteArray::number(file.size()) + "=" + QByteArray(80, 'x') + "\r\n";
    if (languageAfter)
      file += "Language=Espanol\r\n";
    file += "[General]\r\nLanguage=English\r\n";  // a second section of the name counts for nothing
    WriteFile("Config/lmox_settings.ini", file);

    ShownWords words;
    qApp->installEventFilter(&words);
    StartProgram();
    qApp->removeEventFilter(&words);
    ASSERT_NE(MainForm, nullptr);
    const TMainForm& f = *MainForm;
    EXPECT_EQ(f.Language, c.language);
    EXPECT_EQ(f.DimStyle, 3);
    if (c.word.isEmpty()) {
      EXPECT_TRUE(words.texts.isEmpty()) << words.texts.join('|').toStdString();
    } else {
      const QString path = ConfigDir() + "/lmox_settings.ini";
      ASSERT_EQ(words.texts.size(), 1);
      EXPECT_TRUE(words.texts[0].startsWith(c.word)) << words.texts[0].toStdString();
      EXPECT_EQ(words.texts[0], f.LanguageTexts[565].arg(path).arg(c.bytes / 1000000));
    }
    for (QWidget* window : QApplication::topLevelWidgets())
      EXPECT_FALSE(window->objectName() == "SettingsReadingWord" && window->isVisible());
    // The bulk stays in the file.
    EXPECT_GE(ReadFile("Config/lmox_settings.ini").size(), c.bytes);
    EXPECT_TRUE(TakeMessages().isEmpty());
    StopProgram();
  }
}

}  // namespace
