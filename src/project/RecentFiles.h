#pragma once
// The list of the project files used last (entry 0 the newest) and the
// caption of its menu items.
#include <QString>
#include <functional>

// Puts path at the top of the list of `count` entries; an entry equal to it
// (exact text) moves up, otherwise the oldest entry drops out. False when
// path was the newest entry already and nothing changed.
bool PushRecentFile(QString* list, int count, const QString& path);

// Shortens a path to maxWidth by replacing its leading folders one after
// another with "...", keeping a drive ("C:") to the last and the file name
// always; `width` measures a text.
QString MinimizePath(const QString& path, const std::function<int(const QString&)>& width, int maxWidth);

// A menu caption: the path without its last four characters (the
// extension), shortened to maxWidth when it has 45 characters or more.
QString RecentFileCaption(const QString& path, const std::function<int(const QString&)>& width, int maxWidth);
