// Runs the form tests inside one offscreen QApplication.
#include <gtest/gtest.h>

#include <QApplication>

// Qt and fontconfig keep caches for the life of the process; leak reports
// there say nothing about our code, so the form tests run without them.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
