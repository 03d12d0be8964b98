// The pages of one PDF document rendered for a print job: on worker threads, each with its own
// copy of the document, a few pages ahead of the page the engine is printing.
#pragma once

#include <QImage>
#include <QSize>
#include <QSizeF>
#include <QString>

#include <atomic>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace Poppler {
class Document;
}

namespace qv::graphics {

// What the pages are rendered for: the printable area in dots at the printer's resolution, and
// whether pages are fitted to it or keep their own size (one point = 1/72 inch).
struct PdfRenderTarget {
  QSize area;
  int dpi = 0;
  bool actualSize = false;
  bool operator==(const PdfRenderTarget&) const = default;
};

// How many threads render PDF pages: $QV620_RENDER_THREADS (1 … 64) when set, else the
// processors the process may run on, at most 4. One: every page is rendered where it is asked for.
int PdfRenderThreads();

class PdfPageRenderer {
 public:
  // Reads the document; null with error set when it is no readable PDF or has no pages.
  static std::shared_ptr<PdfPageRenderer> Open(const QString& path, QString& error);
  PdfPageRenderer(const PdfPageRenderer&) = delete;
  PdfPageRenderer& operator=(const PdfPageRenderer&) = delete;
  ~PdfPageRenderer();  // abandons the pages being rendered and ends the threads

  int PageCount() const { return static_cast<int>(pageSizes_.size()); }
  // The threads that render its pages: PdfRenderThreads(), never more than there are pages.
  // One: each page is rendered where it is asked for.
  int Threads() const { return threads_; }
  // The page's size in points, as it is rendered (its own rotation applied).
  QSizeF PageSize(int index) const { return pageSizes_[static_cast<std::size_t>(index)]; }
  // The resolution the page is rendered at for the target.
  double Dpi(int index, const PdfRenderTarget& target) const;

  // Starts rendering pages for the target from page first on, so that they are ready when asked
  // for. Pages rendered for another target are dropped.
  void RenderAhead(const PdfRenderTarget& target, int first);
  // The page rendered for the target: opaque, at Dpi(); null when it cannot be rendered. Waits
  // for it. The pages before it are let go and the ones after it rendered ahead.
  QImage Page(const PdfRenderTarget& target, int index);

 private:
  struct Slot {
    bool started = false;
    bool done = false;
    QImage image;
  };

  PdfPageRenderer(QString path, std::unique_ptr<Poppler::Document> document, int threads);
  // Under lock_: aims at target from page first on and hands the workers what is now wanted.
  void Aim(const PdfRenderTarget& target, int first);
  void StartWorkers();
  void Work(std::size_t worker);
  // Stops the workers and drops every page; a later request starts again.
  void Release();
  // Lets go of the pages of the document printed before this one.
  void BecomeActive();

  const QString path_;
  std::vector<QSizeF> pageSizes_;
  const int threads_;
  std::unique_ptr<Poppler::Document> firstDocument_;  // used by the first worker, or in place

  std::mutex lock_;
  std::condition_variable changed_;
  PdfRenderTarget target_;
  bool aimed_ = false;
  int first_ = 0;
  std::map<int, Slot> slots_;  // wanted pages, from first_ on
  std::uint64_t generation_ = 0;
  std::size_t serving_ = 0;  // workers started that have not given up (no copy of the document)
  std::atomic<bool> stopping_{false};
  std::vector<std::thread> workers_;
};

}  // namespace qv::graphics
