#include "project/ProjectCountScan.h"

#include <QFile>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

// What an open element is to the pass: one of the single elements on the
// way to a list (the first of its name below its parent, as the document
// reader takes it), a list, or anything else.
enum class Role : uint8_t {
  Other,
  Root,
  Job,
  Data,
  Diagrams,
  Sheets,
  Parts,
  PlacedParts,
  Offcuts,
  UsedSheets
};
constexpr int RoleCount = 10;

// Deeper than any project nests; a file nested deeper is the document
// reader's to judge.
constexpr size_t MaxDepth = 4096;
// How much of a file is read at a time, and the longest piece of markup
// (a comment, say) the pass follows across those reads.
constexpr qsizetype ChunkBytes = 1 << 20;
constexpr qsizetype MaxPiece = 16 << 20;

bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

bool Is(const char* text, size_t size, const char* word) {
  return size == std::strlen(word) && std::memcmp(text, word, size) == 0;
}

// A count the document reader reads as these very bytes: no references to
// resolve, no line breaks or tabs to turn into blanks.
std::optional<QString> PlainValue(const char* value, size_t size) {
  for (size_t i = 0; i < size; ++i) {
    const unsigned char c = static_cast<unsigned char>(value[i]);
    if (c < 0x20 || c > 0x7E || c == '&')
      return std::nullopt;
  }
  return QString::fromLatin1(value, qsizetype(size));
}

// What a step of the pass found: a whole piece of markup, markup it cannot
// follow, or the end of the bytes at hand in the middle of a piece.
enum class Step { Done, Broken, More };

class CountScanner {
 public:
  // `more` appends the next bytes of the file to the buffer; false at its
  // end.
  explicit CountScanner(std::function<bool(QByteArray&)> more) : more(std::move(more)) {}

  ProjectFileCounts Run() {
    bool atEnd = !Fill(nullptr);
    if (end - p >= 3 && std::memcmp(p, "\xEF\xBB\xBF", 3) == 0) {
      p += 3;
    } else {
      // UTF-16 or UTF-32, with a mark or without one.
      const size_t head = std::min<size_t>(4, size_t(end - p));
      if (std::memchr(p, 0, head) ||
          (head >= 2 && ((p[0] == '\xFF' && p[1] == '\xFE') || (p[0] == '\xFE' && p[1] == '\xFF'))))
        return {};
    }
    for (;;) {
      // A NUL ends the document for its reader too.
      while (p < end && *p != '<' && *p != '\0')
        ++p;
      if (p < end && *p == '\0')
        break;
      const Step step = p < end ? Markup() : Step::More;
      if (step == Step::Broken)
        return {};
      if (step == Step::More) {
        // A piece longer than any a project holds is the reader's to judge.
        if (atEnd || end - p > MaxPiece)
          break;
        atEnd = !Fill(p);
      }
      if (atEnd && p == end)
        break;
    }
    // The reader takes the last element of the document.
    if (p != end && *p != '\0')
      return {};
    if (!open.empty() || !projectRoot)
      return {};
    return counts;
  }

 private:
  // Keeps the bytes from `from` on (none when null) and appends the next.
  bool Fill(const char* from) {
    buffer.remove(0, from ? from - buffer.constData() : buffer.size());
    const bool got = more(buffer);
    p = buffer.constData();
    end = p + buffer.size();
    return got;
  }

  Step Markup() {
    const char* q = p + 1;
    if (q == end)
      return Step::More;
    if (*q == '?')
      return Instruction(q + 1);
    if (*q == '!') {
      if (end - q < 8)
        return Step::More;
      if (std::memcmp(q, "!--", 3) == 0)
        return SkipPast(q + 3, "-->");
      if (std::memcmp(q, "![CDATA[", 8) == 0)
        return SkipPast(q + 8, "]]>");
      return Step::Broken;  // a document type declaration, or nothing known
    }
    if (*q == '/')
      return EndTag(q + 1);
    return StartTag(q);
  }

  Step SkipPast(const char* from, const char* terminator) {
    const size_t n = std::strlen(terminator);
    const void* at = ::memmem(from, size_t(end - from), terminator, n);
    if (!at)
      return Step::More;
    p = static_cast<const char*>(at) + n;
    return Step::Done;
  }

  Step Instruction(const char* q) {
    const char* target = q;
    while (q < end && !IsSpace(*q) && *q != '?')
      ++q;
    if (q == end)
      return Step::More;
    const Step step = SkipPast(q, "?>");
    // The reader looks for the result's own sheets by name among all the
    // nodes below diagrams: an instruction of that name comes first.
    if (step == Step::Done && !open.empty() && open.back().Kind == Role::Diagrams &&
        Is(target, size_t(q - target), "cut_sheets"))
      seen[int(Role::UsedSheets)] = true;
    return step;
  }

  Step EndTag(const char* q) {
    const char* name = q;
    while (q < end && !IsSpace(*q) && *q != '>')
      ++q;
    const size_t size = size_t(q - name);
    while (q < end && IsSpace(*q))
      ++q;
    if (q == end)
      return Step::More;
    if (*q != '>' || open.empty() || !Is(name, size, open.back().Name.c_str()))
      return Step::Broken;
    open.pop_back();
    p = q + 1;
    return Step::Done;
  }

  Role ChildRole(const char* name, size_t size) {
    Role role = Role::Other;
    switch (open.back().Kind) {
      case Role::Root:
        role = Is(name, size, "job") ? Role::Job : Role::Other;
        break;
      case Role::Job:
        role = Is(name, size, "data") ? Role::Data : Role::Other;
        break;
      case Role::Data:
        role = Is(name, size, "tab_sheets")  ? Role::Sheets
               : Is(name, size, "tab_parts") ? Role::Parts
               : Is(name, size, "diagrams")  ? Role::Diagrams
                                             : Role::Other;
        break;
      case Role::Diagrams:
        role = Is(name, size, "elements")     ? Role::PlacedParts
               : Is(name, size, "offcuts")    ? Role::Offcuts
               : Is(name, size, "cut_sheets") ? Role::UsedSheets
                                              : Role::Other;
        break;
      default:
        break;
    }
    if (role == Role::Other || seen[int(role)])
      return Role::Other;
    seen[int(role)] = true;
    return role;
  }

  std::optional<QString>* CountOf(Role role) {
    switch (role) {
      case Role::Sheets:
        return &counts.Sheets;
      case Role::Parts:
        return &counts.Parts;
      case Role::PlacedParts:
        return &counts.PlacedParts;
      case Role::Offcuts:
        return &counts.Offcuts;
      case Role::UsedSheets:
        return &counts.UsedSheets;
      default:
        return nullptr;
    }
  }

  // A start tag is read whole before anything of it is taken.
  Step StartTag(const char* q) {
    const char* name = q;
    while (q < end && !IsSpace(*q) && *q != '/' && *q != '>')
      ++q;
    const size_t size = size_t(q - name);
    if (q == end)
      return Step::More;
    if (size == 0)
      return Step::Broken;
    const char* countValue = nullptr;
    size_t countSize = 0;
    bool counted = false;
    bool empty = false;
    for (;;) {
      while (q < end && IsSpace(*q))
        ++q;
      if (q == end)
        return Step::More;
      if (*q == '>') {
        ++q;
        break;
      }
      if (*q == '/') {
        if (end - q < 2)
          return Step::More;
        if (q[1] != '>')
          return Step::Broken;
        q += 2;
        empty = true;
        break;
      }
      const char* attribute = q;
      while (q < end && !IsSpace(*q) && *q != '=' && *q != '/' && *q != '>')
        ++q;
      const size_t attributeSize = size_t(q - attribute);
      while (q < end && IsSpace(*q))
        ++q;
      if (q == end)
        return Step::More;
      if (attributeSize == 0 || *q != '=')
        return Step::Broken;
      ++q;
      while (q < end && IsSpace(*q))
        ++q;
      if (q == end)
        return Step::More;
      if (*q != '"' && *q != '\'')
        return Step::Broken;
      const char quote = *q++;
      const char* value = q;
      const void* close = std::memchr(q, quote, size_t(end - q));
      if (!close)
        return Step::More;
      q = static_cast<const char*>(close) + 1;
      // The first attribute of the name is the one read.
      if (!counted && Is(attribute, attributeSize, "count")) {
        counted = true;
        countValue = value;
        countSize = size_t(q - 1 - value);
      }
    }
    Role role;
    if (open.empty()) {
      // Another element at the top: the reader would take this one.
      counts = {};
      std::fill(std::begin(seen), std::end(seen), false);
      projectRoot = Is(name, size, "lmox_root");
      role = projectRoot ? Role::Root : Role::Other;
    } else {
      role = ChildRole(name, size);
    }
    // A list without a count reads it as empty text.
    if (std::optional<QString>* count = CountOf(role))
      *count = counted ? PlainValue(countValue, countSize) : QString(QLatin1String(""));
    if (!empty) {
      if (open.size() >= MaxDepth)
        return Step::Broken;
      open.push_back({std::string(name, size), role});
    }
    p = q;
    return Step::Done;
  }

  struct Open {
    std::string Name;
    Role Kind;
  };

  std::function<bool(QByteArray&)> more;
  QByteArray buffer;
  const char* p = nullptr;
  const char* end = nullptr;
  std::vector<Open> open;
  // Of the last element at the top of the document.
  bool projectRoot = false;
  bool seen[RoleCount] = {};
  ProjectFileCounts counts;
};

}  // namespace

ProjectFileCounts ScanProjectFileCounts(const char* begin, const char* end) {
  bool given = false;
  return CountScanner([&](QByteArray& buffer) {
           if (given)
             return false;
           given = true;
           buffer.append(begin, qsizetype(end - begin));
           return true;
         })
      .Run();
}

ProjectFileCounts ScanProjectFileCounts(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    return {};
  bool broken = false;
  const ProjectFileCounts counts = CountScanner([&](QByteArray& buffer) {
                                     const qsizetype kept = buffer.size();
                                     buffer.resize(kept + ChunkBytes);
                                     const qint64 n = file.read(buffer.data() + kept, ChunkBytes);
                                     buffer.resize(kept + std::max<qint64>(n, 0));
                                     broken = broken || n < 0;
                                     return n > 0;
                                   }).Run();
  // A file that cannot be read to its end is the document reader's to report.
  return broken ? ProjectFileCounts{} : counts;
}
