#pragma once
// Forms are built in code. Every component carries its designer name: the
// language texts, the settings and the tests find it by that name.
#include <QLabel>
#include <QString>
#include <QWidget>

template <class T>
T* Make(QWidget* parent, const QString& name) {
  T* w = new T(parent);
  w->setObjectName(name);
  return w;
}

// A component with a caption: a label, a button, a check or radio box.
template <class T>
T* Make(QWidget* parent, const QString& name, const QString& caption) {
  T* w = Make<T>(parent, name);
  w->setText(caption);
  return w;
}

inline QLabel* MakeLabel(QWidget* parent, const QString& name, const QString& caption) {
  return Make<QLabel>(parent, name, caption);
}
