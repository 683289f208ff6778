#pragma once
// The count attributes of a project file's lists, found in one pass over
// its bytes without building the document. A damaged file that asks for a
// million part rows is refused by its count before the document of those
// rows takes gigabytes; the pass holds no more than a few names.
//
// The pass answers only where it sees the file as the document reader
// does: a file it cannot follow that way (another encoding than UTF-8 or a
// single-byte code page, a document type declaration, markup it does not
// know, a count written with references or line breaks) gives no answer,
// and the document reader decides as it always has.
#include <QString>

#include <optional>

struct ProjectFileCounts {
  // The text of each list's count attribute as the document reader would
  // read it ("" for a list element without one); none when the list is not
  // in the file or the pass cannot tell.
  std::optional<QString> Sheets;       // job/data/tab_sheets
  std::optional<QString> Parts;        // job/data/tab_parts
  std::optional<QString> PlacedParts;  // job/data/diagrams/elements
  std::optional<QString> Offcuts;      // job/data/diagrams/offcuts
  std::optional<QString> UsedSheets;   // job/data/diagrams/cut_sheets
};

// The counts in the bytes of a file.
ProjectFileCounts ScanProjectFileCounts(const char* begin, const char* end);
// The counts in the file at path, read a megabyte at a time, so that a file
// of hundreds of megabytes costs no more memory than a small one. No answer
// when the file cannot be read to its end.
ProjectFileCounts ScanProjectFileCounts(const QString& path);
