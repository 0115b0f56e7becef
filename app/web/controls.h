// The controls of a live window over the page's elements, one class per
// kind, with the properties handlers read and write.
#pragma once

#include <memory>

#include "app/controls.h"
#include "app/link.h"
#include "app/loaded_window.h"

namespace frame::web {

// A control in the page: element `index` of window `window` there.
class WebControl : public ControlBase {
 public:
  WebControl(const LoadedWindow& window, const ControlDef& def, int id, int index)
      : ControlBase(window.Definition().name, def),
        loaded_(window),
        window_(id),
        index_(index),
        width_(def.width),
        height_(def.height),
        visible_(def.visible) {}
  int WindowId() const { return window_; }
  int Index() const { return index_; }
  bool Visible() const override { return visible_; }
  void SetVisible(bool visible) override;
  int Width() const override { return width_; }
  void SetWidth(int width) override;
  int Height() const override { return height_; }
  void SetHeight(int height) override;

 protected:
  // Makes its element in the page, if it is not there yet.
  void MakeElement();
  bool Made() const { return made_; }
  const LoadedWindow& Loaded() const { return loaded_; }
  // Fills in what a new element shows; a kind's own.
  virtual void Fill() {}

 private:
  const LoadedWindow& loaded_;
  int window_;
  int index_;
  int width_;
  int height_;
  bool visible_;
  bool made_ = false;
};

// Makes control `index` of `window` (the page's window `id`) from its
// definition. The page gets its element at once, except for an edit box
// defined hidden, which is kept as data until it is shown.
std::unique_ptr<ControlBase> MakeControl(const LoadedWindow& window, int id, int index, const ControlDef& def);

}  // namespace frame::web
