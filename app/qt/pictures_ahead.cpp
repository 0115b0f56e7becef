// The first window's pictures decoded ahead: its background and picture
// boxes are decoded and resized on the second core while the GUI thread
// builds the rest of the window, and the client area and picture boxes take
// them at their first paint. That takes their decoding off the GUI thread
// (some 27 million instructions at scale 1, 51 million at scale 2: see
// docs/performance.md); the pixels are those the paint would make itself.
#include "app/qt/pictures_ahead.h"

#include <algorithm>
#include <condition_variable>
#include <list>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "app/geometry.h"
#include "app/qt/pictures.h"

namespace frame {
namespace {

struct PictureAhead {
  const std::string path;  // set before the worker starts, and not changed
  // Under Ahead::mutex.
  bool sizeKnown;
  QSize size;         // device-independent
  bool done = false;  // image is final (null: not made here after all)
  QImage image;
};

struct Ahead {
  std::mutex mutex;
  std::condition_variable changed;
  std::list<PictureAhead> pictures;  // a list: the worker keeps pointers into it
  qreal ratio = 0;
  bool smooth = false;
  bool stopping = false;
  std::thread worker;
  ~Ahead() { DropPicturesAhead(); }  // an exit() while the worker runs
};
Ahead ahead;

// The worker: the pictures of known size first, each decoded and resized a
// row at a time once its size is known.
void MakePicturesAhead(std::vector<PictureAhead*> todo) {
  std::stable_partition(todo.begin(), todo.end(), [](const PictureAhead* p) { return p->sizeKnown; });
  for (PictureAhead* p : todo) {
    QSize device;
    {
      std::unique_lock lock(ahead.mutex);
      ahead.changed.wait(lock, [p] { return p->sizeKnown || ahead.stopping; });
      if (ahead.stopping) return;
      device = DevicePixels(p->size, ahead.ratio);
    }
    QImage image = StretchedStored(p->path, device, ahead.smooth);
    std::lock_guard lock(ahead.mutex);
    p->image = std::move(image);
    p->done = true;
    ahead.changed.notify_all();
  }
}

// The size `p` is shown at, now known (under Ahead::mutex): the worker may
// resize it.
void SizeKnown(PictureAhead& p, QSize size) {
  if (p.sizeKnown) return;
  p.size = size;
  p.sizeKnown = true;
  ahead.changed.notify_all();
}

}  // namespace

std::optional<QImage> TakePictureAhead(const std::string& path, QSize size, qreal ratio, bool smooth) {
  std::unique_lock lock(ahead.mutex);
  const auto it = std::find_if(ahead.pictures.begin(), ahead.pictures.end(),
                               [&path](const PictureAhead& p) { return p.path == path; });
  if (it == ahead.pictures.end()) return std::nullopt;
  SizeKnown(*it, size);
  ahead.changed.wait(lock, [it] { return it->done || ahead.stopping; });
  std::optional<QImage> image;
  if (it->done && !it->image.isNull() && it->size == size && ratio == ahead.ratio && smooth == ahead.smooth)
    image = std::move(it->image);
  if (it->done) ahead.pictures.erase(it);
  return image;
}

void DecodePicturesAhead(const WindowDef& def, qreal ratio) {
  DropPicturesAhead();
  std::vector<PictureAhead*> todo;
  auto add = [&todo](const std::string& path, std::optional<QSize> size) {
    if (path.empty() || (size && size->isEmpty())) return;
    ahead.pictures.push_back({path, size.has_value(), size.value_or(QSize())});
    todo.push_back(&ahead.pictures.back());
  };
  // Below a menu bar, the client area's height is known once the menu bar
  // is made.
  const Size client = ClientSize({def.width, def.height}, FrameMetrics{});
  add(def.background, def.menu.empty() ? std::optional<QSize>(QSize(client.width, client.height)) : std::nullopt);
  for (const ControlDef& c : def.controls)
    if (c.kind == ControlKind::PictureBox) add(c.picture, QSize(c.width, c.height));
  if (todo.empty()) return;
  ahead.ratio = ratio;
  ahead.smooth = ScalingMode() == Qt::SmoothTransformation;
  ahead.stopping = false;
  ahead.worker = std::thread(MakePicturesAhead, std::move(todo));
}

void PictureSizeKnown(const std::string& resourcePath, QSize size) {
  std::lock_guard lock(ahead.mutex);
  for (PictureAhead& p : ahead.pictures)
    if (p.path == resourcePath && !p.sizeKnown) {
      SizeKnown(p, size);
      return;
    }
}

void DropPicturesAhead() {
  {
    std::lock_guard lock(ahead.mutex);
    ahead.stopping = true;
    ahead.changed.notify_all();
  }
  if (ahead.worker.joinable()) ahead.worker.join();
  ahead.pictures.clear();
}

}  // namespace frame
