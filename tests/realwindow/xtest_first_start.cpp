// The first start's notice that the user's files were taken over from the
// program folder: it has the keyboard as soon as it shows, so Return closes
// it, with no click on it first. The real program in a real X server.
#include "support/Files.h"
#include "support/XvfbSession.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

namespace {

TEST(FirstStart, TheNoticeOfTakenOverFilesHasTheKeyboard) {
  XvfbSession x;
  // An older version kept the settings and a project in the program folder;
  // this user never started the program before.
  const QString settings = x.ProgramDir() + "/Config/lmox_settings.ini";
  QByteArray text = ReadAll(settings);
  ASSERT_TRUE(text.contains("[General]\n"));
  text.replace("[General]\n", "[General]\nProjectPath=" + x.ProgramDir().toUtf8() + "/Projects/hall.lmj\n");
  WriteAll(settings, text);
  WriteAll(x.ProgramDir() + "/Projects/hall.lmj", ReadAll(x.ProgramDir() + "/Config/template.lmj"));
  ASSERT_TRUE(QDir(x.ConfigDir()).removeRecursively());

  ASSERT_TRUE(x.StartProgram());
  ASSERT_TRUE(x.WaitForMessage("are now kept in").has_value()) << x.ProgramOutput().toStdString();
  const QString box = x.WaitForDialog();
  ASSERT_FALSE(box.isEmpty());
  // Return as a user presses it: to whichever window has the keyboard, none
  // given it by the test, and the pointer away from the box.
  ASSERT_TRUE(x.RunTool("xdotool", {"mousemove", "0", "0"}).has_value());
  ASSERT_TRUE(x.RunTool("xdotool", {"key", "--clearmodifiers", "Return"}).has_value());
  EXPECT_TRUE(x.WaitForWindowGone(box, 15000));
  // The start goes on to the main window.
  EXPECT_FALSE(x.WaitForWindow("^Lumora").isEmpty());
  EXPECT_TRUE(x.ProgramRunning());
  EXPECT_TRUE(QFileInfo::exists(x.ConfigDir() + "/lmox_settings.ini"));
}

}  // namespace
