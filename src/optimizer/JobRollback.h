#pragma once
// A command that fails half-way leaves the job as it was before it began.
// Made at the start of a command that may change the lists, the result or
// the project's name: when the command is left by an exception (on its way
// to the exception display) it puts back the lists, the result tables, the
// statistics, the report and bill, the project's path and caption and the
// pages and commands that a result shows. A command that ends normally,
// refusals included, keeps what it did.
#include <memory>

class TMainForm;

class JobRollback {
 public:
  explicit JobRollback(TMainForm& form);
  ~JobRollback();
  JobRollback(const JobRollback&) = delete;
  JobRollback& operator=(const JobRollback&) = delete;

  // Puts the job back now.
  void Restore();

 private:
  struct Saved;
  TMainForm& form;
  std::unique_ptr<Saved> saved;
  int exceptionsAtStart;
};
