#pragma once
// What the project readers share: a failed check ends the read with its
// reason, and a read that fails gives back that reason and nothing else.
#include "project/ProjectFile.h"

#include <exception>

struct ProjectReadFailure {
  QString Reason;
};

template <class F>
ProjectRead GuardedRead(F&& read) {
  ProjectRead failed;
  try {
    ProjectRead out;
    read(out);
    out.Ok = true;
    return out;
  } catch (const ProjectReadFailure& f) {
    failed.Error = f.Reason;
  } catch (const std::exception& e) {
    // Missing items, an unreadable document, no memory.
    failed.Error = QString::fromLocal8Bit(e.what());
  }
  return failed;
}
