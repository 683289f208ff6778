#pragma once
// The folder choice of the archive page: a drive box, the folder list it
// drives, and the (hidden) file list the folder list keeps up to date.
// A change of drive changes the folder; a change of folder re-lists the
// files and reports itself through OnChange.
#include <QComboBox>
#include <QListWidget>
#include <QString>
#include <QStringList>
#include <functional>

// The files of one folder whose names match the patterns, sorted by name.
class TFileListBox : public QListWidget {
  Q_OBJECT
 public:
  explicit TFileListBox(QWidget* parent = nullptr);

  QString Directory() const { return directory; }
  void SetDirectory(const QString& folder);
  QStringList Patterns() const { return patterns; }
  void SetPatterns(const QStringList& list);
  // Reads the folder again.
  void Update();
  QStringList Items() const;

 private:
  QString directory;
  QStringList patterns;
};

class TDriveComboBox;

// The folders from the root down to the current one, each below its parent,
// followed by the subfolders of the current one. A double click or Enter on
// an entry opens it.
class TDirectoryListBox : public QListWidget {
  Q_OBJECT
 public:
  explicit TDirectoryListBox(QWidget* parent = nullptr);

  QString Directory() const { return directory; }
  // Opens a folder (an absolute path; a folder that does not exist is not
  // taken). OnChange runs when the folder changed.
  void SetDirectory(const QString& folder);
  // Lists the current folder's subfolders again.
  void Refresh();

  TFileListBox* FileList = nullptr;
  TDriveComboBox* DriveBox = nullptr;
  std::function<void()> OnChange;

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void OpenItem(QListWidgetItem* item);
  QString directory;
};

// The mounted volumes that hold files (the root first); choosing one opens
// its root in the folder list.
class TDriveComboBox : public QComboBox {
  Q_OBJECT
 public:
  explicit TDriveComboBox(QWidget* parent = nullptr);

  // The volume that holds the folder becomes the shown one (no change of
  // folder follows).
  void ShowDriveOf(const QString& folder);
  QString Drive() const;

  TDirectoryListBox* DirList = nullptr;
};
