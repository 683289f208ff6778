#include "support/XvfbSession.h"

#include "support/FileTree.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QThread>
#include <sys/prctl.h>
#include <unistd.h>

#include <csignal>

namespace {
// How often a wait looks again.
constexpr int PollMs = 50;

template <class Ready>
bool PollUntil(Ready ready, int timeoutMs) {
  QDeadlineTimer deadline(timeoutMs);
  for (;;) {
    if (ready())
      return true;
    if (deadline.hasExpired())
      return false;
    QThread::msleep(PollMs);
  }
}

void EndProcess(std::unique_ptr<QProcess>& process) {
  if (!process)
    return;
  if (process->state() != QProcess::NotRunning) {
    process->terminate();
    if (!process->waitForFinished(10000)) {
      process->kill();
      process->waitForFinished(10000);
    }
  }
  process.reset();
}

QString Unescaped(const QString& text) {
  QString out;
  out.reserve(text.size());
  for (int i = 0; i < text.size(); ++i) {
    if (text[i] != '\\' || i + 1 == text.size()) {
      out += text[i];
      continue;
    }
    const QChar c = text[++i];
    out += c == 'n' ? QChar('\n') : c == 't' ? QChar('\t') : c == 'r' ? QChar('\r') : c;
  }
  return out;
}

// Marks the lines the program writes for each message box it shows.
const QByteArray MessageMark = "lumora.dialogs: ";
}  // namespace

XvfbSession::XvfbSession() {
  // Below the build folder, so that the program can be linked in, not copied.
  const QString base = QStringLiteral(LUMORA_BINARY_DIR) + "/xtest-tmp";
  QDir().mkpath(base);
  dir = std::make_unique<QTemporaryDir>(base + "/session-XXXXXX");
  if (!dir->isValid())
    return;
  for (const char* sub : {"Lang", "Config", "Help", "Icons"})
    CopyTree(QStringLiteral(LUMORA_RESOURCES) + "/" + sub, ProgramDir() + "/" + sub);
  QDir().mkpath(ProgramDir() + "/Projects");
  // A user who has started the program before: the configuration folder
  // holds what the program's Config gave it (the template is read where it
  // ships), and the projects folder is there.
  CopyTree(ProgramDir() + "/Config", ConfigDir());
  QFile::remove(ConfigDir() + "/template.lmj");
  QDir().mkpath(HomeDir() + "/Documents/Lumora");
  QDir().mkpath(HomeDir() + "/run");
  QFile::setPermissions(HomeDir() + "/run", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  const QString exe = ProgramDir() + "/lumora";
  if (::link(LUMORA_PROGRAM, exe.toLocal8Bit().constData()) != 0)
    QFile::copy(QStringLiteral(LUMORA_PROGRAM), exe);
}

XvfbSession::~XvfbSession() {
  StopProgram();
  StopServer();
}

QString XvfbSession::ProgramDir() const {
  return dir->path() + "/program";
}
QString XvfbSession::ConfigDir() const {
  return HomeDir() + "/.config/Lumora";
}
QString XvfbSession::HomeDir() const {
  return dir->path() + "/home";
}

QString XvfbSession::Resolved(const QString& relativePath) const {
  const QString config = QStringLiteral("Config/");
  if (relativePath.startsWith(config) && relativePath != QLatin1String("Config/template.lmj"))
    return ConfigDir() + "/" + relativePath.mid(config.size());
  return ProgramDir() + "/" + relativePath;
}

bool XvfbSession::WriteFile(const QString& relativePath, const QByteArray& contents) const {
  const QString path = Resolved(relativePath);
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile f(path);
  return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(contents) == contents.size();
}

QByteArray XvfbSession::ReadFile(const QString& relativePath) const {
  QFile f(Resolved(relativePath));
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

namespace {
// A test that dies without its destructors (a crash, an abort) takes the
// server and the program with it instead of leaving them running.
void EndsWithThisProcess(QProcess& process) {
  process.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
}
}  // namespace

bool XvfbSession::StartServer() {
  if (server && server->state() == QProcess::Running)
    return true;
  // Xvfb picks a free display itself and writes its number to fd 3.
  const QString numberFile = dir->path() + "/display";
  QFile::remove(numberFile);
  server = std::make_unique<QProcess>();
  EndsWithThisProcess(*server);
  server->setProcessChannelMode(QProcess::MergedChannels);
  server->setStandardOutputFile(dir->path() + "/xvfb.log");
  server->start(
      QStringLiteral("/bin/sh"),
      {QStringLiteral("-c"),
       QStringLiteral("exec Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>\"$0\""),
       numberFile});
  if (!server->waitForStarted(20000))
    return false;
  QByteArray number;
  const bool up = PollUntil(
      [&] {
        QFile f(numberFile);
        if (f.open(QIODevice::ReadOnly))
          number = f.readAll();
        return number.endsWith('\n') || server->state() != QProcess::Running;
      },
      DefaultTimeoutMs);
  if (!up || !number.endsWith('\n'))
    return false;
  display = ":" + QString::fromLatin1(number.trimmed());
  return true;
}

void XvfbSession::StopServer() {
  EndProcess(server);
  display.clear();
}

bool XvfbSession::StartProgram(const QStringList& arguments, const QString& locale,
                               const QStringList& environment) {
  if (!dir->isValid() || !StartServer())
    return false;
  StopProgram();
  QProcessEnvironment env;
  const QProcessEnvironment parent = QProcessEnvironment::systemEnvironment();
  for (const char* keep : {"PATH", "ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"})
    if (parent.contains(keep))
      env.insert(keep, parent.value(keep));
  env.insert("DISPLAY", display);
  env.insert("QT_QPA_PLATFORM", "xcb");
  env.insert("HOME", HomeDir());
  env.insert("XDG_CONFIG_HOME", HomeDir() + "/.config");
  env.insert("XDG_DOCUMENTS_DIR", HomeDir() + "/Documents");
  env.insert("XDG_RUNTIME_DIR", HomeDir() + "/run");
  env.insert("LANG", locale);
  env.insert("LC_ALL", locale);
  // No accessibility bus and no desktop session to wait for.
  env.insert("NO_AT_BRIDGE", "1");
  env.insert("QT_ACCESSIBILITY", "0");
  env.insert("QT_LOGGING_RULES", "lumora.dialogs.info=true");
  env.insert("QT_PLUGIN_PATH", QStringLiteral(LUMORA_XTEST_PLUGINS));
  env.insert("QT_QPA_GENERIC_PLUGINS", "lumorawidgetmap:" + dir->path() + "/widgets.map");
  // Qt and fontconfig keep caches for the life of the process.
  if (!env.contains("ASAN_OPTIONS"))
    env.insert("ASAN_OPTIONS", "detect_leaks=0");
  for (const QString& entry : environment) {
    const int eq = entry.indexOf('=');
    if (eq > 0)
      env.insert(entry.left(eq), entry.mid(eq + 1));
  }
  output.clear();
  QFile::remove(dir->path() + "/program.log");
  QFile::remove(dir->path() + "/widgets.map");
  program = std::make_unique<QProcess>();
  EndsWithThisProcess(*program);
  program->setProcessEnvironment(env);
  program->setWorkingDirectory(HomeDir());
  program->setProcessChannelMode(QProcess::MergedChannels);
  program->setStandardOutputFile(dir->path() + "/program.log");
  program->start(ProgramDir() + "/lumora", arguments);
  return program->waitForStarted(20000);
}

bool XvfbSession::ProgramRunning() const {
  if (!program)
    return false;
  program->waitForFinished(0);  // takes note of an end that already happened
  return program->state() == QProcess::Running;
}

std::optional<int> XvfbSession::WaitForProgramEnd(int timeoutMs) {
  if (!program)
    return std::nullopt;
  if (program->state() != QProcess::NotRunning && !program->waitForFinished(timeoutMs))
    return std::nullopt;
  return program->exitStatus() == QProcess::NormalExit ? program->exitCode() : -1;
}

void XvfbSession::StopProgram() {
  EndProcess(program);
}

QByteArray XvfbSession::ProgramOutput() {
  QFile f(dir->path() + "/program.log");
  if (f.open(QIODevice::ReadOnly))
    output = f.readAll();
  return output;
}

std::optional<QByteArray> XvfbSession::RunTool(const QString& name, const QStringList& arguments,
                                               int timeoutMs) const {
  QProcess tool;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("DISPLAY", display);
  tool.setProcessEnvironment(env);
  tool.start(name, arguments);
  if (!tool.waitForFinished(timeoutMs)) {
    tool.kill();
    tool.waitForFinished(5000);
    return std::nullopt;
  }
  if (tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0)
    return std::nullopt;
  return tool.readAllStandardOutput();
}

QStringList XvfbSession::VisibleWindows() const {
  if (!ProgramRunning())
    return {};
  // xdotool ends with 1 when nothing matches.
  const auto found =
      RunTool("xdotool", {"search", "--onlyvisible", "--pid", QString::number(program->processId())});
  if (!found)
    return {};
  return QString::fromLatin1(*found).split('\n', Qt::SkipEmptyParts);
}

QString XvfbSession::WindowTitle(const QString& window) const {
  const auto name = RunTool("xdotool", {"getwindowname", window});
  return name ? QString::fromUtf8(*name).trimmed() : QString();
}

bool XvfbSession::IsDialog(const QString& window) const {
  const auto type = RunTool("xprop", {"-id", window, "_NET_WM_WINDOW_TYPE", "WM_TRANSIENT_FOR"});
  return type && (type->contains("_NET_WM_WINDOW_TYPE_DIALOG") || type->contains("window id #"));
}

QRect XvfbSession::WindowGeometry(const QString& window) const {
  const auto shell = RunTool("xdotool", {"getwindowgeometry", "--shell", window});
  if (!shell)
    return {};
  int values[4] = {0, 0, 0, 0};
  const char* keys[4] = {"X=", "Y=", "WIDTH=", "HEIGHT="};
  for (const QByteArray& line : shell->split('\n'))
    for (int i = 0; i < 4; ++i)
      if (line.startsWith(keys[i]))
        values[i] = line.mid(int(qstrlen(keys[i]))).toInt();
  return QRect(values[0], values[1], values[2], values[3]);
}

QString XvfbSession::WaitForWindow(const QString& titlePattern, int timeoutMs) const {
  const QRegularExpression title(titlePattern);
  QString found;
  PollUntil(
      [&] {
        for (const QString& w : VisibleWindows())
          if (title.match(WindowTitle(w)).hasMatch()) {
            found = w;
            return true;
          }
        return !ProgramRunning();
      },
      timeoutMs);
  return found;
}

QString XvfbSession::WaitForDialog(const QString& titlePattern, int timeoutMs) const {
  const QRegularExpression title(titlePattern);
  QString found;
  PollUntil(
      [&] {
        for (const QString& w : VisibleWindows())
          if (IsDialog(w) && title.match(WindowTitle(w)).hasMatch()) {
            found = w;
            return true;
          }
        return !ProgramRunning();
      },
      timeoutMs);
  return found;
}

bool XvfbSession::WaitForWindowGone(const QString& window, int timeoutMs) const {
  return PollUntil([&] { return !VisibleWindows().contains(window); }, timeoutMs);
}

bool XvfbSession::WaitForNoDialog(int timeoutMs) const {
  return PollUntil(
      [&] {
        for (const QString& w : VisibleWindows())
          if (IsDialog(w))
            return false;
        return true;
      },
      timeoutMs);
}

bool XvfbSession::Key(const QString& window, const QString& keys) const {
  return RunTool("xdotool", {"windowfocus", "--sync", window, "key", "--clearmodifiers", keys}).has_value();
}

bool XvfbSession::Type(const QString& window, const QString& text) const {
  return RunTool("xdotool", {"windowfocus", "--sync", window, "type", "--delay", "20", text}).has_value();
}

bool XvfbSession::Click(const QString& window, int x, int y, int button) const {
  return RunTool("xdotool", {"mousemove", "--window", window, QString::number(x), QString::number(y), "click",
                             QString::number(button)})
      .has_value();
}

bool XvfbSession::ClickMessageBoxButton(const QString& box) const {
  const QRect g = WindowGeometry(box);
  if (g.isEmpty())
    return false;
  // The button box sits in the lower right corner, inside the layout's
  // margin; a button is at least 75 pixels wide and 20 high.
  return Click(box, g.width() - 11 - 30, g.height() - 11 - 10);
}

bool XvfbSession::Screenshot(const QString& pngPath, const QString& window) const {
  return RunTool("import", {"-window", window.isEmpty() ? QStringLiteral("root") : window, pngPath}, 60000)
      .has_value();
}

QStringList XvfbSession::ShownMessages() {
  QStringList texts;
  for (const QByteArray& line : ProgramOutput().split('\n')) {
    const int at = line.indexOf(MessageMark);
    if (at < 0)
      continue;
    // One line per box; the program writes its line breaks as "\n".
    QString text = QString::fromUtf8(line.mid(at + MessageMark.size()));
    texts << text.replace(QLatin1String("\\n"), QLatin1String("\n"));
  }
  return texts;
}

std::optional<QString> XvfbSession::WaitForMessage(const QString& part, int from, int timeoutMs) {
  std::optional<QString> found;
  PollUntil(
      [&] {
        const QStringList texts = ShownMessages();
        for (int i = from; i < texts.size(); ++i)
          if (texts[i].contains(part)) {
            found = texts[i];
            return true;
          }
        return !ProgramRunning();
      },
      timeoutMs);
  return found;
}

const SeenWidget* WidgetSnapshot::Find(const QString& name) const {
  for (const SeenWidget& w : widgets)
    if (w.name == name)
      return &w;
  return nullptr;
}

const SeenWidget* WidgetSnapshot::FindMenuItem(const QString& name) const {
  for (const SeenWidget& a : menuItems)
    if (a.name == name)
      return &a;
  return nullptr;
}

const SeenWidget* WidgetSnapshot::FindText(const QString& className, const QString& text) const {
  for (const SeenWidget& w : widgets)
    if (w.className == className && QString(w.text).remove('&') == text)
      return &w;
  return nullptr;
}

QString WidgetSnapshot::Cell(const QString& viewName, int row, int column) const {
  const SeenWidget* view = Find(viewName);
  if (!view)
    return {};
  const auto it = cells.find({view->id, row, column});
  return it == cells.end() ? QString() : it->second;
}

QRect WidgetSnapshot::CellRect(const QString& viewName, int row, int column) const {
  const SeenWidget* view = Find(viewName);
  if (!view)
    return {};
  const auto it = cellRects.find({view->id, row, column});
  return it == cellRects.end() ? QRect() : it->second;
}

WidgetSnapshot XvfbSession::Widgets() const {
  WidgetSnapshot s;
  QFile f(dir->path() + "/widgets.map");
  if (!f.open(QIODevice::ReadOnly))
    return s;
  for (const QByteArray& raw : f.readAll().split('\n')) {
    const QStringList p = QString::fromUtf8(raw).split('\t');
    if (p[0] == "W" && p.size() >= 11) {
      SeenWidget w;
      w.id = p[1];
      w.parent = p[2];
      w.name = p[3];
      w.className = p[4];
      w.rect = QRect(p[5].toInt(), p[6].toInt(), p[7].toInt(), p[8].toInt());
      w.enabled = p[9] == "1";
      w.text = Unescaped(p[10]);
      s.widgets.push_back(w);
    } else if (p[0] == "M" && p.size() >= 9) {
      SeenWidget a;
      a.parent = p[1];
      a.name = p[2];
      a.className = "QAction";
      a.rect = QRect(p[3].toInt(), p[4].toInt(), p[5].toInt(), p[6].toInt());
      a.enabled = p[7] == "1";
      a.text = Unescaped(p[8]);
      s.menuItems.push_back(a);
    } else if (p[0] == "R" && p.size() >= 8) {
      s.cellRects[{p[1], p[2].toInt(), p[3].toInt()}] =
          QRect(p[4].toInt(), p[5].toInt(), p[6].toInt(), p[7].toInt());
    } else if (p[0] == "C" && p.size() >= 5) {
      s.cells[{p[1], p[2].toInt(), p[3].toInt()}] = Unescaped(p[4]);
    } else if (p[0] == "A" && p.size() >= 2) {
      s.activeModal = p[1];
      s.valid = true;
    }
  }
  return s;
}

bool XvfbSession::PollWidgets(const std::function<bool(const WidgetSnapshot&)>& ready, int timeoutMs) const {
  return PollUntil([&] { return ready(Widgets()) || !ProgramRunning(); }, timeoutMs);
}

std::optional<SeenWidget> XvfbSession::WaitForWidget(const QString& name, int timeoutMs) const {
  std::optional<SeenWidget> found;
  PollWidgets(
      [&](const WidgetSnapshot& s) {
        const SeenWidget* w = s.Find(name);
        if (w && w->enabled)
          found = *w;
        return found.has_value();
      },
      timeoutMs);
  return found;
}

std::optional<SeenWidget> XvfbSession::WaitForMenuItem(const QString& name, int timeoutMs) const {
  std::optional<SeenWidget> found;
  PollWidgets(
      [&](const WidgetSnapshot& s) {
        const SeenWidget* a = s.FindMenuItem(name);
        if (a && a->enabled)
          found = *a;
        return found.has_value();
      },
      timeoutMs);
  return found;
}

bool XvfbSession::ClickWidget(const SeenWidget& widget, int button, int clicks) const {
  return ClickAt(widget.rect, button, clicks);
}

bool XvfbSession::ClickAt(const QRect& onScreen, int button, int clicks) const {
  const QPoint c = onScreen.center();
  return RunTool("xdotool", {"mousemove", QString::number(c.x()), QString::number(c.y()), "click", "--repeat",
                             QString::number(clicks), QString::number(button)})
      .has_value();
}
