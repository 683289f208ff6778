#pragma once
// The program's one printer: documents begun and ended, pages, a canvas in
// device pixels, orientation and title; and the print dialog that chooses it.
// Documents go to the printer the user chose, or to a PDF file: the one
// chosen in a print dialog or in Printer setup, the one the environment
// variable LUMORA_PRINT_TO_PDF or a test's answer to the print dialog names,
// or, on a computer without any printer, the file the user picks after
// confirming the print dialog. The documents of one print command make one
// print job: one PDF file, or one job in the printer's queue.
#include "platform/PrintSurface.h"

#include <QPageSize>
#include <QPrintDialog>
#include <QPoint>
#include <QString>
#include <memory>

class QPrinter;
class QTextDocument;

enum class TPrinterOrientation { Portrait, Landscape };

class TPrinter : public TPrintSurface {
 public:
  TPrinter();
  ~TPrinter() override;
  TPrinter(const TPrinter&) = delete;
  TPrinter& operator=(const TPrinter&) = delete;

  // The Qt printer that the print dialogs set up.
  QPrinter* Device();

  // Name of the documents begun from now on (the job name in the queue and
  // the PDF's title).
  QString Title;
  // The project the next printouts belong to and what they are (`printout`,
  // "Parts", empty for none): the project's name becomes the Title
  // ("Lumora" without one), and a PDF file the user picks is proposed in its
  // folder (the user's documents folder without one) under its name and
  // the printout's, so that one printout never takes another's file.
  void SetProject(const QString& projectPath, const QString& printout = {});
  // The PDF file proposed for a printout: beside the project, under its
  // name and the printout's ("Hall 3 - Parts.pdf").
  QString ProposedPdfFile() const;
  // For the next document; inside a held job, for the page it begins with.
  void SetOrientation(TPrinterOrientation orientation);
  TPrinterOrientation Orientation() const;
  // The paper of the next document (not of one begun already).
  void SetPaper(const QPageSize& paper);
  QPageSize Paper() const;

  // A new print job, after its print dialog was confirmed: decides where
  // the job's documents go. `pdfFile` (a test's answer) sends them to that
  // file. Without any printer the user picks a PDF file; false when that
  // choice is cancelled (then nothing may be printed).
  bool StartJob(const QString& pdfFile = {});

  // False when the document could not be started; ErrorText() tells why,
  // unless the user cancelled the choice of a PDF file (Cancelled()). A job
  // lasts while the command that started it runs; a document begun outside
  // one (no print dialog before it) starts a job of its own.
  bool BeginDoc();
  void NewPage() override;
  // Finishes the document; false when it did not reach the printer or the
  // file in full, or a page could not be started.
  bool EndDoc();
  // The documents begun from now on go into one job, each from a fresh
  // page, until EndJob; false when the job could not be finished.
  void HoldJob();
  bool EndJob();
  // Drops the document (and a held job) being printed.
  void Abort();
  // Documents begun while set are laid out on the whole sheet of paper: a
  // PDF gets no page margins, and on a printer PrintableOffset() tells where
  // the printable area begins (label sheets).
  bool WholePaper = false;
  // Top-left corner of the printable area on the paper, in device pixels.
  QPoint PrintableOffset();
  bool Printing() const;
  bool Cancelled() const;
  QString ErrorText() const;
  // Shows why the last document failed (nothing for a cancelled choice).
  void ReportFailure() const;

  TCanvas& Canvas() override;
  int PageWidth() override;
  int PageHeight() override;
  int PageNumber() override;
  // Device pixels per inch.
  int Resolution();

  // Prints a text document as a document of its own, `copies` times, each
  // copy from a fresh page: laid out over the whole printable area, without
  // margins, headers or page numbers of its own. A text too wide for the page
  // is set a little smaller, then wrapped. False when it failed or the
  // choice of a PDF file was cancelled.
  bool PrintText(const QTextDocument& document, int copies = 1);

  // The PDF file the last document began went to; empty for a printer.
  QString LastOutputFile() const;

 private:
  struct State;
  std::unique_ptr<State> d;
};

// The program's printer, made on first use.
TPrinter* Printer();

// A document that an exception leaves open is dropped, so the printer is
// free for the next print.
class OpenDocumentGuard {
 public:
  explicit OpenDocumentGuard(TPrinter& printer) : printer(printer) {}
  ~OpenDocumentGuard() {
    if (printer.Printing())
      printer.Abort();
  }
  OpenDocumentGuard(const OpenDocumentGuard&) = delete;
  OpenDocumentGuard& operator=(const OpenDocumentGuard&) = delete;

 private:
  TPrinter& printer;
};

// A printout that needs its own paper and orientation gives the printer's
// back when it ends, so that the next printout does not inherit them.
class PaperGuard {
 public:
  explicit PaperGuard(TPrinter& printer);
  ~PaperGuard();
  PaperGuard(const PaperGuard&) = delete;
  PaperGuard& operator=(const PaperGuard&) = delete;

 private:
  TPrinter& printer;
  QPageSize paper;
  TPrinterOrientation orientation;
};

// The platform's print dialog over the program's printer, answered through
// the dialog layer (tests script it and never wait).
class TPrintDialog : public QPrintDialog {
 public:
  explicit TPrintDialog(QWidget* owner);

  // Runs the dialog modally: the system's printers and a PDF file are
  // offered, with the printer's properties. True when the user confirmed it
  // and the job's output is ready; the printer is then set to one copy,
  // since the printouts repeat their own pages Copies() times.
  bool Execute();
  int Copies() const { return copies; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  int copies = 1;
};
