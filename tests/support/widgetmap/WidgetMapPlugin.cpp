// A Qt plugin that the real-window tests load into the program (through
// QT_QPA_GENERIC_PLUGINS): it only looks. Every 100 ms it writes where the
// program's visible widgets are on the screen and what they show to the file
// named in the plugin's argument, so that a test can click a button by
// its object name and read back a label, a field or a grid. When the program
// stops taking events (a freeze), the file stops changing.
//
// One line per widget, fields separated by tabs, text with "\t" and "\n"
// written as such:
//   W <id> <parent id> <object name> <class> <x> <y> <width> <height> <enabled> <text>
//   C <view id> <row> <column> <text>             (cells of item views)
//   R <view id> <row> <column> <x> <y> <width> <height>
//                                                 (where those cells show)
//   M <menu id> <action name> <x> <y> <width> <height> <enabled> <text>
//                                                 (items of menu bars and menus)
//   A <id of the active modal widget, or 0>
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QFile>
#include <QGenericPlugin>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTabBar>
#include <QTextEdit>
#include <QTimer>
#include <QWidget>
#include <cstdio>

namespace {

QString Escaped(QString text) {
  return text.replace('\\', QLatin1String("\\\\"))
      .replace('\t', QLatin1String("\\t"))
      .replace('\n', QLatin1String("\\n"))
      .replace('\r', QLatin1String("\\r"));
}

QString TextOf(const QWidget* w) {
  if (auto* b = qobject_cast<const QAbstractButton*>(w))
    return b->text();
  if (auto* l = qobject_cast<const QLabel*>(w))
    return l->text();
  if (auto* e = qobject_cast<const QLineEdit*>(w))
    return e->text();
  if (auto* g = qobject_cast<const QGroupBox*>(w))
    return g->title();
  if (auto* t = qobject_cast<const QTextEdit*>(w))
    return t->toPlainText().left(2000);
  if (auto* tabs = qobject_cast<const QTabBar*>(w)) {
    QStringList names;
    for (int i = 0; i < tabs->count(); ++i)
      if (tabs->isTabVisible(i))
        names << (i == tabs->currentIndex() ? "*" : "") + tabs->tabText(i);
    return names.join('|');
  }
  if (w->isWindow())
    return w->windowTitle();
  return {};
}

class WidgetMap : public QObject {
 public:
  explicit WidgetMap(const QString& path) : path(path) {
    auto* timer = new QTimer(this);
    connect(timer, &QTimer::timeout, this, [this] { Write(); });
    timer->start(100);
  }

 private:
  void Add(QWidget* w, quintptr parent, QString& out) {
    if (!w->isVisible())
      return;
    const QPoint at = w->mapToGlobal(QPoint(0, 0));
    const quintptr id = quintptr(w);
    out += QStringLiteral("W\t%1\t%2\t%3\t%4\t%5\t%6\t%7\t%8\t%9\t")
               .arg(id)
               .arg(parent)
               .arg(w->objectName(), QLatin1String(w->metaObject()->className()))
               .arg(at.x())
               .arg(at.y())
               .arg(w->width())
               .arg(w->height())
               .arg(w->isEnabled() ? 1 : 0);
    out += Escaped(TextOf(w)) + '\n';
    if (auto* view = qobject_cast<QAbstractItemView*>(w); view && view->model()) {
      const QAbstractItemModel* m = view->model();
      const int rows = std::min(m->rowCount(), 60);
      const int cols = std::min(m->columnCount(), 20);
      for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
          const QModelIndex index = m->index(r, c);
          const QString text = m->data(index).toString();
          if (!text.isEmpty())
            out += QStringLiteral("C\t%1\t%2\t%3\t").arg(id).arg(r).arg(c) + Escaped(text) + '\n';
          const QRect cell = view->visualRect(index).intersected(view->viewport()->rect());
          if (!cell.isEmpty()) {
            const QPoint on = view->viewport()->mapToGlobal(cell.topLeft());
            out += QStringLiteral("R\t%1\t%2\t%3\t%4\t%5\t%6\t%7\n")
                       .arg(id)
                       .arg(r)
                       .arg(c)
                       .arg(on.x())
                       .arg(on.y())
                       .arg(cell.width())
                       .arg(cell.height());
          }
        }
    }
    const QList<QAction*> actions = w->actions();
    for (QAction* a : actions) {
      QRect r;
      if (auto* bar = qobject_cast<QMenuBar*>(w))
        r = bar->actionGeometry(a);
      else if (auto* menu = qobject_cast<QMenu*>(w))
        r = menu->actionGeometry(a);
      if (!a->isVisible() || r.isEmpty())
        continue;
      const QPoint at = w->mapToGlobal(r.topLeft());
      out += QStringLiteral("M\t%1\t%2\t%3\t%4\t%5\t%6\t%7\t")
                 .arg(id)
                 .arg(a->objectName().isEmpty() && a->menu() ? a->menu()->objectName() : a->objectName())
                 .arg(at.x())
                 .arg(at.y())
                 .arg(r.width())
                 .arg(r.height())
                 .arg(a->isEnabled() ? 1 : 0);
      out += Escaped(a->text()) + '\n';
    }
    for (QObject* child : w->children())
      if (child->isWidgetType() && !static_cast<QWidget*>(child)->isWindow())
        Add(static_cast<QWidget*>(child), id, out);
  }

  void Write() {
    QString out;
    for (QWidget* top : QApplication::topLevelWidgets())
      Add(top, 0, out);
    out += QStringLiteral("A\t%1\n").arg(quintptr(QApplication::activeModalWidget()));
    const QByteArray bytes = out.toUtf8();
    if (bytes == last)
      return;
    last = bytes;
    QFile f(path + ".part");
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
      return;
    f.close();
    // Replaced in one step: a reader never sees half a map.
    std::rename(QFile::encodeName(path + ".part").constData(), QFile::encodeName(path).constData());
  }

  QString path;
  QByteArray last;
};

}  // namespace

class WidgetMapPlugin : public QGenericPlugin {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "widgetmap.json")
 public:
  QObject* create(const QString& key, const QString& argument) override {
    if (key.compare(QLatin1String("lumorawidgetmap"), Qt::CaseInsensitive) != 0 || argument.isEmpty())
      return nullptr;
    return new WidgetMap(argument);
  }
};

#include "WidgetMapPlugin.moc"
