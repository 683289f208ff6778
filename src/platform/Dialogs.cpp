#include "platform/Dialogs.h"

#include "platform/InputBlocker.h"
#include "platform/Printer.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFontDialog>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <algorithm>
#include <cstdio>

namespace Dialogs {

// "Name|*.a;*.B|..." becomes "Name (*.a *.A *.B *.b);;...". File names on
// this system are case sensitive, and so are the patterns of some desktops'
// file dialogs: each pattern also stands in lower and in upper case, so a
// job saved as PLAN.LMJ elsewhere is listed beside plan.lmj.
QString ToQtFilter(const QString& filter) {
  if (!filter.contains('|'))
    return filter;
  const QStringList parts = filter.split('|');
  QStringList out;
  for (int i = 0; i + 1 < parts.size(); i += 2) {
    QString name = parts[i].trimmed();
    QStringList patterns;
    for (const QString& p : parts[i + 1].split(';', Qt::SkipEmptyParts)) {
      const QString pattern = p.trimmed();
      if (pattern.isEmpty())
        continue;
      for (const QString& form : {pattern, pattern.toLower(), pattern.toUpper()})
        if (!patterns.contains(form))
          patterns << form;
    }
    // Qt reads the patterns from the last bracket of the name: drop a
    // bracket the caller wrote so the full list is the one that counts.
    if (name.endsWith(')') && name.contains('('))
      name = name.left(name.lastIndexOf('(')).trimmed();
    out << name + " (" + patterns.join(' ') + ")";
  }
  return out.join(";;");
}

QPoint HeldInside(const QPoint& at, const QSize& size, const QRect& area) {
  return {std::max(area.left(), std::min(at.x(), area.right() + 1 - size.width())),
          std::max(area.top(), std::min(at.y(), area.bottom() + 1 - size.height()))};
}

namespace {
// Off unless asked for (QT_LOGGING_RULES): the text of every message box
// shown for real, one line each, for the tests that drive the real program.
Q_LOGGING_CATEGORY(ShownBoxes, "lumora.dialogs", QtWarningMsg)

Responder currentResponder;
std::vector<Request> history;

// Without a screen (offscreen runs) a real dialog would wait forever.
bool Headless() {
  return QGuiApplication::platformName() == QLatin1String("offscreen") ||
         QGuiApplication::platformName() == QLatin1String("minimal");
}

Response Ask(const Request& request) {
  // A box that cannot be answered would hold the program for good.
  InputBlocker::EndAll();
  history.push_back(request);
  if (currentResponder)
    return currentResponder(request);
  Response r;
  if (Headless()) {
    std::fprintf(stderr, "lumora: dialog: %s\n", qPrintable(request.text));
    r.result = (request.buttons & mbYes) ? mrYes : mrOk;
    if (request.kind == Kind::OpenFile || request.kind == Kind::SaveFile || request.kind == Kind::Font ||
        request.kind == Kind::PrinterSetup || request.kind == Kind::Print)
      r.result = mrCancel;
    r.result = request.kind == Kind::Modal ? mrCancel : r.result;
    r.result = r.result == 0 ? mrOk : r.result;
    return r;
  }
  r.result = mrNone;  // the caller shows the real dialog
  return r;
}

// Keeps a box asked for at a point within the work area of the screen
// there, once it has its size: a box running off the screen's edge would
// hide its buttons.
class HeldOnScreen : public QObject {
 public:
  explicit HeldOnScreen(const QPoint& at) : at(at) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* box = qobject_cast<QWidget*>(watched);
    // The box takes its final size as it is shown: both are watched.
    if (box && (event->type() == QEvent::Show || event->type() == QEvent::Resize) && box->isVisible()) {
      QScreen* screen = QGuiApplication::screenAt(at);
      if (!screen)
        screen = QGuiApplication::primaryScreen();
      if (screen)
        box->move(HeldInside(at, box->frameGeometry().size(), screen->availableGeometry()));
    }
    return false;
  }

 private:
  QPoint at;
};

int RealMessage(const Request& request) {
  qCInfo(ShownBoxes).noquote() << QString(request.text).replace('\n', QLatin1String("\\n"));
  QMessageBox box(QApplication::activeWindow());
  switch (request.kind) {
  case Kind::Error: box.setIcon(QMessageBox::Critical); break;
  case Kind::Warning: box.setIcon(QMessageBox::Warning); break;
  case Kind::Confirmation: box.setIcon(QMessageBox::Question); break;
  case Kind::Information: box.setIcon(QMessageBox::Information); break;
  default: box.setIcon(QMessageBox::NoIcon); break;
  }
  box.setWindowTitle(request.caption.isEmpty() ? QApplication::applicationDisplayName() : request.caption);
  box.setText(request.text);
  QAbstractButton* yes = nullptr;
  QAbstractButton* no = nullptr;
  QAbstractButton* ok = nullptr;
  QAbstractButton* cancel = nullptr;
  QAbstractButton* ignore = nullptr;
  if (request.buttons & mbYes) yes = box.addButton(QMessageBox::Yes);
  if (request.buttons & mbNo) no = box.addButton(QMessageBox::No);
  if (request.buttons & mbOK) ok = box.addButton(QMessageBox::Ok);
  if (request.buttons & mbCancel) cancel = box.addButton(QMessageBox::Cancel);
  if (request.buttons & mbIgnore) ignore = box.addButton(QMessageBox::Ignore);
  if (!yes && !no && !ok && !cancel && !ignore)
    ok = box.addButton(QMessageBox::Ok);
  HeldOnScreen held(request.pos);
  if (request.hasPos) {
    box.move(request.pos);
    box.installEventFilter(&held);
  }
  // A box with no window of the program behind it (a notice while the
  // program starts) is no transient the window system would hand the
  // keyboard to: it asks for it once shown, so that Return answers it.
  if (!box.parentWidget())
    QTimer::singleShot(0, &box, [&box] {
      box.raise();
      box.activateWindow();
    });
  box.exec();
  QAbstractButton* clicked = box.clickedButton();
  if (clicked == yes && yes) return mrYes;
  if (clicked == no && no) return mrNo;
  if (clicked == ok && ok) return mrOk;
  if (clicked == cancel && cancel) return mrCancel;
  if (clicked == ignore && ignore) return mrIgnore;
  return cancel ? mrCancel : (no ? mrNo : (ignore ? mrIgnore : mrOk));
}

int Message(Request request) {
  Response r = Ask(request);
  if (r.result != mrNone)
    return r.result;
  return RealMessage(request);
}
}  // namespace

void SetResponder(Responder responder) { currentResponder = std::move(responder); }
bool HasResponder() { return static_cast<bool>(currentResponder); }
const std::vector<Request>& History() { return history; }
void ClearHistory() { history.clear(); }

QStringList ShownTexts() {
  QStringList out;
  for (const Request& r : history)
    out << r.text;
  return out;
}

void ShowMessage(const QString& text) {
  Request r;
  r.kind = Kind::Plain;
  r.text = text;
  Message(r);
}

void ShowMessagePos(const QString& text, int x, int y) {
  Request r;
  r.kind = Kind::Plain;
  r.text = text;
  r.pos = QPoint(x, y);
  r.hasPos = true;
  Message(r);
}

int MessageDlg(const QString& text, Kind kind, int buttons) {
  Request r;
  r.kind = kind;
  r.text = text;
  r.buttons = buttons;
  return Message(r);
}

int MessageDlgTitled(const QString& caption, const QString& text, Kind kind, int buttons) {
  Request r;
  r.kind = kind;
  r.caption = caption;
  r.text = text;
  r.buttons = buttons;
  return Message(r);
}

int MessageDlgPos(const QString& text, Kind kind, int buttons, int x, int y) {
  Request r;
  r.kind = kind;
  r.text = text;
  r.buttons = buttons;
  r.pos = QPoint(x, y);
  r.hasPos = true;
  return Message(r);
}

void ShowError(const QString& text, const QString& caption) {
  Request r;
  r.kind = Kind::Error;
  r.text = text;
  r.caption = caption;
  Message(r);
}

bool OpenFile(const FileDialogOptions& options, QString& fileName) {
  Request req;
  req.kind = Kind::OpenFile;
  req.text = options.title;
  req.filter = options.filter;
  req.initialDir = options.initialDir;
  req.defaultExt = options.defaultExt;
  req.fileName = options.fileName;
  Response r = Ask(req);
  if (r.result != mrNone) {
    if (r.result != mrOk || r.fileName.isEmpty())
      return false;
    fileName = r.fileName;
    return true;
  }
  const QString chosen = QFileDialog::getOpenFileName(QApplication::activeWindow(), options.title,
                                                      options.initialDir, ToQtFilter(options.filter));
  if (chosen.isEmpty())
    return false;
  fileName = chosen;
  return true;
}

bool SaveFile(const FileDialogOptions& options, QString& fileName) {
  Request req;
  req.kind = Kind::SaveFile;
  req.text = options.title;
  req.filter = options.filter;
  req.initialDir = options.initialDir;
  req.defaultExt = options.defaultExt;
  req.fileName = options.fileName;
  req.askBeforeReplace = options.askBeforeReplace;
  Response r = Ask(req);
  if (r.result != mrNone) {
    if (r.result != mrOk || r.fileName.isEmpty())
      return false;
    fileName = r.fileName;
    return true;
  }
  QFileDialog dlg(QApplication::activeWindow(), options.title, options.initialDir, ToQtFilter(options.filter));
  dlg.setAcceptMode(QFileDialog::AcceptSave);
  dlg.setOption(QFileDialog::DontConfirmOverwrite, !options.askBeforeReplace);
  if (!options.defaultExt.isEmpty())
    dlg.setDefaultSuffix(options.defaultExt);
  if (!options.fileName.isEmpty())
    dlg.selectFile(options.fileName);
  if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
    return false;
  fileName = dlg.selectedFiles().first();
  return true;
}

bool ChooseFont(QFont& font) {
  Request req;
  req.kind = Kind::Font;
  req.text = font.family();
  Response r = Ask(req);
  if (r.result != mrNone) {
    if (r.result != mrOk)
      return false;
    font = r.font;
    return true;
  }
  bool ok = false;
  QFont chosen = QFontDialog::getFont(&ok, font, QApplication::activeWindow());
  if (ok)
    font = chosen;
  return ok;
}

bool PrinterSetup(const QString& title, const QString& acceptText) {
  Request req;
  req.kind = Kind::PrinterSetup;
  req.text = QStringLiteral("PrinterSetupDialog");
  Response r = Ask(req);
  // The choice is made on the program's printer, so later printouts use it:
  // a printer of the system or a PDF file, with the printer's properties.
  QPrintDialog dlg(Printer()->Device(), QApplication::activeWindow());
  dlg.setObjectName(QStringLiteral("PrinterSetupDialog"));
  dlg.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintShowPageSize);
  // Qt's dialog is a print dialog; here accepting it prints nothing, so it
  // must not say "Print".
  dlg.setWindowTitle(title.isEmpty() ? QStringLiteral("Printer setup") : title);
  if (auto* buttons = dlg.findChild<QDialogButtonBox*>())
    if (QPushButton* accept = buttons->button(QDialogButtonBox::Ok))
      accept->setText(acceptText.isEmpty() ? QStringLiteral("OK") : acceptText);
  if (r.interact)
    return r.interact(&dlg) == mrOk;
  if (r.result != mrNone)
    return r.result == mrOk;
  return dlg.exec() == QDialog::Accepted;
}

int RunPrintDialog(QDialog* dialog, QString& pdfFile) {
  pdfFile.clear();
  Request req;
  req.kind = Kind::Print;
  req.text = dialog ? dialog->objectName() : QString();
  Response r = Ask(req);
  if (r.interact && dialog) {
    const int result = r.interact(dialog);
    if (result == mrOk)
      pdfFile = r.fileName;
    return result == mrOk ? mrOk : mrCancel;
  }
  if (r.result != mrNone || !dialog) {
    if (r.result == mrOk)
      pdfFile = r.fileName;
    return r.result == mrOk ? mrOk : mrCancel;
  }
  return dialog->exec() == QDialog::Accepted ? mrOk : mrCancel;
}

int ShowModal(QDialog* dialog) {
  Request req;
  req.kind = Kind::Modal;
  req.text = dialog ? dialog->objectName() : QString();
  Response r = Ask(req);
  if (r.interact && dialog)
    return r.interact(dialog);
  if (r.result != mrNone || !dialog)
    return r.result;
  const int result = dialog->exec();
  return result == QDialog::Accepted ? mrOk : mrCancel;
}

}  // namespace Dialogs
