#pragma once
// A document being printed, page by page: what the drawing code of a
// printout needs of a printer. The printer is the real one; tests record the
// pages instead. Pure code may use it (Qt Core only).
#include "platform/Canvas.h"

class TPrintSurface {
 public:
  virtual ~TPrintSurface() = default;

  // The canvas of the current page; its pen, brush and font are kept from
  // page to page and from one document to the next.
  virtual TCanvas& Canvas() = 0;
  // The printable area of a page in device pixels; (0, 0) is its top-left
  // corner.
  virtual int PageWidth() = 0;
  virtual int PageHeight() = 0;
  // 1 on the first page of the document.
  virtual int PageNumber() = 0;
  // Ends the current page and starts the next one.
  virtual void NewPage() = 0;
};
