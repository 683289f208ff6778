#include "project/ProjectCountScan.h"

#include <QFile>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <sys/mman.h>
#include <unistd.h>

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
// How much of a mapped file is passed over before its pages are let go.
constexpr size_t ReleaseStep = 8u << 20;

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

class CountScanner {
 public:
  CountScanner(const char* begin, const char* end, std::function<void(const char*)> passed)
      : p(begin), end(end), passed(std::move(passed)) {}

  ProjectFileCounts Run() {
    if (end - p >= 3 && std::memcmp(p, "\xEF\xBB\xBF", 3) == 0) {
      p += 3;
    } else {
      // UTF-16 or UTF-32, with a mark or without one.
      const size_t head = std::min<size_t>(4, size_t(end - p));
      if (std::memchr(p, 0, head) ||
          (head >= 2 && ((p[0] == '\xFF' && p[1] == '\xFE') || (p[0] == '\xFE' && p[1] == '\xFF'))))
        return {};
    }
    const char* release = p + ReleaseStep;
    for (;;) {
      // A NUL ends the document for its reader too.
      while (p < end && *p != '<' && *p != '\0')
        ++p;
      if (p == end || *p == '\0')
        break;
      if (!Markup())
        return {};
      if (passed && p >= release) {
        passed(p);
        release = p + ReleaseStep;
      }
    }
    // The reader takes the last element of the document.
    if (!open.empty() || !projectRoot)
      return {};
    return counts;
  }

 private:
  bool Markup() {
    const char* q = p + 1;
    if (q == end)
      return false;
    if (*q == '?')
      return Instruction(q + 1);
    if (*q == '!') {
      if (end - q >= 3 && std::memcmp(q, "!--", 3) == 0)
        return SkipPast(q + 3, "-->");
      if (end - q >= 8 && std::memcmp(q, "![CDATA[", 8) == 0)
        return SkipPast(q + 8, "]]>");
      return false;  // a document type declaration, or nothing known
    }
    if (*q == '/')
      return EndTag(q + 1);
    return StartTag(q);
  }

  bool SkipPast(const char* from, const char* terminator) {
    const size_t n = std::strlen(terminator);
    const void* at = ::memmem(from, size_t(end - from), terminator, n);
    if (!at)
      return false;
    p = static_cast<const char*>(at) + n;
    return true;
  }

  bool Instruction(const char* q) {
    const char* target = q;
    while (q < end && !IsSpace(*q) && *q != '?')
      ++q;
    // The reader looks for the result's own sheets by name among all the
    // nodes below diagrams: an instruction of that name comes first.
    if (!open.empty() && open.back().Kind == Role::Diagrams && Is(target, size_t(q - target), "cut_sheets"))
      seen[int(Role::UsedSheets)] = true;
    return SkipPast(q, "?>");
  }

  bool EndTag(const char* q) {
    const char* name = q;
    while (q < end && !IsSpace(*q) && *q != '>')
      ++q;
    const size_t size = size_t(q - name);
    while (q < end && IsSpace(*q))
      ++q;
    if (q == end || *q != '>' || open.empty() || !Is(name, size, open.back().Name.c_str()))
      return false;
    open.pop_back();
    p = q + 1;
    return true;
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

  bool StartTag(const char* q) {
    const char* name = q;
    while (q < end && !IsSpace(*q) && *q != '/' && *q != '>')
      ++q;
    const size_t size = size_t(q - name);
    if (size == 0 || q == end)
      return false;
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
    std::optional<QString>* count = CountOf(role);
    bool counted = false;
    bool empty = false;
    for (;;) {
      while (q < end && IsSpace(*q))
        ++q;
      if (q == end)
        return false;
      if (*q == '>') {
        ++q;
        break;
      }
      if (*q == '/') {
        if (end - q < 2 || q[1] != '>')
          return false;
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
      if (attributeSize == 0 || q == end || *q != '=')
        return false;
      ++q;
      while (q < end && IsSpace(*q))
        ++q;
      if (q == end || (*q != '"' && *q != '\''))
        return false;
      const char quote = *q++;
      const char* value = q;
      const void* close = std::memchr(q, quote, size_t(end - q));
      if (!close)
        return false;
      q = static_cast<const char*>(close) + 1;
      // The first attribute of the name is the one read.
      if (count && !counted && Is(attribute, attributeSize, "count")) {
        counted = true;
        *count = PlainValue(value, size_t(q - 1 - value));
      }
    }
    // A list without a count reads it as empty text.
    if (count && !counted)
      *count = QString(QLatin1String(""));
    if (!empty) {
      if (open.size() >= MaxDepth)
        return false;
      open.push_back({std::string(name, size), role});
    }
    p = q;
    return true;
  }

  struct Open {
    std::string Name;
    Role Kind;
  };

  const char* p;
  const char* end;
  std::function<void(const char*)> passed;
  std::vector<Open> open;
  // Of the last element at the top of the document.
  bool projectRoot = false;
  bool seen[RoleCount] = {};
  ProjectFileCounts counts;
};

}  // namespace

ProjectFileCounts ScanProjectFileCounts(const char* begin, const char* end) {
  return CountScanner(begin, end, {}).Run();
}

ProjectFileCounts ScanProjectFileCounts(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    return {};
  const qint64 size = file.size();
  if (size <= 0)
    return {};
  uchar* mapped = file.map(0, size);
  if (!mapped)
    return {};
  const char* begin = reinterpret_cast<const char*>(mapped);
  ::madvise(mapped, size_t(size), MADV_SEQUENTIAL);
  // The pages passed over are let go: read again, they would come back
  // from the file.
  const size_t page = size_t(::sysconf(_SC_PAGESIZE));
  size_t released = 0;
  const auto passed = [&](const char* at) {
    const size_t done = size_t(at - begin) / page * page;
    if (done > released)
      ::madvise(mapped + released, done - released, MADV_DONTNEED);
    released = done;
  };
  const ProjectFileCounts counts = CountScanner(begin, begin + size, passed).Run();
  file.unmap(mapped);
  return counts;
}
