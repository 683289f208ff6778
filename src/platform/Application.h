#pragma once
// The application object: title, forms created in a fixed order, the message
// loop and the last-resort exception display.
#include <QApplication>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <exception>
#include <functional>
#include <new>
#include <vector>

class TApplication {
public:
  void Initialize();
  bool MainFormOnTaskBar = false;
  QString Title;
  bool ShowHint = false;

  // Creates one form. The global pointer is set before the constructor runs,
  // so a constructor can reach its own form through it. A constructor that
  // throws leaves the pointer null and frees the memory.
  template <class T> void CreateForm(T*& ref) {
    void* mem = ::operator new(sizeof(T));
    ref = static_cast<T*>(mem);
    try {
      new (mem) T(nullptr);
    } catch (...) {
      ref = nullptr;
      ::operator delete(mem);
      throw;
    }
    FormCreated(ref, reinterpret_cast<void**>(&ref));
  }

  // The command line, program name first; tests may set their own.
  QStringList Arguments() const;
  void SetArguments(const QStringList& arguments);

  // Shows the main form and runs the message loop until Terminate.
  void Run();
  void Terminate();
  bool Terminated() const { return terminated; }
  void ProcessMessages();
  // Shows the exception's message in a message box (through the dialog layer).
  void ShowException(const std::exception* e);
  void ShowException(const QString& message);
  // What the event loop does with an exception that left a handler (the
  // current exception; call inside a catch block): ends any input blocking
  // and shows it. Never throws.
  void HandleException() noexcept;

  QWidget* MainForm() const { return mainForm; }
  const std::vector<QWidget*>& Forms() const { return forms; }
  // Destroys every form in reverse order of creation (the application's end).
  void DestroyForms();

private:
  void FormCreated(QWidget* form, void** globalPointer);
  QWidget* mainForm = nullptr;
  std::vector<QWidget*> forms;
  std::vector<void**> globalPointers;
  QStringList arguments;
  bool argumentsSet = false;
  bool terminated = false;
};

extern TApplication* Application;

// Qt's application object for the program: every event passes through
// notify, and an exception that leaves an event handler ends there: any
// input blocking ends, the exception display shows it, and the event loop
// goes on. The command that threw has put the job back on its way out.
class TQtApplication : public QApplication {
public:
  TQtApplication(int& argc, char** argv);
  bool notify(QObject* receiver, QEvent* event) override;
};
