#pragma once
// The details of a project: its title, author and client. Project files,
// printouts and labels carry them together.
#include <QString>

struct ProjectDetails {
  QString CoverTitle;
  QString Author;
  QString ClientName;
  QString ClientSurname;
  QString ClientAddress1;
  QString ClientAddress2;
  QString ClientAddress3;
  QString ClientPhone;
  QString ClientNote;
};
