/*
 * Draws optimiser jobs from seeds, runs the optimiser or its reference on them, and judges what
 * comes back. LayoutFaults checks one result against the geometry and quantities of its job, while
 * ResultDifferences compares two results with each other. Both return text that stays empty when
 * they find nothing. The generators each start their random source with a different second
 * argument. Every draw moves that source on, so adding, dropping or reordering a draw changes the
 * rest of the job for that seed.
 */
#include "support_auto_jobs.h"

#include <algorithm>
#include <map>
#include <sstream>

#include "optimizer/Auto.h"
#include "optimizer/AutoReference.h"

// Sheets of one row stay together. Quantities 2, 0 and 1 give serials 1, 2, 3 with SheetRow 1, 1,
// 3: an empty row yields no sheet but keeps its number. Serial is the position plus one, which is
// how LayoutFaults finds a sheet from a SheetNo.
std::vector<UsedSheetRecord> MakeSheets(const std::vector<StockRow>& rows) {
  std::vector<UsedSheetRecord> sheets;
  for (size_t r = 0; r < rows.size(); ++r) {
    for (int32_t q = 0; q < rows[r].Quantity; ++q) {
      UsedSheetRecord s;
      s.Length = rows[r].Length;
      s.Width = rows[r].Width;
      s.RowQuantity = rows[r].Quantity;
      s.Serial = int32_t(sheets.size()) + 1;
      s.SheetRow = int32_t(r) + 1;
      sheets.push_back(s);
    }
  }
  return sheets;
}

OptimizerPartRow MakePart(int32_t length, int32_t width, int32_t quantity, int32_t partId, int32_t noRotate) {
  OptimizerPartRow p;
  p.Length = length;
  p.Width = width;
  p.Quantity = quantity;
  p.PartId = partId;
  p.NoRotate = noRotate;
  return p;
}

AutoJob RandomAutoJob(uint32_t seed) {
  AutoTrialRandom rnd(seed, -1);
  // Both ends are included, so in(1, 4) can give 1, 2, 3 or 4; hi must not be below lo.
  auto in = [&](int32_t lo, int32_t hi) { return lo + int32_t(rnd.Below(uint32_t(hi - lo + 1))); };
  static const int32_t lengths[] = {120, 200, 240, 300, 600};
  static const int32_t widths[] = {100, 120, 180, 240};
  std::vector<StockRow> stock;
  const int32_t stockRows = in(1, 4);
  for (int32_t r = 0; r < stockRows; ++r) {
    // The first row has no predecessor to copy, so r is tested before anything is drawn.
    if (r > 0 && in(0, 3) == 0) {
      // The same size again in a row of its own.
      stock.push_back(StockRow{stock.back().Length, stock.back().Width, in(1, 4)});
      continue;
    }
    stock.push_back(StockRow{lengths[in(0, 4)], widths[in(0, 3)], in(1, 4)});
  }
  AutoJob job;
  job.Sheets = MakeSheets(stock);
  // About one job in five numbers its parts 100, 107, 114 and so on, so that PartId is no longer
  // the row position plus one.
  const bool oddIds = in(0, 4) == 0;
  const int32_t partRows = in(1, 14);
  for (int32_t i = 0; i < partRows; ++i) {
    const StockRow& s = stock[size_t(in(0, stockRows - 1))];
    int32_t l = 0;
    int32_t h = 0;
    switch (in(0, 9)) {
      case 0:  // fits nowhere, or only turned
        // The excess is measured against the drawn stock row alone; a piece of 120 + 50 can still
        // lie on a sheet of length 200.
        l = s.Length + in(1, 50);
        h = in(10, s.Width);
        break;
      case 1:  // a strip
        l = s.Length;
        h = in(5, 30);
        break;
      case 2:
      case 3:
      case 4:
      case 5:  // divides the sheet
        // The division drops the remainder: 240 / 4 gives 60 and fills the sheet exactly, while
        // 200 / 3 gives 66 and leaves 2 over.
        l = s.Length / in(1, 4);
        h = s.Width / in(1, 4);
        break;
      default:
        l = in(10, s.Length);
        h = in(10, s.Width);
        break;
    }
    // Swapping after the sizes are chosen makes strips and exact divisions run along either side
    // of the sheet.
    if (in(0, 1) == 0)
      std::swap(l, h);
    int32_t quantity = in(0, 9) == 0 ? 0 : in(1, 10);
    // This comes after the ordinary quantity and replaces it, even when that was 0.
    if (in(0, 11) == 0) {
      // Many small pieces: long lists of free rectangles.
      l = in(3, 25);
      h = in(3, 25);
      quantity = in(40, 160);
    }
    // Parts that may not turn get 1 or 2, because any value other than 0 forbids turning.
    const int32_t noRotate = in(0, 9) < 3 ? in(1, 2) : 0;
    job.Parts.push_back(MakePart(l, h, quantity, oddIds ? 100 + 7 * i : i + 1, noRotate));
  }
  return job;
}

AutoJob RandomFurnitureJob(uint32_t seed, int32_t step) {
  AutoTrialRandom rnd(seed, -2);
  auto in = [&](int32_t lo, int32_t hi) { return lo + int32_t(rnd.Below(uint32_t(hi - lo + 1))); };
  // A size in whole steps of millimetres, in tenths.
  auto mm = [&](int32_t lo, int32_t hi) { return in(lo / step, hi / step) * step * 10; };
  std::vector<StockRow> stock = {{28000, 20700, in(2, 12)}};
  if (in(0, 2) == 0)
    stock.push_back({in(0, 1) ? 24400 : 30500, in(0, 1) ? 12200 : 20700, in(1, 6)});
  AutoJob job;
  job.Sheets = MakeSheets(stock);
  // The kerf is 4 mm in tenths and is added to both sides of each part, so 600 x 300 mm becomes
  // 6040 x 3040. The sheets are not enlarged.
  const int32_t kerf = 40;
  const int32_t rows = in(3, 25);
  for (int32_t i = 0; i < rows; ++i) {
    int32_t l = 0;
    int32_t h = 0;
    switch (in(0, 4)) {
      case 0:  // sides and doors
        l = mm(600, 2200);
        h = mm(300, 600);
        break;
      case 1:  // shelves and bottoms
        l = mm(300, 1200);
        h = mm(250, 600);
        break;
      case 2:  // drawer fronts and rails
        l = mm(250, 1000);
        h = mm(80, 250);
        break;
      case 3:  // backs
        l = mm(500, 1800);
        h = mm(400, 1000);
        break;
      default:
        l = mm(100, 2000);
        h = mm(50, 1000);
        break;
    }
    const int32_t noRotate = in(0, 9) < 2 ? 1 : 0;
    job.Parts.push_back(MakePart(l + kerf, h + kerf, in(1, 8), i + 1, noRotate));
  }
  return job;
}

AutoJob RandomBinJob(uint32_t seed, bool noRotate) {
  AutoTrialRandom rnd(seed, -3);
  auto in = [&](int32_t lo, int32_t hi) { return lo + int32_t(rnd.Below(uint32_t(hi - lo + 1))); };
  const int32_t side = in(1, 10) * 10;
  const int32_t items = in(20, 100);
  AutoJob job;
  // There are as many sheets as items and no item is larger than the square side, so each item
  // could have a sheet to itself and stock cannot run short.
  job.Sheets = MakeSheets({{side, side, items}});
  // Small, large, long and wide items in turn, as the classic classes mix them.
  const int32_t kind = in(0, 3);
  for (int32_t i = 0; i < items; ++i) {
    int32_t l = 0;
    int32_t h = 0;
    switch (kind) {
      case 0:
        l = in(1, side / 2), h = in(1, side / 2);
        break;
      case 1:
        l = in(side / 3, side), h = in(side / 3, side);
        break;
      case 2:
        l = in(side * 2 / 3, side), h = in(1, side / 2);
        break;
      default:
        l = in(1, side), h = in(1, side);
        break;
    }
    // Without noRotate nothing is drawn here. The same seed therefore gives different sizes with
    // and without it from the second item on.
    job.Parts.push_back(MakePart(l, h, 1, i + 1, noRotate && in(0, 2) == 0 ? 1 : 0));
  }
  return job;
}

AutoJob RandomManyRowsJob(uint32_t seed, int32_t minRows, int32_t maxRows) {
  AutoTrialRandom rnd(seed, -4);
  auto in = [&](int32_t lo, int32_t hi) { return lo + int32_t(rnd.Below(uint32_t(hi - lo + 1))); };
  const int32_t side = in(10, 30) * 10;
  const int32_t rows = in(minRows, maxRows);
  AutoJob job;
  job.Sheets = MakeSheets({{side, side, rows / 2}, {side, side / 2, rows}});
  for (int32_t i = 0; i < rows; ++i) {
    // Sizes in steps of 5 so that pieces often fill what is left exactly.
    const int32_t l = in(1, side / 10) * 5;
    const int32_t h = in(1, side / 10) * 5;
    job.Parts.push_back(MakePart(l, h, in(0, 3) == 0 ? in(2, 4) : 1, i + 1, in(0, 4) == 0 ? 1 : 0));
  }
  return job;
}

AutoResult RunAuto(const AutoJob& job, int32_t trials, uint64_t seed, int32_t threads, AutoMergeRule rule) {
  AutoOptimizer opt;
  opt.SetSeed(seed);
  opt.SetMergeRule(rule);
  opt.SetThreadCount(threads);
  opt.Init(job.Parts.data(), job.Sheets.data(), int32_t(job.Parts.size()), int32_t(job.Sheets.size()),
           trials);
  opt.Run();
  return opt.Result();
}

// There is no merge rule or thread count to pass here; job, trials and seed are what it shares
// with RunAuto.
AutoResult RunAutoReference(const AutoJob& job, int32_t trials, uint64_t seed) {
  AutoReferenceOptimizer opt;
  opt.SetSeed(seed);
  opt.Init(job.Parts.data(), job.Sheets.data(), int32_t(job.Parts.size()), int32_t(job.Sheets.size()),
           trials);
  opt.Run();
  return opt.Result();
}

namespace {

// The far edges x1 and y1 lie just outside the box. Coordinates are 64-bit so that areas can be
// multiplied and summed without overflow.
struct Box {
  int64_t x, y, x1, y1;
  std::string What;
};

bool Overlap(const Box& a, const Box& b) {
  // Strict comparisons let boxes share an edge: 0 to 100 and 100 to 200 do not overlap.
  return a.x < b.x1 && b.x < a.x1 && a.y < b.y1 && b.y < a.y1;
}

struct Span {
  int64_t x, y, x1, y1;
};

// Whether the boxes can be separated by guillotine cuts: a straight line
// right across their region that enters no box splits them in two, and so
// on in each part. Sorted by their start along an axis, the boxes split
// wherever every box before reaches no further than the next one's start.
bool Separable(std::vector<Span> boxes) {
  // None or one box needs no further cut, which ends the recursion.
  if (boxes.size() <= 1)
    return true;
  for (const bool alongX : {true, false}) {
    auto lo = [&](const Span& b) { return alongX ? b.x : b.y; };
    auto hi = [&](const Span& b) { return alongX ? b.x1 : b.y1; };
    std::sort(boxes.begin(), boxes.end(), [&](const Span& a, const Span& b) { return lo(a) < lo(b); });
    std::vector<std::vector<Span>> parts(1);
    int64_t reach = hi(boxes[0]);
    parts.back().push_back(boxes[0]);
    for (size_t i = 1; i < boxes.size(); ++i) {
      // Equality counts, since a cut may run along a shared edge. Spans 0-50, 30-80 and 80-120
      // give two groups, because the third starts where the reach of 80 ends.
      if (lo(boxes[i]) >= reach)
        parts.emplace_back();
      parts.back().push_back(boxes[i]);
      // An earlier box may reach further than the latest one, so the greatest end is kept.
      reach = std::max(reach, hi(boxes[i]));
    }
    if (parts.size() == 1)
      continue;
    // The first axis that splits the boxes decides. Cuts that separate a whole set also separate
    // any subset of it, so if one group fails, trying the other axis first could not have helped.
    // Each group is smaller than the set, so the recursion ends.
    for (std::vector<Span>& part : parts)
      if (!Separable(std::move(part)))
        return false;
    return true;
  }
  // Neither axis has a cut, as with four 2 x 1 strips laid like a pinwheel around the middle of a
  // 3 x 3 square. Two overlapping boxes also end here.
  return false;
}

bool Separable(const std::vector<Box>& boxes) {
  std::vector<Span> spans;
  spans.reserve(boxes.size());
  for (const Box& b : boxes)
    spans.push_back(Span{b.x, b.y, b.x1, b.y1});
  return Separable(std::move(spans));
}

}  // namespace

std::string LayoutFaults(const AutoJob& job, const AutoResult& result) {
  std::ostringstream out;
  std::map<int32_t, const OptimizerPartRow*> parts;
  int64_t pieces = 0;
  for (const OptimizerPartRow& p : job.Parts) {
    // Part ids must differ: for a repeated id the later row replaces the earlier one here, while
    // the piece total still counts both.
    parts[p.PartId] = &p;
    pieces += p.Quantity;
  }
  const int32_t sheetCount = int32_t(job.Sheets.size());
  std::map<int32_t, std::vector<Box>> onSheet;
  // This holds the same boxes as onSheet at first, but onSheet later receives the offcuts too. The
  // pieces can thus be tested for cuts by themselves.
  std::map<int32_t, std::vector<Box>> piecesOf;
  std::map<int32_t, int32_t> placedOf;
  std::map<int32_t, int32_t> piecesOn;
  for (size_t i = 0; i < result.PlacedParts.size(); ++i) {
    const PlacedPartRecord& r = result.PlacedParts[i];
    const std::string what = "piece " + std::to_string(i) + " (part " + std::to_string(r.PartId) + ")";
    if (r.SheetNo < 1 || r.SheetNo > sheetCount) {
      out << what << " names sheet " << r.SheetNo << "\n";
      // Records with a bad sheet or part are reported and then skipped, which keeps the lookups
      // below in range; they are also missing from the counts per part and sheet.
      continue;
    }
    const auto it = parts.find(r.PartId);
    if (it == parts.end()) {
      out << what << " names an unknown part\n";
      continue;
    }
    const OptimizerPartRow& p = *it->second;
    const UsedSheetRecord& s = job.Sheets[size_t(r.SheetNo - 1)];
    if (r.X < 0 || r.Y < 0 || r.X1 > s.Length || r.Y1 > s.Width)
      out << what << " lies outside its sheet\n";
    const int32_t dx = r.X1 - r.X;
    const int32_t dy = r.Y1 - r.Y;
    if (r.Rotated == 0 && (dx != p.Length || dy != p.Width))
      out << what << " has the wrong extents\n";
    if (r.Rotated == 1 && (dx != p.Width || dy != p.Length))
      out << what << " has the wrong turned extents\n";
    if (r.Rotated == 1 && p.NoRotate != 0)
      out << what << " is turned although its part may not turn\n";
    if (r.Rotated != 0 && r.Rotated != 1)
      out << what << " has Rotated " << r.Rotated << "\n";
    ++placedOf[r.PartId];
    ++piecesOn[r.SheetNo];
    onSheet[r.SheetNo].push_back(Box{r.X, r.Y, r.X1, r.Y1, what});
    piecesOf[r.SheetNo].push_back(Box{r.X, r.Y, r.X1, r.Y1, what});
  }
  for (const auto& [sheet, boxes] : piecesOf)
    if (!Separable(boxes))
      out << "the pieces of sheet " << sheet << " cannot be cut apart with guillotine cuts\n";
  // Only ids found in the job were counted, so parts[id] always finds a row and never inserts a
  // null pointer.
  for (const auto& [id, count] : placedOf)
    if (count > parts[id]->Quantity)
      out << "part " << id << " has " << count << " pieces placed\n";
  for (size_t i = 0; i < result.Offcuts.size(); ++i) {
    const OffcutRecord& o = result.Offcuts[i];
    const std::string what = "offcut " + std::to_string(i);
    if (o.SheetNo < 1 || o.SheetNo > sheetCount) {
      out << what << " names sheet " << o.SheetNo << "\n";
      continue;
    }
    const UsedSheetRecord& s = job.Sheets[size_t(o.SheetNo - 1)];
    // Empty rectangles are refused here because they would add nothing to the area and so pass the
    // cover check unnoticed.
    if (o.X < 0 || o.Y < 0 || o.X1 > s.Length || o.Y1 > s.Width || o.X >= o.X1 || o.Y >= o.Y1)
      out << what << " is not a rectangle inside its sheet\n";
    // Looking up with count leaves the map unchanged. Indexing would add the sheet and raise the
    // number of used sheets compared with PanelCount.
    if (piecesOn.count(o.SheetNo) == 0)
      out << what << " lies on a sheet without pieces\n";
    onSheet[o.SheetNo].push_back(Box{o.X, o.Y, o.X1, o.Y1, what});
  }
  // Being inside the sheet, not overlapping and adding up to its area together prove an exact
  // cover. Area alone would not, as an overlap could hide a gap of the same size.
  for (const auto& [sheet, boxes] : onSheet) {
    int64_t area = 0;
    for (size_t a = 0; a < boxes.size(); ++a) {
      area += (boxes[a].x1 - boxes[a].x) * (boxes[a].y1 - boxes[a].y);
      for (size_t b = a + 1; b < boxes.size(); ++b)
        if (Overlap(boxes[a], boxes[b]))
          out << boxes[a].What << " and " << boxes[b].What << " overlap on sheet " << sheet << "\n";
    }
    const UsedSheetRecord& s = job.Sheets[size_t(sheet - 1)];
    if (area != int64_t(s.Length) * s.Width)
      out << "pieces and offcuts of sheet " << sheet << " cover " << area << " of "
          << int64_t(s.Length) * s.Width << "\n";
    if (!Separable(boxes))
      out << "the pieces and offcuts of sheet " << sheet << " cannot be cut apart with guillotine cuts\n";
  }
  if (result.PlacedCount != int32_t(result.PlacedParts.size()))
    out << "PlacedCount " << result.PlacedCount << " for " << result.PlacedParts.size() << " records\n";
  // PieceCount is held against the quantities asked for, whether or not those pieces were placed.
  if (result.PieceCount != pieces)
    out << "PieceCount " << result.PieceCount << " for " << pieces << " pieces\n";
  if (result.PanelCount != int32_t(piecesOn.size()))
    out << "PanelCount " << result.PanelCount << " for " << piecesOn.size() << " sheets with pieces\n";
  return out.str();
}

std::string ResultDifferences(const AutoResult& a, const AutoResult& b) {
  std::ostringstream out;
  auto field = [&](const char* name, int64_t x, int64_t y) {
    if (x != y)
      out << name << ": " << x << " / " << y << "\n";
  };
  field("Trial", a.Trial, b.Trial);
  field("PanelCount", a.PanelCount, b.PanelCount);
  field("PlacedCount", a.PlacedCount, b.PlacedCount);
  field("PieceCount", a.PieceCount, b.PieceCount);
  field("factor", a.factor, b.factor);
  field("cutLength", a.cutLength, b.cutLength);
  field("Failed", a.Failed, b.Failed);
  field("placed records", int64_t(a.PlacedParts.size()), int64_t(b.PlacedParts.size()));
  field("offcut records", int64_t(a.Offcuts.size()), int64_t(b.Offcuts.size()));
  // Only the common length is walked, because differing record counts are already reported above.
  for (size_t i = 0; i < std::min(a.PlacedParts.size(), b.PlacedParts.size()); ++i) {
    const PlacedPartRecord& p = a.PlacedParts[i];
    const PlacedPartRecord& q = b.PlacedParts[i];
    if (p.SheetNo != q.SheetNo || p.X != q.X || p.Y != q.Y || p.X1 != q.X1 || p.Y1 != q.Y1 ||
        p.Rotated != q.Rotated || p.PartId != q.PartId) {
      out << "placed record " << i << " differs\n";
      // One report is enough: a single early change can shift all records after it.
      break;
    }
  }
  for (size_t i = 0; i < std::min(a.Offcuts.size(), b.Offcuts.size()); ++i) {
    const OffcutRecord& p = a.Offcuts[i];
    const OffcutRecord& q = b.Offcuts[i];
    if (p.SheetNo != q.SheetNo || p.X != q.X || p.Y != q.Y || p.X1 != q.X1 || p.Y1 != q.Y1) {
      out << "offcut record " << i << " differs\n";
      break;
    }
  }
  return out.str();
}
