// What every implementation's controls share: the base of their classes,
// with the fatal error for a property a kind lacks, and the rules on
// captions and font sizes they all follow.
#pragma once

#include <string>

#include "app/frame.h"

namespace frame {

class LinkState;

// A control of a live window. Each implementation derives one class per
// control kind and overrides the properties that kind has (a label: text
// and font size; an edit box and a hyperlink box: text; every kind:
// visible, width and height); asking a kind for one it lacks is fatal.
//
// An edit box shows its content from its start: the caret before the first
// character and the view at the first line, when the box is first shown and
// whenever its content is set.
class ControlBase : public Control {
 public:
  // `windowName` and `def` belong to the live window's own definition and
  // outlive the control.
  ControlBase(const std::string& windowName, const ControlDef& def) : windowName_(windowName), def_(def) {}
  const ControlDef& Definition() const { return def_; }

  GbText Text() const override { Lacks("文本"); }
  void SetText(const GbText&) override { Lacks("文本"); }
  int FontSize() const override { Lacks("字体大小"); }
  void SetFontSize(int) override { Lacks("字体大小"); }

  // A hyperlink box's state (link.h), which the frame's decisions on input
  // and what screen readers are told use; null for the other kinds.
  virtual LinkState* Link() const { return nullptr; }

 protected:
  [[noreturn]] void Lacks(const char* property) const;

 private:
  const std::string& windowName_;
  const ControlDef& def_;
};

// The fatal error for a control definition of a kind the implementation
// cannot make.
[[noreturn]] void UnknownControlKind(const std::string& windowName, const ControlDef& def);

// A label's caption as drawn and read: "&" marks a mnemonic and is not
// drawn ("&&" draws one "&").
GbText WithoutMnemonic(const GbText& caption);

// A label's font size in points at first: its stored character height at
// 96 dots per inch, or without a stored font the default GUI font's
// (Platform::GuiFontHeight).
int InitialFontSize(const ControlDef& def);
// The size in points of a character height in pixels at 96 dots per inch.
int PointsOfHeight(int height);
// The character height in pixels of `points` at `dpi` dots per inch.
int PixelsOfPoints(int points, double dpi);

}  // namespace frame
