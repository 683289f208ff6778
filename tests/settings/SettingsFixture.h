#pragma once
// The main form with a registry store of its own in the program folder, so
// that no older settings are imported unless a test puts them there; the
// visual style a test changes is put back.
#include "app/lmoxMain.h"
#include "platform/Registry.h"
#include "platform/StyleManager.h"
#include "settings/dlgSettings.h"
#include "support/UiFixture.h"

#include <QAction>
#include <QPushButton>
#include <functional>

class SettingsFixture : public UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    TRegistry::SetDefaultStoreFile(ProgramDir() + "/registry.ini");
  }
  // Options > Settings as a user works it: the dialog shown, `change` made
  // in it, then O.K.
  void ChangeInSettingsDialog(const std::function<void(TFSettings&)>& change) {
    answer = [&change](const Dialogs::Request& r) {
      Dialogs::Response response;
      if (r.kind == Dialogs::Kind::Modal) {
        response.interact = [&change](QDialog* dialog) {
          auto* settings = static_cast<TFSettings*>(dialog);
          settings->show();
          change(*settings);
          settings->Button1->click();
          return settings->result() == QDialog::Accepted ? Dialogs::mrOk : Dialogs::mrCancel;
        };
      }
      return response;
    };
    MainForm->Settings1->trigger();
    answer = nullptr;
  }
  void TearDown() override {
    UiFixture::TearDown();
    TRegistry::SetDefaultStoreFile(QString());
    StyleManager::SetStyle("Windows");
  }
};
