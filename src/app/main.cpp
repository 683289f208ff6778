#include "app/EntryPoint.h"

#include "platform/Application.h"

int main(int argc, char** argv) {
  TQtApplication app(argc, argv);
  QApplication::setApplicationName("Lumora");
  return LumoraMain();
}
