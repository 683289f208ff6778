#pragma once
// A pair of small up and down buttons beside a field; holding one repeats
// its click.
#include <QWidget>
#include <functional>

class QToolButton;

class TCSpinButton : public QWidget {
  Q_OBJECT
 public:
  explicit TCSpinButton(QWidget* parent = nullptr);

  QToolButton* UpButton = nullptr;
  QToolButton* DownButton = nullptr;
  std::function<void()> OnUpClick;
  std::function<void()> OnDownClick;
};
