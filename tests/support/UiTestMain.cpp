// Runs the form tests inside one offscreen QApplication.
#include <gtest/gtest.h>

#include "platform/Application.h"

// Qt and fontconfig keep caches for the life of the process; leak reports
// there say nothing about our code, so the form tests run without them.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  // The program's own application object: what a handler throws ends in
  // the exception display, as in the program.
  TQtApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
