/*
 * Assembles the main window's controls, menu, event handlers and key bindings into one static
 * definition. Each dice kind gets a marker label that shows "□" or "■" and a caption label beside
 * it. Pressing a marker, or its digit key, calls SelectKind. SelectKind marks that kind, shows
 * only its result labels and stores it in dice::diceKind. The roll label acts as a button:
 * pressing it shrinks its font and calls dice::RollDice, and releasing it sets the font back.
 * Hidden edit boxes carry each kind's face lists, filled from dice::StoredListText.
 */
#include "ui/main/main_window.h"

#include <algorithm>
#include <string>

#include "app/shell.h"
#include "dice/dice.h"
#include "ui/info/info_windows.h"
#include "ui/site.h"

namespace ui {
namespace {

using frame::AccessibleRole;
using frame::ControlDef;
using frame::ControlKind;
using frame::Cursor;
using frame::Event;
using frame::Font;
using frame::Gb;
using frame::HAlign;
using frame::Rgb;
using frame::TextEffect;
using frame::Window;
using namespace main_window;

constexpr Rgb kRed{255, 0, 0};
constexpr Rgb kPink{255, 128, 192};
constexpr Rgb kMagenta{255, 0, 255};

Font Song(int height, int weight) { return Font{"宋体", height, weight}; }

// Every visible text control of the main window is built here as a transparent label, with its
// caption converted by Gb. When font is std::nullopt, as the hint passes, no font is set in the
// definition.
ControlDef Label(std::string_view name, int left, int top, int width, int height, std::string_view caption,
                 std::optional<Font> font, Rgb colour, HAlign align) {
  return ControlDef{.name = std::string(name),
                    .kind = ControlKind::TransparentLabel,
                    .left = left,
                    .top = top,
                    .width = width,
                    .height = height,
                    .text = Gb(caption),
                    .font = std::move(font),
                    .colour = colour,
                    .hAlign = align};
}

// A kind marker: a check box to a screen reader, named by the kind's caption
// beside it and checked while it shows "■".
ControlDef Marker(dice::DiceKind kind, int left, int top, int width, int height, std::string_view caption) {
  // The kind must be one dice::KindOf finds, because its result is dereferenced here and again for
  // the caption.
  ControlDef marker = Label(dice::KindOf(kind)->marker, left, top, width, height, "□", Song(-14, 400), kRed,
                            HAlign::Centre);
  // The screen reader takes the marker's name from the caption label beside it. It reports the
  // marker as checked when its text equals "■", the text SelectKind writes.
  marker.accessibility = {.role = AccessibleRole::CheckBox, .namedBy = std::string(caption), .checkedCaption = Gb("■")};
  return marker;
}

// The caption beside a kind's marker.
ControlDef KindCaption(std::string_view name, dice::DiceKind kind, int left, int top, int width, int height) {
  return Label(name, left, top, width, height, dice::KindOf(kind)->caption, Song(-12, 700), kPink, HAlign::Centre);
}

// A hidden edit box of zero height that screen readers skip. Its text comes from
// dice::StoredListText keyed by the control's name, so the name is what ties a box to its stored
// list.
ControlDef FaceListBox(std::string_view name, int left, int top, int width) {
  return ControlDef{.name = std::string(name),
                    .kind = ControlKind::EditBox,
                    .left = left,
                    .top = top,
                    .width = width,
                    .height = 0,
                    .text = dice::StoredListText(name),
                    .visible = false,
                    .accessibility = {.role = AccessibleRole::None}};
}

// The forum and blog labels become links through the pointing-hand cursor and the Link role. Their
// LeftPressed handlers open the hosts. The roll label becomes a push button to screen readers.
std::vector<ControlDef> Controls() {
  ControlDef forum = Label(kForumLink, 137, 244, 151, 47, "点击进入52dozo", Song(-12, 700), kRed, HAlign::Left);
  forum.cursor = Cursor::PointingHand;
  forum.accessibility.role = AccessibleRole::Link;
  ControlDef blog = Label(kBlogLink, 7, 257, 137, 23, "点击进入Mibbet博客", Song(-12, 700), kRed, HAlign::Centre);
  blog.cursor = Cursor::PointingHand;
  blog.accessibility.role = AccessibleRole::Link;
  ControlDef roll = Label(kRollButton, 128, 120, 96, 40, "摇骰子", Song(-24, 700), kRed, HAlign::Centre);
  roll.effect = TextEffect::Shadow;
  roll.accessibility.role = AccessibleRole::PushButton;
  return {
      forum,
      Label(kHint, -4, 280, 368, 20, "使用说明：1.请先选择要摇骰子的种类。2.点击摇骰子就可以了", std::nullopt, kMagenta,
            HAlign::Centre),
      blog,
      roll,
      Label(kOneDieResult, 72, 55, 215, 39, "", Song(-16, 700), kRed, HAlign::Centre),
      Label(kBodyPartResult, 182, 60, 122, 32, "", Song(-16, 700), kRed, HAlign::Centre),
      Label(kActionResult, 112, 62, 64, 28, "", Song(-16, 700), kRed, HAlign::Left),
      KindCaption(kQuarrelCaption, dice::Quarrel, 266, 8, 104, 24),
      Marker(dice::Quarrel, 250, 8, 16, 24, kQuarrelCaption),
      KindCaption(kOutingCaption, dice::Outing, 166, 8, 87, 24),
      Marker(dice::Outing, 153, 9, 19, 22, kOutingCaption),
      KindCaption(kChoresCaption, dice::Chores, 99, 12, 51, 16),
      Marker(dice::Chores, 82, 12, 16, 16, kChoresCaption),
      KindCaption(kIntimateCaption, dice::Intimate, 24, 12, 52, 16),
      Marker(dice::Intimate, -2, 6, 31, 29, kIntimateCaption),
      FaceListBox(kQuarrelList, 272, 96, 0),
      ControlDef{.name = std::string(kLogo),
                 .kind = ControlKind::PictureBox,
                 .left = 264,
                 .top = 245,
                 .width = 96,
                 .height = 36,
                 .picture = ":/pictures/logo.jpg"},
      FaceListBox(kChoresList, 224, 96, 0),
      FaceListBox(kOutingList, 312, 72, 8),
      FaceListBox(kBodyPartList, 16, 72, 16),
      FaceListBox(kActionList, -8, 168, 8),
  };
}

// A menu item whose caption is its name.
frame::MenuItemDef Item(std::string_view name) { return {std::string(name), Gb(name), {}}; }

// Each item's caption is its name, and the handlers in Handlers match items by that name. The
// separator's caption is "-".
std::vector<frame::MenuItemDef> Menu() {
  return {
      {"菜单", Gb("菜单"), {Item(kAboutItem), {"分隔线", "-", {}}, Item(kExitItem)}},
      {"程序说明", Gb("程序说明"), {Item(kNotesItem), Item(kUsageItem)}},
  };
}

// Seeding happens here, before any roll, because a roll can only come from a later press.
void Created(Window& w, const frame::EventArgs&) {
  dice::SeedGenerator();
  w[kOneDieResult].SetVisible(false);
}

std::vector<frame::HandlerEntry> Handlers() {
  // Handlers are matched by control name, and the empty name stands for the window itself. The
  // roll button's font drops to 12 on press and goes back to 14 on release, so it looks pushed.
  // The roll itself runs on press.
  std::vector<frame::HandlerEntry> table = {
      {"", Event::Created, Created},
      {std::string(kRollButton), Event::LeftPressed,
       [](Window& w, const frame::EventArgs&) {
         w[kRollButton].SetFontSize(12);
         dice::RollDice(w);
       }},
      {std::string(kRollButton), Event::LeftReleased,
       [](Window& w, const frame::EventArgs&) { w[kRollButton].SetFontSize(14); }},
      {std::string(kBlogLink), Event::LeftPressed,
       [](Window&, const frame::EventArgs&) { frame::shell::OpenAddress(kBlogHost); }},
      {std::string(kForumLink), Event::LeftPressed,
       [](Window&, const frame::EventArgs&) { frame::shell::OpenAddress(kForumHost); }},
      {std::string(kAboutItem), Event::Selected,
       [](Window&, const frame::EventArgs&) { frame::ShowMessageBox(AboutText(), frame::kOk, Gb("注意")); }},
      {std::string(kExitItem), Event::Selected, [](Window& w, const frame::EventArgs&) { frame::RequestDestroy(w); }},
      {std::string(kNotesItem), Event::Selected,
       [](Window& w, const frame::EventArgs&) { frame::LoadWindow(NotesWindowDefinition(), &w, true); }},
      {std::string(kUsageItem), Event::Selected,
       [](Window& w, const frame::EventArgs&) { frame::LoadWindow(UsageWindowDefinition(), &w, true); }},
  };
  // Each lambda copies its kind's value, so every marker selects its own kind even though all of
  // them share one loop.
  for (const dice::Kind& kind : dice::Kinds())
    table.push_back({std::string(kind.marker), Event::LeftPressed,
                     [value = kind.value](Window& w, const frame::EventArgs&) { SelectKind(w, value); }});
  return table;
}

// The keyboard for players without a mouse: the digits 1 to 4 press the
// markers of the kinds with those values, Space presses and releases the
// roll button.
std::vector<frame::KeyBinding> Keys() {
  std::vector<frame::KeyBinding> keys;
  for (const dice::Kind& kind : dice::Kinds())
    keys.push_back({static_cast<char>('0' + kind.value), std::string(kind.marker)});
  keys.push_back({' ', std::string(kRollButton)});
  return keys;
}

}  // namespace

// The lines are joined with CR LF and blank lines. The whole text is converted by Gb once, at the
// end.
frame::GbText AboutText() {
  const std::string lines = std::string(kAuthorStatement) + "\r\n" + "\r\n" +
                            " 因使用本软件造成一切后果，作者不负任何责任！\r\n" + "\r\n" + "如有问题请联系：" +
                            kAuthorEmail + "，\r\n" + "\r\n" + "或登陆 " + kBlogAddress + "  提交留言  ";
  return Gb(lines);
}

void SelectKind(Window& w, int kind) {
  // Every marker is reset, so exactly one shows "■" when the kind is known. An unknown kind leaves
  // them all "□".
  for (const dice::Kind& k : dice::Kinds()) w[k.marker].SetText(Gb(k.value == kind ? "■" : "□"));
  // The chosen kind's result labels show, the others do not.
  const dice::Kind* chosen = dice::KindOf(kind);
  // When KindOf finds nothing, chosen is null and every result label is hidden.
  for (std::string_view result : kResults)
    w[result].SetVisible(chosen != nullptr &&
                         std::find(chosen->results.begin(), chosen->results.end(), result) != chosen->results.end());
  // The raw value is stored even when KindOf found no such kind.
  dice::diceKind = kind;
}

const frame::WindowDef& MainWindowDefinition() {
  // Built once, on the first call. Handlers and Keys walk dice::Kinds() at that moment, so kinds
  // are bound to handlers and keys only then.
  static const frame::WindowDef def{
      .name = "MainWindow",
      .title = Gb("Dorvessa   BY：Mibbet"),
      .left = 50,
      .top = 50,
      .width = 377,
      .height = 353,
      .centred = true,
      .minimiseButton = true,
      .maximiseButton = false,
      .showInTaskbar = true,
      .escCloses = true,
      .background = ":/pictures/background.jpg",
      .controls = Controls(),
      .menu = Menu(),
      .handlers = Handlers(),
      .keys = Keys(),
  };
  return def;
}

}  // namespace ui
