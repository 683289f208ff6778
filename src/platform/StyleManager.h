#pragma once
// Application styles by name. "Windows" is the platform's own look.
#include <QString>
#include <QStringList>

namespace StyleManager {
// Raises Exception("Style '<name>' not found") for a name no style has.
void SetStyle(const QString& name);
QStringList StyleNames();
QString ActiveStyle();
}  // namespace StyleManager
