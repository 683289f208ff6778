#pragma once
// Steps the real-window tests take alike, on the program under XvfbSession.
#include "support/Files.h"
#include "support/XvfbSession.h"

#include <gtest/gtest.h>

// A file of the test data folder.
inline QByteArray TestData(const char* name) {
  return ReadAll(QStringLiteral(LUMORA_TEST_DATA "/") + name);
}

// A click on the named widget once it is shown.
inline void ClickWhenReady(XvfbSession& x, const QString& name) {
  const auto widget = x.WaitForWidget(name);
  ASSERT_TRUE(widget.has_value()) << name.toStdString();
  ASSERT_TRUE(x.ClickWidget(*widget));
}

// Chooses a file in the file dialog that is up: its name typed into the
// dialog's name field in place of what stands there, then Return.
inline void ChooseFile(XvfbSession& x, const QString& path) {
  const QString dialog = x.WaitForDialog();
  ASSERT_FALSE(dialog.isEmpty());
  ASSERT_TRUE(x.WaitForWidget("fileNameEdit").has_value());
  ASSERT_TRUE(x.Key(dialog, "ctrl+a"));
  ASSERT_TRUE(x.Type(dialog, path));
  ASSERT_TRUE(x.WaitForWidgets([&](const WidgetSnapshot& s) {
                 const SeenWidget* edit = s.Find("fileNameEdit");
                 return edit && edit->text == path;
               }).Find("fileNameEdit"));
  ASSERT_TRUE(x.Key(dialog, "Return"));
  ASSERT_TRUE(x.WaitForWindowGone(dialog));
}

// Opens a menu of the menu bar and clicks one of its items.
inline void ClickMenu(XvfbSession& x, const QString& menu, const QString& item) {
  const auto title = x.WaitForMenuItem(menu);
  ASSERT_TRUE(title.has_value()) << menu.toStdString();
  ASSERT_TRUE(x.ClickWidget(*title));
  const auto entry = x.WaitForMenuItem(item);
  ASSERT_TRUE(entry.has_value()) << item.toStdString();
  ASSERT_TRUE(x.ClickWidget(*entry));
}
