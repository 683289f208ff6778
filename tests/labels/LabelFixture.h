#pragma once
// The program started with the shipped label file (or a test's own), and
// scripted answers for the label dialogs.
#include "app/lmoxMain.h"
#include "platform/Printer.h"
#include "support/UiFixture.h"

#include <QDialog>
#include <QFile>
#include <QPageSize>
#include <functional>
#include <map>
#include <optional>

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& text, std::ostream* os) {
  *os << '"' << text.toStdString() << '"';
}
QT_END_NAMESPACE

class LabelFixture : public UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    StartProgram();
    answer = [this](const Dialogs::Request& r) { return Answer(r); };
  }

  static QByteArray Fixture(const char* name) {
    QFile f(QStringLiteral(LUMORA_TEST_DATA "/") + name);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name;
    return f.readAll();
  }
  void UseLabelFile(const QByteArray& contents) { WriteFile("Config/lmoxlabels.xml", contents); }
  QByteArray LabelFile() const { return ReadFile("Config/lmoxlabels.xml"); }

  // What a modal form does when it is shown, by its object name; a form
  // without a script is cancelled.
  std::map<QString, std::function<int(QDialog*)>> forms;
  // Answers of message dialogs, in turn; OK/Yes when none is left.
  std::vector<int> replies;
  // The PDF file a confirmed print dialog sends the labels to; empty: the
  // print dialog is cancelled.
  QString pdf;
  // The paper the print dialog leaves the printer on when it is confirmed;
  // none: the paper the program set.
  std::optional<QPageSize> paperChosen;

  Dialogs::Response Answer(const Dialogs::Request& r) {
    Dialogs::Response response;
    switch (r.kind) {
      case Dialogs::Kind::Modal: {
        auto script = forms.find(r.text);
        response.result = Dialogs::mrCancel;
        if (script != forms.end())
          response.interact = script->second;
        break;
      }
      case Dialogs::Kind::Print:
        response.result = pdf.isEmpty() ? Dialogs::mrCancel : Dialogs::mrOk;
        response.fileName = pdf;
        if (paperChosen && !pdf.isEmpty())
          response.interact = [this](QDialog*) {
            Printer()->SetPaper(*paperChosen);
            return int(Dialogs::mrOk);
          };
        break;
      default:
        if (!replies.empty()) {
          response.result = replies.front();
          replies.erase(replies.begin());
        } else {
          response.result = (r.buttons & Dialogs::mbYes) ? Dialogs::mrYes : Dialogs::mrOk;
        }
    }
    return response;
  }

  // Shows a form as the user sees it, so that it loads; `run` acts on it.
  static int Run(QDialog* dialog, const std::function<void()>& run) {
    dialog->setResult(0);
    dialog->show();
    run();
    const int result = dialog->result() == QDialog::Accepted ? Dialogs::mrOk : Dialogs::mrCancel;
    dialog->hide();
    return result;
  }
};
