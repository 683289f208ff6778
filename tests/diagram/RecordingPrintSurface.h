#pragma once
// A print surface that records what each page receives, with the fixed text
// metrics of the recording canvas.
#include "platform/PrintSurface.h"

#include <QStringList>
#include <string>
#include <vector>

// Lines as one text, so a failed comparison shows them readably.
inline std::string Joined(const QStringList& lines) {
  return lines.join('\n').toStdString();
}

class RecordingPrintSurface : public TPrintSurface {
 public:
  TRecordingCanvas canvas;
  int Width = 1000;
  int Height = 800;
  // Index into canvas.Ops where each page begins; the first page begins at 0.
  std::vector<size_t> pageStarts{0};

  TCanvas& Canvas() override { return canvas; }
  int PageWidth() override { return Width; }
  int PageHeight() override { return Height; }
  int PageNumber() override { return int(pageStarts.size()); }
  void NewPage() override { pageStarts.push_back(canvas.Ops.size()); }

  int Pages() const { return int(pageStarts.size()); }
  // The operations of page n (from 0).
  std::vector<TCanvasOp> Page(int n) const {
    const size_t from = pageStarts[size_t(n)];
    const size_t to = size_t(n) + 1 < pageStarts.size() ? pageStarts[size_t(n) + 1] : canvas.Ops.size();
    return {canvas.Ops.begin() + long(from), canvas.Ops.begin() + long(to)};
  }
  // "x,y text" of the texts of page n.
  QStringList Texts(int n) const {
    QStringList texts;
    for (const TCanvasOp& op : Page(n))
      if (op.kind == TCanvasOp::Text)
        texts << QStringLiteral("%1,%2 %3").arg(op.rect.Left).arg(op.rect.Top).arg(op.text);
    return texts;
  }
};
