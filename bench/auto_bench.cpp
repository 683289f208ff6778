// Times the automatic optimiser.
//
//   auto_bench [--trials N] [--seed S] [--threads T] [--reference] FILE...
//   auto_bench [--trials N] [--seed S] [--threads T] [--reference] --random P R
//   auto_bench [--trials N] [--seed S] [--threads T] [--reference] --classic
//   auto_bench [--trials N] [--seed S] [--threads T] [--reference] --furniture J
//   auto_bench [--trials N] [--seed S] [--threads T] --compare J
//   auto_bench [--seed S] --scale
//
// FILE holds two-dimensional bin-packing instances in the classic text
// layout, one after another: a class line, the item count n, a line of
// instance numbers (relative, absolute), a line "HBIN WBIN", then n lines
// "h w"; words after the numbers on a line are ignored. Each instance is
// packed with no kerf, turning allowed and n identical sheets (at most the
// 5,000 a job may have). --random P R makes one furniture job instead: P
// pieces in R rows on 2800 x 2070 mm sheets, from a fixed seed. --reference
// runs the step-by-step optimiser instead, for comparison; the last column
// is a checksum of the layout, equal for both at the same seed.
//
// --classic makes the 500 bin-packing instances of the ten classic classes
// (five sizes of 20 to 100 items, ten instances each, from a fixed seed)
// and packs them as FILE does. --furniture J packs J seeded furniture jobs
// (those of --compare) the same way.
//
// --scale times small and large jobs side by side, on one thread (the cost
// of a trial): furniture jobs with repeated parts of 100 pieces in 15 rows,
// 500 in 40, 2,000 in 120 and 10,000 in 400, and jobs of all-distinct
// sizes of 100 and 10,000 pieces; then a job of 10,000 single pieces at 500
// trials on every core (CPU seconds of the whole run).
//
// Every run counts the sheets of its results that no guillotine cuts can
// take apart, pieces and offcuts together ("uncuttable" in the totals).
//
// --compare J makes J seeded furniture jobs (4 mm kerf, sizes in 1, 10 or
// 50 mm steps) and J seeded square-bin jobs (random items, turning
// allowed, no kerf) and runs each twice: joining every pair of free
// rectangles that share an edge, as earlier versions did, and joining only
// where the sheet stays cuttable. It prints the total sheet count and time
// of both per set.
#include <sys/resource.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "optimizer/Auto.h"
#include "optimizer/AutoFreeRects.h"
#include "optimizer/AutoReference.h"
#include "optimizer/OptimizerInput.h"
#include "platform/Exception.h"

namespace {

// Draws the benchmark's jobs: a 32-bit Mersenne Twister seeded through
// std::seed_seq, both defined exactly by the C++ standard, so a job is the
// same on every build, whatever source the optimiser's trials draw from.
class JobRandom {
 public:
  JobRandom(uint64_t seed, int32_t stream) {
    std::seed_seq seq{uint32_t(seed), uint32_t(seed >> 32), uint32_t(stream)};
    Engine.seed(seq);
  }
  // Uniform in [0, bound), bound >= 1.
  uint32_t Below(uint32_t bound) {
    const uint64_t range = uint64_t(1) << 32;
    const uint64_t limit = range - range % bound;
    for (;;) {
      const uint32_t v = uint32_t(Engine());
      if (v < limit)
        return v % bound;
    }
  }

 private:
  std::mt19937 Engine;
};

struct Options {
  int32_t Trials = 500;
  uint64_t Seed = 1;
  int32_t Threads = 0;
  bool Reference = false;
  int32_t RandomPieces = 0;
  int32_t RandomRows = 0;
  int32_t CompareJobs = 0;
  bool Classic = false;
  int32_t FurnitureJobs = 0;
  bool Scale = false;
  std::vector<std::string> Files;
};

struct Instance {
  std::string Name;
  std::vector<SheetRowValues> Sheets;
  std::vector<PartRowValues> Parts;
  uint16_t Kerf = 0;
};

[[noreturn]] void Usage() {
  std::fprintf(stderr,
               "usage: auto_bench [--trials N] [--seed S] [--threads T] [--reference] FILE...\n"
               "       auto_bench [--trials N] [--seed S] [--threads T] [--reference] --random P R\n"
               "       auto_bench [--trials N] [--seed S] [--threads T] [--reference] --classic\n"
               "       auto_bench [--trials N] [--seed S] [--threads T] [--reference] --furniture J\n"
               "       auto_bench [--trials N] [--seed S] [--threads T] --compare J\n"
               "       auto_bench [--seed S] --scale\n");
  std::exit(2);
}

long long NumberArg(int argc, char** argv, int& i) {
  if (i + 1 >= argc)
    Usage();
  char* end = nullptr;
  const long long v = std::strtoll(argv[++i], &end, 10);
  if (end == argv[i] || *end != 0 || v < 0)
    Usage();
  return v;
}

Options ParseOptions(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--trials") {
      o.Trials = int32_t(NumberArg(argc, argv, i));
    } else if (a == "--seed") {
      o.Seed = uint64_t(NumberArg(argc, argv, i));
    } else if (a == "--threads") {
      o.Threads = int32_t(NumberArg(argc, argv, i));
    } else if (a == "--reference") {
      o.Reference = true;
    } else if (a == "--random") {
      o.RandomPieces = int32_t(NumberArg(argc, argv, i));
      o.RandomRows = int32_t(NumberArg(argc, argv, i));
      if (o.RandomRows < 1 || o.RandomPieces < o.RandomRows)
        Usage();
    } else if (a == "--furniture") {
      o.FurnitureJobs = int32_t(NumberArg(argc, argv, i));
      if (o.FurnitureJobs < 1)
        Usage();
    } else if (a == "--classic") {
      o.Classic = true;
    } else if (a == "--scale") {
      o.Scale = true;
    } else if (a == "--compare") {
      o.CompareJobs = int32_t(NumberArg(argc, argv, i));
      if (o.CompareJobs < 1)
        Usage();
    } else if (!a.empty() && a[0] == '-') {
      Usage();
    } else {
      o.Files.push_back(a);
    }
  }
  if (int(!o.Files.empty()) + int(o.RandomPieces > 0) + int(o.CompareJobs > 0) + int(o.Classic) +
          int(o.Scale) + int(o.FurnitureJobs > 0) !=
      1)
    Usage();
  return o;
}

// The numbers at the start of a line, up to the first word.
std::vector<long long> LeadingNumbers(const std::string& line) {
  std::vector<long long> out;
  std::istringstream in(line);
  std::string word;
  while (in >> word) {
    char* end = nullptr;
    const long long v = std::strtoll(word.c_str(), &end, 10);
    if (end == word.c_str() || *end != 0)
      break;
    out.push_back(v);
  }
  return out;
}

bool ReadInstances(const std::string& path, std::vector<Instance>& out) {
  std::ifstream file(path);
  if (!file) {
    std::fprintf(stderr, "%s: cannot be read\n", path.c_str());
    return false;
  }
  std::vector<std::vector<long long>> lines;
  std::string line;
  while (std::getline(file, line)) {
    std::vector<long long> nums = LeadingNumbers(line);
    if (!nums.empty())
      lines.push_back(std::move(nums));
  }
  size_t at = 0;
  while (at < lines.size()) {
    if (at + 4 > lines.size())
      break;
    const long long n = lines[at + 1][0];
    const std::vector<long long>& numbers = lines[at + 2];
    const std::vector<long long>& bin = lines[at + 3];
    if (n < 1 || bin.size() < 2 || at + 4 + size_t(n) > lines.size()) {
      std::fprintf(stderr, "%s: instance at record %zu is malformed\n", path.c_str(), at);
      return false;
    }
    Instance inst;
    inst.Name = path + "#" + std::to_string(numbers.size() > 1 ? numbers[1] : numbers[0]);
    inst.Sheets.push_back(
        SheetRowValues{int32_t(bin[0]), int32_t(bin[1]), int32_t(std::min<long long>(n, MaxUsedSheets))});
    for (long long k = 0; k < n; ++k) {
      const std::vector<long long>& item = lines[at + 4 + size_t(k)];
      if (item.size() < 2) {
        std::fprintf(stderr, "%s: item line %lld of %s is malformed\n", path.c_str(), k + 1,
                     inst.Name.c_str());
        return false;
      }
      PartRowValues p;
      p.Length = int32_t(item[0]);
      p.Width = int32_t(item[1]);
      p.Quantity = 1;
      inst.Parts.push_back(p);
    }
    out.push_back(std::move(inst));
    at += 4 + size_t(n);
  }
  return true;
}

// A kitchen-and-wardrobe sort of job: sides, shelves, doors and backs.
Instance RandomJob(int32_t pieces, int32_t rows) {
  JobRandom random(20240601, 0);
  Instance inst;
  inst.Name = "random-" + std::to_string(pieces) + "x" + std::to_string(rows);
  inst.Kerf = 4;
  inst.Sheets.push_back(SheetRowValues{28000, 20700, std::min(pieces, MaxUsedSheets)});
  for (int32_t r = 0; r < rows; ++r) {
    PartRowValues p;
    p.Length = 1500 + int32_t(random.Below(10501));  // 150 to 1200 mm
    p.Width = 1000 + int32_t(random.Below(7001));    // 100 to 800 mm
    p.Quantity = 1;
    p.NoRotate = random.Below(100) < 15 ? 1 : 0;  // grain runs along the length
    inst.Parts.push_back(p);
  }
  for (int32_t k = rows; k < pieces; ++k)
    inst.Parts[random.Below(uint32_t(rows))].Quantity += 1;
  return inst;
}

uint64_t Checksum(const AutoResult& r) {
  uint64_t h = 1469598103934665603ull;
  auto mix = [&](int64_t v) {
    for (int i = 0; i < 8; ++i) {
      h ^= uint64_t(v >> (8 * i)) & 0xff;
      h *= 1099511628211ull;
    }
  };
  for (const PlacedPartRecord& p : r.PlacedParts) {
    for (int64_t v : {p.SheetNo, p.X, p.Y, p.X1, p.Y1, p.Rotated, p.PartId})
      mix(v);
  }
  for (const OffcutRecord& o : r.Offcuts) {
    for (int64_t v : {o.SheetNo, o.X, o.Y, o.X1, o.Y1})
      mix(v);
  }
  for (int64_t v : {int64_t(r.PanelCount), int64_t(r.factor), r.cutLength, int64_t(r.Trial)})
    mix(v);
  return h;
}

// The sheets of the result whose pieces and offcuts cannot be cut apart.
int64_t UncuttableSheets(const AutoResult& r) {
  std::map<int32_t, std::vector<AutoCell>> sheets;
  for (const PlacedPartRecord& p : r.PlacedParts)
    sheets[p.SheetNo].push_back(AutoCell{p.X, p.Y, p.X1, p.Y1, 0});
  for (const OffcutRecord& o : r.Offcuts)
    sheets[o.SheetNo].push_back(AutoCell{o.X, o.Y, o.X1, o.Y1, 0});
  int64_t count = 0;
  for (auto& [sheet, boxes] : sheets)
    count += AutoBoxesCuttable(boxes) ? 0 : 1;
  return count;
}

struct Totals {
  int64_t Instances = 0;
  int64_t Uncuttable = 0;
  int64_t Pieces = 0;
  int64_t Sheets = 0;
  int64_t Placed = 0;
  double Ms = 0;
};

bool RunInstance(const Options& o, const Instance& inst, Totals& totals) {
  try {
    const OptimizerInput in = MakeOptimizerInput(inst.Sheets, inst.Parts, inst.Kerf);
    AutoResult r;
    const auto start = std::chrono::steady_clock::now();
    if (o.Reference) {
      AutoReferenceOptimizer opt;
      opt.SetSeed(o.Seed);
      opt.Init(in.PartRows.data(), in.UsedSheets.data(), int32_t(in.PartRows.size()),
               int32_t(in.UsedSheets.size()), o.Trials);
      opt.Run();
      r = opt.Result();
    } else {
      AutoOptimizer opt;
      opt.SetSeed(o.Seed);
      opt.SetThreadCount(o.Threads);
      opt.Init(in.PartRows.data(), in.UsedSheets.data(), int32_t(in.PartRows.size()),
               int32_t(in.UsedSheets.size()), o.Trials);
      opt.Run();
      r = opt.Result();
    }
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    std::printf("%s n %d sheets %d placed %d factor %d cut %lld ms %.1f layout %016llx\n", inst.Name.c_str(),
                in.PartsToPlace, r.PanelCount, r.PlacedCount, r.factor, (long long)r.cutLength, ms,
                (unsigned long long)Checksum(r));
    totals.Instances += 1;
    totals.Uncuttable += UncuttableSheets(r);
    totals.Pieces += in.PartsToPlace;
    totals.Sheets += r.PanelCount;
    totals.Placed += r.PlacedCount;
    totals.Ms += ms;
    return true;
  } catch (const Exception& e) {
    std::fprintf(stderr, "%s: %s\n", inst.Name.c_str(), e.what());
    return false;
  }
}

// Cabinets and wardrobes on full boards: sides, shelves, fronts and backs
// in whole steps of 1, 10 or 50 mm.
Instance FurnitureJob(uint32_t seed) {
  JobRandom random(seed, 1);
  auto in = [&](int32_t lo, int32_t hi) { return lo + int32_t(random.Below(uint32_t(hi - lo + 1))); };
  static const int32_t steps[] = {1, 10, 50};
  const int32_t step = steps[seed % 3];
  auto mm = [&](int32_t lo, int32_t hi) { return in(lo / step, hi / step) * step * 10; };
  Instance inst;
  inst.Name = "furniture-" + std::to_string(seed);
  inst.Kerf = 40;
  inst.Sheets.push_back(SheetRowValues{28000, 20700, 200});
  const int32_t rows = in(5, 40);
  for (int32_t r = 0; r < rows; ++r) {
    PartRowValues p;
    switch (in(0, 4)) {
      case 0:
        p.Length = mm(600, 2200), p.Width = mm(300, 600);
        break;
      case 1:
        p.Length = mm(300, 1200), p.Width = mm(250, 600);
        break;
      case 2:
        p.Length = mm(250, 1000), p.Width = mm(80, 250);
        break;
      case 3:
        p.Length = mm(500, 1800), p.Width = mm(400, 1000);
        break;
      default:
        p.Length = mm(100, 2000), p.Width = mm(50, 1000);
        break;
    }
    p.Quantity = in(1, 12);
    p.NoRotate = in(0, 9) < 2 ? 1 : 0;
    inst.Parts.push_back(p);
  }
  return inst;
}

// Square bins and random items in the manner of the classic classes:
// small, large, long or mixed items, turning allowed, no kerf.
Instance BinJob(uint32_t seed) {
  JobRandom random(seed, 2);
  auto in = [&](int32_t lo, int32_t hi) { return lo + int32_t(random.Below(uint32_t(hi - lo + 1))); };
  const int32_t side = in(1, 10) * 10;
  const int32_t items = in(20, 100);
  Instance inst;
  inst.Name = "bins-" + std::to_string(seed);
  inst.Sheets.push_back(SheetRowValues{side, side, items});
  const int32_t kind = in(0, 3);
  for (int32_t i = 0; i < items; ++i) {
    PartRowValues p;
    switch (kind) {
      case 0:
        p.Length = in(1, side / 2), p.Width = in(1, side / 2);
        break;
      case 1:
        p.Length = in(side / 3, side), p.Width = in(side / 3, side);
        break;
      case 2:
        p.Length = in(side * 2 / 3, side), p.Width = in(1, side / 2);
        break;
      default:
        p.Length = in(1, side), p.Width = in(1, side);
        break;
    }
    p.Quantity = 1;
    inst.Parts.push_back(p);
  }
  return inst;
}

// The ten classic classes of two-dimensional bin packing: six with items
// uniform in a range on square bins of 10 to 300, and four that mix long,
// wide, large and small items on bins of 100, one kind making 70 % of the
// items. Five sizes of 20 to 100 items, ten instances each.
std::vector<Instance> ClassicInstances() {
  std::vector<Instance> out;
  JobRandom random(19870101, 3);
  auto in = [&](int32_t lo, int32_t hi) { return lo + int32_t(random.Below(uint32_t(hi - lo + 1))); };
  struct Uniform {
    int32_t Bin, Lo, Hi;
  };
  static const Uniform uniform[6] = {{10, 1, 10},  {30, 1, 10},   {40, 1, 35},
                                     {100, 1, 35}, {100, 1, 100}, {300, 1, 100}};
  for (int32_t cls = 1; cls <= 10; ++cls) {
    for (int32_t n = 20; n <= 100; n += 20) {
      for (int32_t k = 1; k <= 10; ++k) {
        Instance inst;
        inst.Name = "class" + std::to_string(cls) + "-" + std::to_string(n) + "#" + std::to_string(k);
        const int32_t bin = cls <= 6 ? uniform[cls - 1].Bin : 100;
        inst.Sheets.push_back(SheetRowValues{bin, bin, n});
        for (int32_t i = 0; i < n; ++i) {
          PartRowValues p;
          p.Quantity = 1;
          if (cls <= 6) {
            p.Length = in(uniform[cls - 1].Lo, uniform[cls - 1].Hi);
            p.Width = in(uniform[cls - 1].Lo, uniform[cls - 1].Hi);
          } else {
            // Kinds 1 long, 2 wide, 3 large, 4 small; class 7 + j favours kind j + 1.
            const int32_t draw = in(0, 9);
            const int32_t kind = draw < 7 ? cls - 6 : 1 + (cls - 6 + draw - 7) % 4;
            switch (kind) {
              case 1:
                p.Length = in(bin * 2 / 3, bin), p.Width = in(1, bin / 2);
                break;
              case 2:
                p.Length = in(1, bin / 2), p.Width = in(bin * 2 / 3, bin);
                break;
              case 3:
                p.Length = in(bin / 2, bin), p.Width = in(bin / 2, bin);
                break;
              default:
                p.Length = in(1, bin / 2), p.Width = in(1, bin / 2);
                break;
            }
          }
          inst.Parts.push_back(p);
        }
        out.push_back(std::move(inst));
      }
    }
  }
  return out;
}

double CpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return double(usage.ru_utime.tv_sec) + double(usage.ru_stime.tv_sec) +
         (double(usage.ru_utime.tv_usec) + double(usage.ru_stime.tv_usec)) / 1e6;
}

// Both merge rules over one set of jobs; false when a job failed.
bool CompareRules(const Options& o, const char* set, Instance (*make)(uint32_t)) {
  int64_t sheets[2] = {0, 0};
  int64_t placed[2] = {0, 0};
  double wall[2] = {0, 0};
  double cpu[2] = {0, 0};
  const AutoMergeRule rules[2] = {AutoMergeRule::AnyEdge, AutoMergeRule::Cuttable};
  int64_t pieces = 0;
  for (int32_t j = 1; j <= o.CompareJobs; ++j) {
    const Instance inst = make(uint32_t(j));
    try {
      const OptimizerInput in = MakeOptimizerInput(inst.Sheets, inst.Parts, inst.Kerf);
      pieces += in.PartsToPlace;
      for (int k = 0; k < 2; ++k) {
        AutoOptimizer opt;
        opt.SetSeed(o.Seed + uint64_t(j));
        opt.SetThreadCount(o.Threads);
        opt.SetMergeRule(rules[k]);
        opt.Init(in.PartRows.data(), in.UsedSheets.data(), int32_t(in.PartRows.size()),
                 int32_t(in.UsedSheets.size()), o.Trials);
        const double c0 = CpuSeconds();
        const auto start = std::chrono::steady_clock::now();
        opt.Run();
        wall[k] += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        cpu[k] += CpuSeconds() - c0;
        sheets[k] += opt.Result().PanelCount;
        placed[k] += opt.Result().PlacedCount;
      }
    } catch (const Exception& e) {
      std::fprintf(stderr, "%s: %s\n", inst.Name.c_str(), e.what());
      return false;
    }
  }
  std::printf("%-9s jobs %d pieces %lld trials %d\n", set, o.CompareJobs, (long long)pieces, o.Trials);
  const char* names[2] = {"any edge", "cuttable"};
  for (int k = 0; k < 2; ++k)
    std::printf("  %-8s sheets %lld placed %lld wall %.2f s cpu %.2f s\n", names[k], (long long)sheets[k],
                (long long)placed[k], wall[k], cpu[k]);
  std::printf("  sheets cuttable / any edge: %+.3f %%\n",
              sheets[0] > 0 ? 100.0 * double(sheets[1] - sheets[0]) / double(sheets[0]) : 0.0);
  return true;
}

// Small jobs beside the large one, so that a change that helps one and
// hurts the other shows.
bool Scale(const Options& o) {
  struct Size {
    int32_t Pieces, Rows, Trials, Threads;
  };
  static const Size sizes[] = {{100, 15, 1000, 1},    {500, 40, 200, 1},   {2000, 120, 50, 1},
                               {10000, 400, 20, 1},   {100, 100, 1000, 1}, {10000, 10000, 20, 1},
                               {10000, 10000, 500, 0}};
  std::printf("%-22s %7s %6s %7s %8s %10s %12s %7s %6s\n", "job", "pieces", "rows", "trials", "threads",
              "cpu s", "us/trial", "sheets", "uncut");
  for (const Size& size : sizes) {
    const Instance inst = RandomJob(size.Pieces, size.Rows);
    try {
      const OptimizerInput in = MakeOptimizerInput(inst.Sheets, inst.Parts, inst.Kerf);
      AutoOptimizer opt;
      opt.SetSeed(o.Seed);
      opt.SetThreadCount(size.Threads);
      opt.Init(in.PartRows.data(), in.UsedSheets.data(), int32_t(in.PartRows.size()),
               int32_t(in.UsedSheets.size()), size.Trials);
      const double c0 = CpuSeconds();
      opt.Run();
      const double cpu = CpuSeconds() - c0;
      std::printf("%-22s %7d %6d %7d %8s %10.3f %12.1f %7d %6lld\n", inst.Name.c_str(), size.Pieces,
                  size.Rows, size.Trials, size.Threads == 1 ? "1" : "all", cpu, cpu * 1e6 / size.Trials,
                  opt.Result().PanelCount, (long long)UncuttableSheets(opt.Result()));
    } catch (const Exception& e) {
      std::fprintf(stderr, "%s: %s\n", inst.Name.c_str(), e.what());
      return false;
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const Options o = ParseOptions(argc, argv);
  if (o.CompareJobs > 0) {
    const bool ok = CompareRules(o, "furniture", FurnitureJob) && CompareRules(o, "bins", BinJob);
    return ok ? 0 : 1;
  }
  if (o.Scale)
    return Scale(o) ? 0 : 1;
  std::vector<Instance> instances;
  bool ok = true;
  if (o.Classic) {
    instances = ClassicInstances();
  } else if (o.FurnitureJobs > 0) {
    for (int32_t j = 1; j <= o.FurnitureJobs; ++j)
      instances.push_back(FurnitureJob(uint32_t(j)));
  } else if (o.RandomPieces > 0) {
    instances.push_back(RandomJob(o.RandomPieces, o.RandomRows));
  } else {
    for (const std::string& f : o.Files)
      ok &= ReadInstances(f, instances);
  }
  Totals totals;
  for (const Instance& inst : instances)
    ok &= RunInstance(o, inst, totals);
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  std::printf(
      "total instances %lld n %lld sheets %lld placed %lld ms %.1f trials %d %s peak %.1f MB uncuttable "
      "%lld\n",
      (long long)totals.Instances, (long long)totals.Pieces, (long long)totals.Sheets,
      (long long)totals.Placed, totals.Ms, o.Trials, o.Reference ? "reference" : "optimiser",
      double(usage.ru_maxrss) / 1024.0, (long long)totals.Uncuttable);
  return ok ? 0 : 1;
}
