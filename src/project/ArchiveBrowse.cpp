/*
 * Shows files, folders and drives in three linked widgets for picking a folder.
 * TDirectoryListBox::SetDirectory is the hub: a double-click, Enter or a drive chosen by the user
 * ends there, and it passes the new folder on to the drive box, the file list and OnChange. Each
 * link is tested before use, so it may be null. The drive box acts only on the user's own choice,
 * which keeps ShowDriveOf from calling back into SetDirectory.
 */
#include "project/ArchiveBrowse.h"

#include "project/Archive.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QStorageInfo>
#include <QStyle>
#include <algorithm>

namespace {
// Each folder entry keeps its full path under this role, as its text is only an indented name.
constexpr int PathRole = Qt::UserRole;

// Kernel and memory file systems hold no user's files.
bool IsPseudoFileSystem(const QByteArray& type) {
  static const char* const pseudo[] = {
      "proc",   "sysfs",       "devtmpfs", "devpts",   "tmpfs",     "cgroup",  "cgroup2",    "securityfs",
      "pstore", "debugfs",     "tracefs",  "mqueue",   "hugetlbfs", "fusectl", "configfs",   "bpf",
      "autofs", "binfmt_misc", "nsfs",     "squashfs", "efivarfs",  "ramfs",   "rpc_pipefs", "nfsd"};
  return std::any_of(std::begin(pseudo), std::end(pseudo), [&](const char* p) { return type == p; });
}

// Makes the path absolute and free of "..", so SetDirectory can compare folders as text; symbolic
// links stay unresolved.
QString Clean(const QString& folder) {
  return QDir::cleanPath(QDir(folder).absolutePath());
}
}  // namespace

// --- TFileListBox ---

TFileListBox::TFileListBox(QWidget* parent) : QListWidget(parent) {}

void TFileListBox::SetDirectory(const QString& folder) {
  directory = folder;
  Update();
}

// Does not relist: new patterns take effect at the next Update or SetDirectory.
void TFileListBox::SetPatterns(const QStringList& list) {
  patterns = list;
}

void TFileListBox::Update() {
  clear();
  addItems(ListFolderFiles(directory, patterns));
}

QStringList TFileListBox::Items() const {
  QStringList names;
  for (int i = 0; i < count(); ++i)
    names << item(i)->text();
  return names;
}

// --- TDirectoryListBox ---

TDirectoryListBox::TDirectoryListBox(QWidget* parent) : QListWidget(parent) {
  connect(this, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) { OpenItem(item); });
}

void TDirectoryListBox::SetDirectory(const QString& folder) {
  const QString path = Clean(folder);
  if (!QFileInfo(path).isDir())
    return;
  // Compared before directory is overwritten. Setting the same folder again rereads the lists
  // without calling OnChange, which runs last so that it finds the other widgets up to date.
  const bool changed = path != directory;
  directory = path;
  Refresh();
  if (DriveBox)
    DriveBox->ShowDriveOf(directory);
  if (FileList)
    FileList->SetDirectory(directory);
  if (changed && OnChange)
    OnChange();
}

void TDirectoryListBox::Refresh() {
  clear();
  const QIcon open = style()->standardIcon(QStyle::SP_DirOpenIcon);
  const QIcon closed = style()->standardIcon(QStyle::SP_DirClosedIcon);
  auto add = [this](const QIcon& icon, const QString& path, const QString& name, int depth) {
    auto* entry = new QListWidgetItem(icon, QString(depth * 2, ' ') + name, this);
    entry->setData(PathRole, path);
    entry->setToolTip(QDir::toNativeSeparators(path));
    return entry;
  };

  // The chain from the root down to the current folder.
  QStringList chain;
  // For "/srv/data" the chain is "/", "/srv" and "/srv/data" at depths 0 to 2; the subfolders
  // follow at depth 3, indented by six blanks.
  for (QDir dir(directory);;) {
    chain.prepend(dir.absolutePath());
    if (dir.isRoot() || !dir.cdUp())
      break;
  }
  QListWidgetItem* current = nullptr;
  for (int depth = 0; depth < chain.size(); ++depth) {
    const QString name = depth == 0 ? QDir::toNativeSeparators(chain[0]) : QFileInfo(chain[depth]).fileName();
    current = add(open, chain[depth], name, depth);
  }
  QStringList subfolders = QDir(directory).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::NoSort);
  std::sort(subfolders.begin(), subfolders.end(), [](const QString& a, const QString& b) {
    const int c = a.compare(b, Qt::CaseInsensitive);
    return c != 0 ? c < 0 : a < b;
  });
  for (const QString& name : subfolders)
    add(closed, QDir(directory).filePath(name), name, int(chain.size()));
  if (current)
    setCurrentItem(current);
}

// SetDirectory rebuilds the list and so deletes item; the path is copied out of it first.
void TDirectoryListBox::OpenItem(QListWidgetItem* item) {
  if (item)
    SetDirectory(item->data(PathRole).toString());
}

void TDirectoryListBox::keyPressEvent(QKeyEvent* event) {
  // Accepting the key keeps Enter from travelling on to a parent widget, such as a dialog with a
  // default button.
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    OpenItem(currentItem());
    event->accept();
    return;
  }
  QListWidget::keyPressEvent(event);
}

// --- TDriveComboBox ---

TDriveComboBox::TDriveComboBox(QWidget* parent) : QComboBox(parent) {
  // The list is filled once, so a volume mounted later does not appear in it.
  QStringList roots{QDir::rootPath()};
  for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
    if (volume.isValid() && volume.isReady() && !IsPseudoFileSystem(volume.fileSystemType()))
      roots << volume.rootPath();
  }
  roots.removeDuplicates();
  std::sort(roots.begin(), roots.end());
  for (const QString& root : roots)
    addItem(style()->standardIcon(QStyle::SP_DriveHDIcon), QDir::toNativeSeparators(root), root);
  connect(this, &QComboBox::activated, this, [this](int index) {
    if (DirList && index >= 0)
      DirList->SetDirectory(itemData(index).toString());
  });
}

void TDriveComboBox::ShowDriveOf(const QString& folder) {
  // Only a user's choice (activated) opens a drive, so this changes nothing
  // else. The volume with the longest root that contains the folder.
  int best = -1;
  qsizetype bestLength = -1;
  for (int i = 0; i < count(); ++i) {
    const QString root = itemData(i).toString();
    // The added slash keeps "/mnt/a" from claiming "/mnt/ab". For "/mnt/data/x" both "/" and
    // "/mnt/data" hold, and the longer one wins.
    const bool holds = folder == root || folder.startsWith(root.endsWith('/') ? root : root + '/');
    if (holds && root.size() > bestLength) {
      best = i;
      bestLength = root.size();
    }
  }
  // With no match, -1 clears the selection, and Drive then returns an empty text.
  setCurrentIndex(best);
}

QString TDriveComboBox::Drive() const {
  return currentData().toString();
}
