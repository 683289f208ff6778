#pragma once
// A project that reads goes on as File > Open takes it: its result grouped
// into cutting layouts, and those drawn as the DXF export draws them.
#include "diagram/LayoutGroupingCore.h"
#include "export/dxf.h"
#include "project/ProjectFile.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace Fuzz {

inline void DriveOn(const ProjectRead& read) {
  if (!read.Ok || !read.HasResult)
    return;
  const ProjectJob& job = read.Job;
  // The program takes no more than its tables hold.
  const int32_t used = int32_t(std::min<size_t>(read.UsedSheets.size(), MaxUsedSheets));
  const int32_t placed = int32_t(std::min<size_t>(job.PlacedParts.size(), MaxPlacedParts));
  LayoutGroupingInput input;
  input.usedSheets = read.UsedSheets.data();
  input.usedSheetCount = used;
  input.placedParts = job.PlacedParts.data();
  input.placedPartCount = placed;
  input.sheetRowCount = int32_t(std::min<size_t>(job.Sheets.size(), MaxSheetRows));
  static std::vector<LayoutGroupRecord> groups(MaxLayoutGroups);
  static std::vector<int32_t> rowUse(MaxSheetRows + 1);
  const int32_t count = GroupLayoutsCore(input, groups.data(), rowUse.data());

  DxfJob dxf;
  dxf.LayoutGroups.assign(groups.begin(), groups.begin() + std::clamp(count, 0, MaxLayoutGroups));
  dxf.PlacedParts.assign(job.PlacedParts.begin(), job.PlacedParts.begin() + placed);
  dxf.Offcuts.assign(job.Offcuts.begin(),
                     job.Offcuts.begin() + std::min<size_t>(job.Offcuts.size(), MaxOffcuts));
  dxf.UsedSheets.assign(read.UsedSheets.begin(), read.UsedSheets.begin() + used);
  for (size_t r = 0; r < job.Sheets.size(); ++r)
    dxf.SheetDescriptions[int32_t(r) + 1] = job.Sheets[r][4];
  for (size_t r = 0; r < job.Parts.size(); ++r) {
    DxfPartRow row;
    row.Length = job.Parts[r][1];
    row.Width = job.Parts[r][2];
    row.Initials = job.Parts[r][4];
    for (int e = 0; e < 4; ++e)
      row.Thickness[e] = job.Parts[r][size_t(10 + e)];
    dxf.PartRows[int32_t(r) + 1] = row;
  }
  dxf.DimStyle = job.Measure;
  DxfSettings settings;
  settings.Version = QStringLiteral("AC1009");
  for (int i = 0; i < DxfLayerCount; ++i)
    settings.Layers[i] = {QStringLiteral("L%1").arg(i), i + 1};
  for (int i = 0; i < DxfItemCount; ++i)
    settings.Items[i] = {QStringLiteral("L%1").arg(i), true};
  (void)BuildDxfDocument(dxf, settings);
}

}  // namespace Fuzz
