#pragma once
// The real program in a real X server, driven by real keys and clicks.
//
// A session owns a throwaway program folder (the program beside a copy of
// the shipped Lang, Config, Help and Icons folders, and a Projects folder for
// the tests' own projects), a home of its own (its configuration folder set
// up as by an earlier start, its documents folder), an Xvfb on a free
// display, and the program started there on the xcb platform. Keys and clicks go through
// xdotool (XTEST), screenshots through ImageMagick's `import`. Everything is
// stopped and removed when the session ends.
//
//   XvfbSession x;
//   x.WriteFile("Config/bands.lmb", bytes);          // before the start
//   ASSERT_TRUE(x.StartProgram({x.ProgramDir() + "/Projects/job.lmj"}));
//   const QString main = x.WaitForWindow("^Lumora");  // window id, "" on timeout
//   x.Key(main, "ctrl+s");
//   const QString box = x.WaitForDialog();
//   EXPECT_TRUE(x.WaitForMessage("could not").has_value());
//   x.Key(box, "Return");
//   EXPECT_TRUE(x.WaitForWindowGone(box));
//   EXPECT_TRUE(x.ProgramRunning());
//
// The program reports every message box it shows (its text) on its error
// output; ShownMessages() and WaitForMessage() read them from there.
// A small plugin loaded into the program (tests/support/widgetmap) writes
// where its visible widgets are and what they show: Widgets() reads it, so
// a test clicks a button by object name (ClickWidget), a menu item
// (WaitForMenuItem, e.g. "File1" then "Exit1") or a grid cell
// (ClickAt(x.Widgets().CellRect("PartList", 0, 1), 1, 2) double-clicks the
// first part's length) and reads labels, fields and grid cells back.
// Every wait polls with a generous time-out, for a loaded machine.
//
// Tests go into tests/realwindow/xtest_*.cpp (one executable,
// xtest_realwindow, run by ctest; LUMORA_TEST_DATA is
// tests/realwindow/data). They need Xvfb, xdotool, xprop and ImageMagick
// (scripts/install-deps.sh).
#include <QByteArray>
#include <QProcess>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <map>
#include <tuple>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

// One visible widget of the program, as the widget map saw it.
struct SeenWidget {
  QString id;      // stands for the widget while it lives
  QString parent;  // "0" for a top-level window
  QString name;    // object name
  QString className;
  QRect rect;  // on the screen
  bool enabled = false;
  QString text;  // a button's, label's or field's text; a window's title;
                 // a tab bar's visible tabs "Main|*Current|Other"
};

// The program's visible widgets at one moment.
struct WidgetSnapshot {
  std::vector<SeenWidget> widgets;
  // Items of the visible menu bars and open menus: the name is the
  // action's object name (for a submenu, the menu's); className "QAction".
  std::vector<SeenWidget> menuItems;
  // Cells of item views (grids): (view id, row, column) -> text.
  std::map<std::tuple<QString, int, int>, QString> cells;
  // Where the visible ones of those cells are on the screen.
  std::map<std::tuple<QString, int, int>, QRect> cellRects;
  QString activeModal;  // id of the active modal widget, "0" when none
  bool valid = false;   // false before the program wrote its first map

  // The first visible widget with this object name.
  const SeenWidget* Find(const QString& name) const;
  // The first visible widget of a class whose text, "&" left out, is `text`.
  const SeenWidget* FindText(const QString& className, const QString& text) const;
  // A visible item of a menu bar or an open menu by object name.
  const SeenWidget* FindMenuItem(const QString& name) const;
  // A cell of a grid (an item view) by the grid's object name, at a row and
  // column of its model: a string grid's first data row is row 0, its
  // columns count from 0 as the grid's do. "" when empty.
  QString Cell(const QString& viewName, int row, int column) const;
  // Where that cell shows on the screen (to click it); empty when it is
  // scrolled out of view.
  QRect CellRect(const QString& viewName, int row, int column) const;
};

class XvfbSession {
 public:
  // The time-out of every wait unless one is given.
  static constexpr int DefaultTimeoutMs = 60000;

  XvfbSession();
  ~XvfbSession();
  XvfbSession(const XvfbSession&) = delete;
  XvfbSession& operator=(const XvfbSession&) = delete;

  // The throwaway program folder, the configuration folder the program uses
  // (in the home's .config) and the home folder.
  QString ProgramDir() const;
  QString ConfigDir() const;
  QString HomeDir() const;
  // A file below the program folder; "Config/<file>" is the file in the
  // configuration folder (the project template, read where it ships,
  // excepted).
  bool WriteFile(const QString& relativePath, const QByteArray& contents) const;
  QByteArray ReadFile(const QString& relativePath) const;

  // Starts Xvfb on a free display (StartProgram does so when needed).
  bool StartServer();
  // ":N" once the server runs.
  QString Display() const { return display; }

  // Starts the built program with these arguments (program name excluded),
  // in a locale ("C.UTF-8", "de_DE.UTF-8") and with extra "NAME=value"
  // environment entries. The program's working folder is the home folder.
  bool StartProgram(const QStringList& arguments = {}, const QString& locale = QStringLiteral("C.UTF-8"),
                    const QStringList& environment = {});
  bool ProgramRunning() const;
  // Waits for the program to end by itself; its exit code, or nullopt.
  std::optional<int> WaitForProgramEnd(int timeoutMs = DefaultTimeoutMs);
  // Ends the program (terminate, then kill) and the server.
  void StopProgram();
  void StopServer();
  // What the program wrote on its standard and error output so far.
  QByteArray ProgramOutput();

  // Ids of the program's visible top-level windows.
  QStringList VisibleWindows() const;
  QString WindowTitle(const QString& window) const;
  // A dialog-type window (message box, file dialog, the progress window).
  bool IsDialog(const QString& window) const;
  // Position on the screen and size of a window.
  QRect WindowGeometry(const QString& window) const;
  // The first visible program window whose title matches the regular
  // expression; "" on time-out.
  QString WaitForWindow(const QString& titlePattern, int timeoutMs = DefaultTimeoutMs) const;
  // A visible dialog window of the program, optionally with a title that
  // matches; "" on time-out.
  QString WaitForDialog(const QString& titlePattern = {}, int timeoutMs = DefaultTimeoutMs) const;
  bool WaitForWindowGone(const QString& window, int timeoutMs = DefaultTimeoutMs) const;
  // True once no dialog window of the program is visible.
  bool WaitForNoDialog(int timeoutMs = DefaultTimeoutMs) const;

  // Real keys to a window: it gets the input focus, then the keys go in as
  // from the keyboard ("Return", "Escape", "ctrl+s", "alt+f", "Tab").
  bool Key(const QString& window, const QString& keys) const;
  bool Type(const QString& window, const QString& text) const;
  // A real click at a point of the window (its own coordinates).
  bool Click(const QString& window, int x, int y, int button = 1) const;
  // A click on the default button of a message box with one button (it
  // lies at the box's lower right).
  bool ClickMessageBoxButton(const QString& box) const;

  // The screen, or one window, as a PNG file.
  bool Screenshot(const QString& pngPath, const QString& window = {}) const;

  // The latest widget map the program wrote.
  WidgetSnapshot Widgets() const;
  // Waits for a map in which `ready` holds; the last map seen otherwise
  // (check with `ready` again).
  template <class Ready>
  WidgetSnapshot WaitForWidgets(Ready ready, int timeoutMs = DefaultTimeoutMs) const {
    WidgetSnapshot last;
    PollWidgets(
        [&](const WidgetSnapshot& s) {
          last = s;
          return ready(s);
        },
        timeoutMs);
    return last;
  }
  // Waits for a visible, enabled widget with this object name.
  std::optional<SeenWidget> WaitForWidget(const QString& name, int timeoutMs = DefaultTimeoutMs) const;
  // Waits for a visible, enabled menu bar item or item of an open menu.
  std::optional<SeenWidget> WaitForMenuItem(const QString& name, int timeoutMs = DefaultTimeoutMs) const;
  // A real click on the middle of a widget (or menu item); a double click
  // with clicks = 2.
  bool ClickWidget(const SeenWidget& widget, int button = 1, int clicks = 1) const;
  // A real click on the middle of a rectangle of the screen.
  bool ClickAt(const QRect& onScreen, int button = 1, int clicks = 1) const;

  // Message box texts the program has shown so far, in order.
  QStringList ShownMessages();
  // The first message shown since `from` (an index into ShownMessages)
  // that contains `part`.
  std::optional<QString> WaitForMessage(const QString& part, int from = 0, int timeoutMs = DefaultTimeoutMs);

  // Runs a tool against the session's display; its standard output, or
  // nullopt when it failed or took too long.
  std::optional<QByteArray> RunTool(const QString& program, const QStringList& arguments,
                                    int timeoutMs = 20000) const;

 private:
  QString Resolved(const QString& relativePath) const;
  bool PollWidgets(const std::function<bool(const WidgetSnapshot&)>& ready, int timeoutMs) const;
  std::unique_ptr<QTemporaryDir> dir;
  std::unique_ptr<QProcess> server;
  std::unique_ptr<QProcess> program;
  QString display;
  QByteArray output;
};
