#pragma once
// The enabled state a command was given, as against the one it shows. An
// action reads as disabled while it is hidden, and a widget while a widget
// around it is disabled: putting back what they show would leave them
// disabled for good once they are shown or their container is enabled again.
#include <QAction>
#include <QWidget>
#include <optional>

// The widget's own setting, whatever its containers are set to.
inline bool OwnEnabled(const QWidget& widget) {
  return !widget.testAttribute(Qt::WA_ForceDisabled);
}

// The action's own setting; unknown while it is hidden (a hidden action
// cannot be triggered, so it needs no lock either).
inline std::optional<bool> OwnEnabled(const QAction& action) {
  if (!action.isVisible())
    return std::nullopt;
  return action.isEnabled();
}
