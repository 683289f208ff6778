#pragma once
// The main form with a registry store of its own in the program folder, so
// that no older settings are imported unless a test puts them there; the
// visual style a test changes is put back.
#include "platform/Registry.h"
#include "platform/StyleManager.h"
#include "support/UiFixture.h"

class SettingsFixture : public UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    TRegistry::SetDefaultStoreFile(ProgramDir() + "/registry.ini");
  }
  void TearDown() override {
    UiFixture::TearDown();
    TRegistry::SetDefaultStoreFile(QString());
    StyleManager::SetStyle("Windows");
  }
};
