#pragma once
// Readers of the two older formats, both read only: the text project files
// of one value per line ("LUMORA 1.5" and later headers), and the job files
// of the older program Pelmar (.pel), cut into pieces of at most 20
// characters. They return what they read; the open command takes it.
#include "project/ProjectFile.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// The lookup of the older text project: the line after the first line equal
// to key, or "0" when no line is. Throws EListError when the key is the
// last line.
QString ReadLegacyValue(const QStringList& lines, const QString& key);

// Reads an older text project. With limits.Result (the file replaces the
// job) the layout sections are read when readLayout is set, the report and
// bill lines when readReport is set; an added file brings neither. Fails on
// a count or record value that is not a whole number, a count beyond what
// the lists or the result tables hold, a unit outside 0 to 5, or a section
// longer than the file.
ProjectRead ReadLegacyProject(const QStringList& lines, const ProjectReadLimits& limits, bool readLayout,
                              bool readReport);
ProjectRead ReadLegacyProjectAt(const QString& path, const ProjectReadLimits& limits, bool readLayout,
                                bool readReport);

// Reads a job file: its sheet and part rows, lengths in centimetres. Fails
// when it has more than 10,000 pieces or more rows than the lists can take.
ProjectRead ReadJobFile(const QByteArray& bytes, const ProjectReadLimits& limits);
ProjectRead ReadJobFileAt(const QString& path, const ProjectReadLimits& limits);
