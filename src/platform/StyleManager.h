#pragma once
// Application styles by name. "Windows" is the platform's own look: the
// style the desktop gave the program, not Qt's style of that name.
#include <QString>
#include <QStringList>

namespace StyleManager {
// Raises Exception("Style '<name>' not found") for a name no style has.
void SetStyle(const QString& name);
QStringList StyleNames();
QString ActiveStyle();
// The desktop's own style, which "Windows" stands for.
QString DesktopStyleName();
}  // namespace StyleManager
