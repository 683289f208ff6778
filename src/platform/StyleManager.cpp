#include "platform/StyleManager.h"

#include "platform/Exception.h"

#include <QApplication>
#include <QStyle>
#include <QStyleFactory>

namespace StyleManager {
namespace {
const QString PlatformLook = QStringLiteral("Windows");
QString active = PlatformLook;

// The look the desktop gave the program before any style was set; "Windows"
// stands for it, as the platform's own look.
QString DesktopStyle() {
  static const QString desktop = [] {
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    return app && app->style() ? app->style()->name() : QString();
  }();
  return desktop;
}
}  // namespace

QStringList StyleNames() {
  QStringList names;
  names << PlatformLook;
  // Qt's own "Windows" style would hide the desktop's look behind that name.
  for (const QString& key : QStyleFactory::keys())
    if (key.compare(PlatformLook, Qt::CaseInsensitive) != 0)
      names << key;
  return names;
}

void SetStyle(const QString& name) {
  QString found;
  for (const QString& key : StyleNames())
    if (key.compare(name, Qt::CaseInsensitive) == 0)
      found = key;
  if (found.isEmpty())
    throw Exception(QString("Style '%1' not found").arg(name));
  const QString desktop = DesktopStyle();
  if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance())) {
    const QString wanted = found == PlatformLook ? desktop : found;
    if (!wanted.isEmpty() && app->style()->name().compare(wanted, Qt::CaseInsensitive) != 0)
      if (QStyle* style = QStyleFactory::create(wanted))
        app->setStyle(style);
  }
  active = found;
}

QString ActiveStyle() { return active; }

QString DesktopStyleName() { return DesktopStyle(); }
}  // namespace StyleManager
