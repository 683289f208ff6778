#include "platform/StyleManager.h"

#include "platform/Exception.h"

#include <QApplication>
#include <QStyle>
#include <QStyleFactory>

namespace StyleManager {
namespace {
QString active = QStringLiteral("Windows");
}

QStringList StyleNames() {
  QStringList names = QStyleFactory::keys();
  if (!names.contains("Windows", Qt::CaseInsensitive))
    names.prepend("Windows");
  return names;
}

void SetStyle(const QString& name) {
  QString found;
  for (const QString& key : StyleNames())
    if (key.compare(name, Qt::CaseInsensitive) == 0)
      found = key;
  if (found.isEmpty())
    throw Exception(QString("Style '%1' not found").arg(name));
  if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance())) {
    if (QStyle* style = QStyleFactory::create(found))
      app->setStyle(style);
  }
  active = found;
}

QString ActiveStyle() { return active; }
}  // namespace StyleManager
