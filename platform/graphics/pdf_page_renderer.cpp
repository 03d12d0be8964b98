// PDF pages rendered ahead on worker threads, one copy of the document per thread.
#include "platform/graphics/pdf_page_renderer.h"

#include <poppler-qt6.h>

#include <QVariant>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <system_error>

#include "platform/base/interruptions_blocked.h"
#include "platform/base/processors_allowed.h"
#include "platform/graphics/fit_centred.h"
#include "platform/graphics/font_setup.h"
#include "platform/graphics/page_memory.h"
#include "platform/graphics/page_source.h"

namespace qv::graphics {
namespace {

constexpr double kPointsPerInch = 72.0;
// Beyond four, the engine on the printing thread is what a job waits for, while each thread
// holds memory of its own for the pages it renders.
constexpr int kMostDefaultThreads = 4;
constexpr int kMostThreads = 64;
// Rendered pages held at once (4 bytes a dot), beyond the page being printed and the next one:
// about ten cards, or one page of the largest paper.
constexpr double kMostBytesAhead = 96.0 * 1024 * 1024;

// Each copy reads the file as it renders, as one copy would: the file is never read whole.
std::unique_ptr<Poppler::Document> LoadDocument(const QString& path) {
  std::unique_ptr<Poppler::Document> document = Poppler::Document::load(path);
  if (!document || document->isLocked()) return nullptr;
  document->setRenderHint(Poppler::Document::Antialiasing, true);
  document->setRenderHint(Poppler::Document::TextAntialiasing, true);
  return document;
}

bool ShouldStop(const QVariant& stop) {
  return reinterpret_cast<const std::atomic<bool>*>(stop.value<quintptr>())->load();
}

bool StopAtOnce(const QVariant&) { return true; }

// Poppler sets up its colour management on the first render of the process without a lock, and
// renders on several threads at once would corrupt memory doing so: the process's first render
// runs alone, whichever thread and document it is, while any other waits for it.
std::once_flag g_firstRender;

// Renders, alone when it is the process's first render.
template <typename Render>
QImage RenderAloneIfFirst(const Render& render) {
  QImage image;
  bool rendered = false;
  std::call_once(g_firstRender, [&] {
    image = render();
    rendered = true;
  });
  return rendered ? image : render();
}

// Workers make that first render one of nothing, so that they do not wait for a whole page. (A
// document of one page has no workers: its own render is the one that runs alone, if first.)
void PrepareForThreads(Poppler::Document& document) {
  RenderAloneIfFirst([&] {
    std::unique_ptr<Poppler::Page> page(document.page(0));
    return page ? page->renderToImage(1, 1, 0, 0, 1, 1, Poppler::Page::Rotate0, nullptr, nullptr, StopAtOnce, {})
                : QImage();
  });
}

// The part of the page that is rendered: all of it, or for pages at their own size only what
// can land on the area.
QRect RenderedPart(QSizeF points, double dpi, const PdfRenderTarget& target) {
  if (!target.actualSize) return QRect(-1, -1, -1, -1);
  const int width = static_cast<int>(points.width() * dpi / kPointsPerInch + 0.5);
  const int height = static_cast<int>(points.height() * dpi / kPointsPerInch + 0.5);
  return QRect(0, 0, std::min(width, target.area.width()), std::min(height, target.area.height()));
}

// The page at dpi, opaque; null when it cannot be rendered or stop was set on the way.
QImage RenderPage(Poppler::Document& document, int index, double dpi, QRect part, const std::atomic<bool>* stop) {
  if (!(dpi > 0)) return {};
  std::unique_ptr<Poppler::Page> page(document.page(index));
  if (!page) return {};
  // The renderer's bitmap and the picture made of it.
  const QSizeF points = page->pageSizeF();
  PreferHugePagesForPicture(part.isValid() ? 1.0 * part.width() * part.height()
                                           : (points.width() * dpi / kPointsPerInch + 1) *
                                                 (points.height() * dpi / kPointsPerInch + 1));
  // Read once, usually in the background while the job opened.
  WaitForFontSetup();
  const QImage image = RenderAloneIfFirst([&] {
    if (stop == nullptr) return page->renderToImage(dpi, dpi, part.x(), part.y(), part.width(), part.height());
    return page->renderToImage(dpi, dpi, part.x(), part.y(), part.width(), part.height(), Poppler::Page::Rotate0,
                               nullptr, nullptr, ShouldStop, QVariant::fromValue(reinterpret_cast<quintptr>(stop)));
  });
  if (stop != nullptr && stop->load()) return {};
  if (image.isNull()) return {};
  // The renderer's opaque pictures are drawn as they are; one with an alpha channel is flattened.
  return image.hasAlphaChannel() ? OpaqueBgrImage(image) : image;
}

// The renderer whose pages are printed now; the one before it lets its pages go.
std::mutex g_activeLock;
PdfPageRenderer* g_active = nullptr;
std::atomic<bool> g_warmUpStarted{false};

}  // namespace

int PdfRenderThreads() {
  if (const char* text = std::getenv("QV620_RENDER_THREADS"); text != nullptr && *text != '\0') {
    char* end = nullptr;
    const long wanted = std::strtol(text, &end, 10);
    if (*end == '\0' && wanted >= 1 && wanted <= kMostThreads) return static_cast<int>(wanted);
  }
  return std::min(ProcessorsAllowed(), kMostDefaultThreads);
}

std::shared_ptr<PdfPageRenderer> PdfPageRenderer::Open(const QString& path, QString& error) {
  std::unique_ptr<Poppler::Document> document = LoadDocument(path);
  if (!document) {
    error = QStringLiteral("cannot read %1: not a readable PDF document").arg(path);
    return nullptr;
  }
  if (document->numPages() <= 0) {
    error = QStringLiteral("cannot read %1: the PDF document has no pages").arg(path);
    return nullptr;
  }
  // Never more threads than pages. A document of one page is rendered where it is drawn: the
  // printing thread would only wait for it, and a worker's fresh heap and the hand-over cost
  // a card several milliseconds.
  const int threads = std::min(PdfRenderThreads(), document->numPages());
  std::shared_ptr<PdfPageRenderer> renderer(new PdfPageRenderer(path, std::move(document), threads));
  // The first worker prepares for the others while the job opens.
  if (renderer->threads_ > 1 && !g_warmUpStarted.exchange(true)) {
    std::lock_guard lock(renderer->lock_);
    renderer->StartWorkers();
  }
  return renderer;
}

PdfPageRenderer::PdfPageRenderer(QString path, std::unique_ptr<Poppler::Document> document, int threads)
    : path_(std::move(path)), threads_(threads), firstDocument_(std::move(document)) {
  const int pages = firstDocument_->numPages();
  pageSizes_.reserve(static_cast<std::size_t>(pages));
  for (int i = 0; i < pages; ++i) {
    std::unique_ptr<Poppler::Page> page(firstDocument_->page(i));
    pageSizes_.push_back(page ? page->pageSizeF() : QSizeF());
  }
}

PdfPageRenderer::~PdfPageRenderer() {
  {
    std::lock_guard active(g_activeLock);
    if (g_active == this) g_active = nullptr;
  }
  Release();
}

double PdfPageRenderer::Dpi(int index, const PdfRenderTarget& target) const {
  const QSizeF points = PageSize(index);
  if (target.actualSize) return points.isEmpty() ? 0 : target.dpi;
  const QRectF fitted = FitCentred(points, QSizeF(target.area));
  if (fitted.isEmpty()) return 0;
  return fitted.width() / points.width() * kPointsPerInch;
}

void PdfPageRenderer::RenderAhead(const PdfRenderTarget& target, int first) {
  BecomeActive();
  if (threads_ <= 1) return;
  std::lock_guard lock(lock_);
  Aim(target, first);
  StartWorkers();
}

QImage PdfPageRenderer::Page(const PdfRenderTarget& target, int index) {
  BecomeActive();
  std::unique_lock lock(lock_);
  const bool same = aimed_ && target_ == target && first_ == index;
  if (!same) Aim(target, index);
  if (!same && threads_ > 1) StartWorkers();
  Slot& slot = slots_[index];
  changed_.wait(lock, [&] { return slot.done || serving_ == 0; });
  if (!slot.done) {
    // One thread, or no worker could start: the page is rendered here.
    const double dpi = Dpi(index, target);
    slot.image = RenderPage(*firstDocument_, index, dpi, RenderedPart(PageSize(index), dpi, target), nullptr);
    slot.started = slot.done = true;
  }
  return slot.image;
}

void PdfPageRenderer::Aim(const PdfRenderTarget& target, int first) {
  if (!aimed_ || !(target_ == target)) {
    slots_.clear();
    ++generation_;
    target_ = target;
    aimed_ = true;
  }
  first_ = first;
  slots_.erase(slots_.begin(), slots_.lower_bound(first));
  if (threads_ <= 1) {
    slots_.erase(slots_.upper_bound(first), slots_.end());
    return;
  }
  // The page asked for, the next one, and more while they fit in memory and threads are free.
  const int most = 1 + threads_;
  double bytes = 0;
  for (int index = first; index < PageCount() && index - first < most; ++index) {
    const double dpi = Dpi(index, target);
    const QRect part = RenderedPart(PageSize(index), dpi, target);
    bytes += part.isValid() ? 4.0 * part.width() * part.height()
                            : 4.0 * (PageSize(index).width() * dpi / kPointsPerInch + 1) *
                                  (PageSize(index).height() * dpi / kPointsPerInch + 1);
    if (index - first >= 2 && bytes > kMostBytesAhead) break;
    slots_.try_emplace(index);
  }
  changed_.notify_all();
}

void PdfPageRenderer::StartWorkers() {
  const auto wanted = static_cast<std::size_t>(threads_);
  const InterruptionsBlocked blocked;  // the workers start with them blocked, never stopped mid-render
  while (workers_.size() < wanted) {
    try {
      workers_.emplace_back(&PdfPageRenderer::Work, this, workers_.size());
      ++serving_;
    } catch (const std::system_error&) {
      break;  // fewer threads, or none: pages are then rendered where they are asked for
    }
  }
}

void PdfPageRenderer::Work(std::size_t worker) {
  std::unique_ptr<Poppler::Document> own;
  Poppler::Document* document = firstDocument_.get();
  if (worker != 0) own = LoadDocument(path_);
  if (worker == 0 || own) PrepareForThreads(own ? *own : *document);
  std::unique_lock lock(lock_);
  if (worker != 0 && !own) {
    --serving_;
    changed_.notify_all();
    return;
  }
  if (own) document = own.get();
  while (true) {
    auto wanted = slots_.end();
    changed_.wait(lock, [&] {
      if (stopping_) return true;
      wanted = std::find_if(slots_.begin(), slots_.end(), [](const auto& entry) { return !entry.second.started; });
      return wanted != slots_.end();
    });
    if (stopping_) return;
    wanted->second.started = true;
    const int index = wanted->first;
    const PdfRenderTarget target = target_;
    const std::uint64_t generation = generation_;
    lock.unlock();
    const double dpi = Dpi(index, target);
    QImage image = RenderPage(*document, index, dpi, RenderedPart(PageSize(index), dpi, target), &stopping_);
    lock.lock();
    const auto slot = slots_.find(index);
    if (generation != generation_ || slot == slots_.end()) continue;
    slot->second.image = std::move(image);
    slot->second.done = true;
    changed_.notify_all();
  }
}

void PdfPageRenderer::Release() {
  {
    std::lock_guard lock(lock_);
    stopping_ = true;
    changed_.notify_all();
  }
  for (std::thread& worker : workers_) worker.join();
  workers_.clear();
  std::lock_guard lock(lock_);
  serving_ = 0;
  stopping_ = false;
  slots_.clear();
  aimed_ = false;
  ++generation_;
}

void PdfPageRenderer::BecomeActive() {
  std::lock_guard active(g_activeLock);
  if (g_active == this) return;
  if (g_active != nullptr) g_active->Release();
  g_active = this;
}

}  // namespace qv::graphics
