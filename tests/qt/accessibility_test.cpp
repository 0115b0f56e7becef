// The windows as a screen reader reads them (the accessible interfaces the
// platform's bridge passes on: roles, names, checked states, the client
// area's children, and the events that announce a change), and the main
// window played from the keyboard.
#include <QAccessible>
#include <QKeyEvent>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "app/qt/accessible.h"
#include "dice/dice.h"
#include "fixtures.h"
#include "ui/info/info_windows.h"
#include "ui/main/main_window.h"

namespace {

using frame::Gb;
using testutil::ControlWidget;
namespace names = ui::main_window;
namespace info = ui::info_window;

// Returns null when the frame made no widget for the control, as for the face lists, so callers
// that may meet such a control must check the result.
QAccessibleInterface* Iface(frame::Window& w, std::string_view control) {
  QWidget* widget = ControlWidget(w, control);
  return widget != nullptr ? QAccessible::queryAccessibleInterface(widget) : nullptr;
}

// The interface must not be null, because it is read without a check.
std::string NameOf(QAccessibleInterface* iface) { return iface->text(QAccessible::Name).toStdString(); }

// The accessibility events the frame raises while it lives: name changes,
// with the name at that moment, and checked-state changes.
class Announcements {
 public:
  // One record per event kept by Take. The defaulted equality compares all three fields, so a test
  // can compare a whole expected vector, order included.
  struct Seen {
    std::string what;    // "name" or "checked"
    std::string object;  // the control's name
    std::string name;    // its accessible name then
    friend bool operator==(const Seen&, const Seen&) = default;
  };

  // The callback captures this, so the object must stay where it was built while it watches. The
  // tests only ever create it as a local.
  Announcements() {
    frame::WatchAccessibility([this](QAccessibleEvent& e) { Take(&e); });
  }
  // An empty callback stops the frame from calling Take on an object that is going away.
  ~Announcements() { frame::WatchAccessibility({}); }

  // The records in the order the frame raised their events.
  std::vector<Seen> seen;

  // The names one control announced, in order.
  std::vector<std::string> NamesOf(std::string_view object) const {
    // Keeps only the "name" records of one object. For example, a roll that clears a slot and then
    // fills it gives {"", face}.
    std::vector<std::string> names;
    for (const Seen& s : seen)
      if (s.what == "name" && s.object == object) names.push_back(s.name);
    return names;
  }

 private:
  // Only name changes and changes touching the checked flag are kept. Because only the changed
  // flag is tested, a marker losing its check is recorded as "checked" just like one gaining it.
  void Take(QAccessibleEvent* e) {
    std::string what;
    if (e->type() == QAccessible::NameChanged) what = "name";
    if (e->type() == QAccessible::StateChanged && static_cast<QAccessibleStateChangeEvent*>(e)->changedStates().checked)
      what = "checked";
    // Events of other types, and events without an object, are dropped, since the record needs the
    // object's name.
    if (what.empty() || e->object() == nullptr) return;
    QAccessibleInterface* iface = e->accessibleInterface();
    seen.push_back({what, e->object()->objectName().toStdString(),
                    iface != nullptr ? NameOf(iface) : std::string("?")});
  }
};

// Lets gtest print a record in failure messages as: what, object, then the quoted name.
void PrintTo(const Announcements::Seen& s, std::ostream* os) {
  *os << s.what << " " << s.object << " \"" << s.name << "\"";
}

// The kinds in the order of the digit keys 1 to 4, which Markers() and the caption vectors of the
// keyboard tests follow.
constexpr std::string_view kMarkers[] = {names::kIntimateMarker, names::kChoresMarker, names::kOutingMarker,
                                         names::kQuarrelMarker};
// Lists that must have no widget at all in the main window.
constexpr std::string_view kFaceLists[] = {names::kActionList, names::kBodyPartList, names::kOutingList,
                                           names::kChoresList, names::kQuarrelList};

// ---- The main window's controls ----

struct Exposed {
  std::string_view control;
  QAccessible::Role role;
  // The expected accessible name: empty for the result slots, which start empty, and for the logo.
  const char* name;
};
void PrintTo(const Exposed& e, std::ostream* os) { *os << e.control; }

// Each row becomes one test named by its 1-based position, so reordering rows renames tests. A
// check box row carries its caption's text, because the box is named by that caption.
const Exposed kExposed[] = {
    {names::kForumLink, QAccessible::Link, "点击进入52dozo"},
    {names::kHint, QAccessible::StaticText, "使用说明：1.请先选择要摇骰子的种类。2.点击摇骰子就可以了"},
    {names::kBlogLink, QAccessible::Link, "点击进入Mibbet博客"},
    {names::kRollButton, QAccessible::Button, "摇骰子"},
    {names::kOneDieResult, QAccessible::StaticText, ""},
    {names::kBodyPartResult, QAccessible::StaticText, ""},
    {names::kActionResult, QAccessible::StaticText, ""},
    {names::kQuarrelCaption, QAccessible::StaticText, "分歧吵架道歉骰子"},
    {names::kQuarrelMarker, QAccessible::CheckBox, "分歧吵架道歉骰子"},
    {names::kOutingCaption, QAccessible::StaticText, "就餐游玩骰子"},
    {names::kOutingMarker, QAccessible::CheckBox, "就餐游玩骰子"},
    {names::kChoresCaption, QAccessible::StaticText, "家务骰子"},
    {names::kChoresMarker, QAccessible::CheckBox, "家务骰子"},
    {names::kIntimateCaption, QAccessible::StaticText, "情趣骰子"},
    {names::kIntimateMarker, QAccessible::CheckBox, "情趣骰子"},
    // A picture nothing names is decoration: kept from screen readers.
    {names::kLogo, QAccessible::NoRole, ""},
};

// Each parameter runs on a main window freshly loaded by the fixture.
class AccessibleMainWindow : public testutil::MainWindowTest, public ::testing::WithParamInterface<Exposed> {};

TEST_P(AccessibleMainWindow, EachControlHasTheRoleAndNameOfItsDefinition) {
  const Exposed& e = GetParam();
  QAccessibleInterface* iface = Iface(W(), e.control);
  ASSERT_NE(iface, nullptr);
  EXPECT_EQ(iface->role(), e.role);
  EXPECT_EQ(NameOf(iface), e.name);
  EXPECT_EQ(iface->state().invisible, e.control == names::kOneDieResult);  // hidden at creation
  EXPECT_FALSE(iface->state().focusable) << "no control takes the focus";
  // A marker is a check box that starts unchecked, labelled by its caption.
  EXPECT_EQ(iface->state().checkable, e.role == QAccessible::CheckBox);
  // Nothing is checked, because the fixture resets the kind to None before loading the window.
  EXPECT_FALSE(iface->state().checked);
  // A check box must have exactly one label: the static text whose name matches its own. Every
  // other control has no label.
  const auto labels = iface->relations(QAccessible::Label);
  if (e.role == QAccessible::CheckBox) {
    ASSERT_EQ(labels.size(), 1);
    EXPECT_EQ(labels.front().first->role(), QAccessible::StaticText);
    EXPECT_EQ(NameOf(labels.front().first), e.name);
  } else {
    EXPECT_TRUE(labels.isEmpty());
  }
}

// Names tests "Row1", "Row2" and so on, so Row1 is the first entry of kExposed.
INSTANTIATE_TEST_SUITE_P(Controls, AccessibleMainWindow, ::testing::ValuesIn(kExposed),
                         [](const auto& info) { return "Row" + std::to_string(info.index + 1); });

class AccessibleWindows : public testutil::MainWindowTest {};

// In the frame's reading order: by lines from the top, from the left in a
// line.
TEST_F(AccessibleWindows, TheClientAreaShowsEveryControlButTheFaceListsAndTheLogoInReadingOrder) {
  // The window's accessible name is its title as the test expects it.
  QAccessibleInterface* window = QAccessible::queryAccessibleInterface(testutil::TopLevelOf(W()));
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->role(), QAccessible::Window);
  EXPECT_EQ(NameOf(window), "Dorvessa   BY：Mibbet");

  QAccessibleInterface* client = QAccessible::queryAccessibleInterface(testutil::Client(W()));
  ASSERT_NE(client, nullptr);
  // The client area must be reachable as a child of the window, or a screen reader could not walk
  // down into the controls.
  EXPECT_GE(window->indexOfChild(client), 0);
  std::vector<std::string> children;
  // Each child must map back to its index and to its parent, so navigation works in both
  // directions.
  for (int i = 0; i < client->childCount(); ++i) {
    QAccessibleInterface* child = client->child(i);
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(client->indexOfChild(child), i);
    EXPECT_EQ(child->parent(), client);
    children.push_back(child->object()->objectName().toStdString());
  }
  // The logo is absent although it has a widget, because rows with NoRole are kept from screen
  // readers. The face lists are absent because they have no widget.
  const std::vector<std::string> expected = {
      std::string(names::kIntimateMarker), std::string(names::kIntimateCaption), std::string(names::kChoresMarker),
      std::string(names::kChoresCaption),  std::string(names::kOutingMarker),    std::string(names::kOutingCaption),
      std::string(names::kQuarrelMarker),  std::string(names::kQuarrelCaption),  std::string(names::kOneDieResult),
      std::string(names::kActionResult),   std::string(names::kBodyPartResult),  std::string(names::kRollButton),
      std::string(names::kBlogLink),       std::string(names::kForumLink),       std::string(names::kHint)};
  EXPECT_EQ(children, expected);
  // The face lists, hidden for good, have no widget to expose.
  for (std::string_view box : kFaceLists) EXPECT_EQ(ControlWidget(W(), box), nullptr) << box;
}

// ---- What a change announces ----

class Announcing : public testutil::MainWindowTest {
 protected:
  // Sets the kind directly rather than through a key.
  void Choose(int kind) { ui::SelectKind(W(), kind); }
  // A press and a release at one point of the window. The roll tests depend on this point falling
  // on the roll button.
  void Roll() {
    testutil::Press(W(), {176, 140});
    testutil::Release(W(), {176, 140});
  }
  // Only used for markers, which always have an interface, so the result is not checked for null.
  bool Checked(std::string_view marker) { return Iface(W(), marker)->state().checked; }
};

TEST_F(Announcing, TheCheckedMarkerFollowsTheChoiceAndEachChangeIsAnnounced) {
  {
    Announcements a;
    // Going from no kind to one changes only the chosen marker, so exactly one event is raised.
    Choose(dice::Outing);
    EXPECT_EQ(a.seen,
              (std::vector<Announcements::Seen>{{"checked", std::string(names::kOutingMarker), "就餐游玩骰子"}}));
  }
  {
    Announcements a;
    // Switching kinds announces the new marker first, then the old one losing its check.
    Choose(dice::Intimate);
    std::vector<Announcements::Seen> expected = {{"checked", std::string(names::kIntimateMarker), "情趣骰子"},
                                                 {"checked", std::string(names::kOutingMarker), "就餐游玩骰子"}};
    EXPECT_EQ(a.seen, expected);
  }
  // Afterwards only the intimate marker reports checked.
  for (std::string_view m : kMarkers) EXPECT_EQ(Checked(m), m == names::kIntimateMarker) << m;
  // The same choice again writes the same captions and announces nothing.
  Announcements again;
  Choose(dice::Intimate);
  EXPECT_TRUE(again.seen.empty());
}

// The result slots a roll of this kind fills: two for the intimate kind, one for each of the
// others.
struct RollCase {
  const char* name;
  int kind;
  std::vector<std::string_view> labels;
};
void PrintTo(const RollCase& c, std::ostream* os) { *os << c.name; }

class RollAnnounced : public Announcing, public ::testing::WithParamInterface<RollCase> {};

// The first roll fills the slots, so the watched second roll has something to clear.
TEST_P(RollAnnounced, EachSlotIsEmptiedThenNamedByItsFace) {
  Choose(GetParam().kind);
  Roll();  // something to empty
  // Created after the first roll, so only the second roll's events are recorded.
  Announcements a;
  Roll();
  for (std::string_view slot : GetParam().labels) {
    const std::string face = frame::Utf8(W()[slot].Text());
    EXPECT_FALSE(face.empty()) << slot;
    EXPECT_EQ(NameOf(Iface(W(), slot)), face);
    // Each slot announces exactly twice: cleared to "", then named by the new face, which must
    // equal both its text and its accessible name.
    EXPECT_EQ(a.NamesOf(slot), (std::vector<std::string>{"", face})) << slot;
  }
  // Nothing else changed its name: the roll button keeps its caption.
  std::set<std::string> named;
  // Counts every record, "checked" ones included, so the set equalling the slots proves no other
  // control announced anything.
  for (const auto& s : a.seen) named.insert(s.object);
  std::set<std::string> labels;
  for (std::string_view label : GetParam().labels) labels.insert(std::string(label));
  EXPECT_EQ(named, labels);
}

// Tests are named by the case's name field.
INSTANTIATE_TEST_SUITE_P(
    Kinds, RollAnnounced,
    ::testing::Values(RollCase{"Intimate", dice::Intimate, {names::kActionResult, names::kBodyPartResult}},
                      RollCase{"Chores", dice::Chores, {names::kOneDieResult}},
                      RollCase{"Quarrel", dice::Quarrel, {names::kOneDieResult}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- How a definition names its controls (a window of the tests' own) ----

frame::ControlDef TestLabel(const char* name, int left, const char* caption) {
  // Every label sits on the same line at top 10, 40 by 20. Only the left edge differs between
  // them.
  return frame::ControlDef{.name = name,
                           .kind = frame::ControlKind::TransparentLabel,
                           .left = left,
                           .top = 10,
                           .width = 40,
                           .height = 20,
                           .text = Gb(caption)};
}

// Built once by the lambda and kept, so every test loads the same definition object, which
// FindWindow then looks it up by.
const frame::WindowDef& Naming() {
  static const frame::WindowDef def = [] {
    frame::WindowDef d{.name = "Naming", .title = Gb("命名"), .width = 300, .height = 100};
    frame::ControlDef box = TestLabel("Box", 10, "□");
    // Box takes its accessible name from the control named "Caption". Box reports checked when its
    // text equals the checked caption.
    box.accessibility = {.role = frame::AccessibleRole::CheckBox, .namedBy = "Caption", .checkedCaption = Gb("■")};
    frame::ControlDef plain = TestLabel("Plain", 160, "□");
    plain.accessibility.role = frame::AccessibleRole::CheckBox;  // named by its own caption
    // Left edges 10, 60, 110, 160 and 210 put the controls in this order from left to right.
    d.controls = {box, TestLabel("Caption", 60, "甲&乙"), TestLabel("Amps", 110, "A&&B"), plain,
                  TestLabel("Trailing", 210, "尾&")};
    return d;
  }();
  return def;
}

class NamingTest : public ::testing::Test {
 protected:
  // Loaded without a parent and not modal, then looked up by its definition.
  void SetUp() override {
    ASSERT_TRUE(frame::LoadWindow(Naming(), nullptr, false));
    w_ = frame::FindWindow(Naming());
  }
  void TearDown() override {
    // Flushing posted events after the destroy request removes the window before the next test
    // loads the same definition again.
    frame::RequestDestroy(*w_);
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
  }
  frame::Window* w_ = nullptr;
};

TEST_F(NamingTest, CaptionsAreReadAsDrawnAndACheckBoxByTheCaptionItNames) {
  frame::Window& w = *w_;
  // A "&" followed by a character is dropped, "&&" reads as one "&", and a trailing "&" with
  // nothing after it is kept as is.
  EXPECT_EQ(NameOf(Iface(w, "Caption")), "甲乙");  // "&" marks a mnemonic
  EXPECT_EQ(NameOf(Iface(w, "Amps")), "A&B");
  EXPECT_EQ(NameOf(Iface(w, "Trailing")), "尾&");
  // Box reads its caption's name, not its own text.
  EXPECT_EQ(NameOf(Iface(w, "Box")), "甲乙");
  // With no namedBy, the check box is named by its own caption.
  EXPECT_EQ(NameOf(Iface(w, "Plain")), "□");

  Announcements a;
  w["Caption"].SetText(Gb("丙"));
  w["Box"].SetText(Gb("■"));
  w["Plain"].SetText(Gb("■"));  // no checked caption: never checked
  // Renaming Caption also renames Box, which it names. Box's own text change only flips its
  // checked flag, so it raises "checked" but no name event.
  EXPECT_EQ(a.seen, (std::vector<Announcements::Seen>{{"name", "Caption", "丙"},
                                                      {"name", "Box", "丙"},
                                                      {"checked", "Box", "丙"},
                                                      {"name", "Plain", "■"}}));
  EXPECT_TRUE(Iface(w, "Box")->state().checked);
  EXPECT_FALSE(Iface(w, "Plain")->state().checked);
}

// ---- The information window ----

TEST_F(AccessibleWindows, TheFeedbackLinkIsALinkAndTheTextATextBox) {
  // Opens the information window modally over the main window. The checks run inside its modal
  // loop, and the window is closed afterwards.
  testutil::WhileModal(
      ui::UsageWindowDefinition(), [&] { frame::LoadWindow(ui::UsageWindowDefinition(), &W(), true); },
      [](frame::Window& usage) {
        QAccessibleInterface* link = Iface(usage, info::kFeedbackLink);
        ASSERT_NE(link, nullptr);
        EXPECT_EQ(link->role(), QAccessible::Link);
        EXPECT_EQ(NameOf(link), "点击留言");
        QAccessibleInterface* text = Iface(usage, info::kTextBox);
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->role(), QAccessible::EditableText);
        ASSERT_NE(text->textInterface(), nullptr);
        // The first five characters must be the opening of the usage text.
        EXPECT_TRUE(text->textInterface()->text(0, 5).startsWith(QStringLiteral("使用说明：")));
        QAccessibleInterface* client = QAccessible::queryAccessibleInterface(testutil::Client(usage));
        EXPECT_GE(client->indexOfChild(text), 0);
        EXPECT_GE(client->indexOfChild(link), 0);
      });
}

// ---- The keyboard ----

class Keyboard : public testutil::MainWindowTest {
 protected:
  // Key events go to the native window, as the platform would deliver them, rather than to a
  // widget.
  QWindow* Native() { return testutil::NativeWindow(W()); }
  void Down(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) { QTest::keyPress(Native(), key, mods); }
  void Up(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) { QTest::keyRelease(Native(), key, mods); }
  void Tap(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) { QTest::keyClick(Native(), key, mods); }
  // A key event the toolkit marks as auto-repeat.
  void Repeat(QEvent::Type type, Qt::Key key) {
    // The final argument marks the event as auto-repeat. Space carries its text so the event
    // matches a real Space key.
    QKeyEvent e(type, key, Qt::NoModifier, key == Qt::Key_Space ? QStringLiteral(" ") : QString(), true);
    QCoreApplication::sendEvent(Native(), &e);
  }
  std::string Caption(std::string_view name) { return frame::Utf8(W()[name].Text()); }
  // The marker captions, ordered as in kMarkers.
  std::vector<std::string> Markers() {
    std::vector<std::string> captions;
    for (std::string_view m : kMarkers) captions.push_back(Caption(m));
    return captions;
  }
};

TEST_F(Keyboard, TheDigitsOneToFourChooseTheKindsInOrder) {
  const struct {
    Qt::Key key;
    int kind;
    std::vector<std::string> markers;
    bool intimateSlots;
  } cases[] = {{Qt::Key_3, dice::Outing, {"□", "□", "■", "□"}, false},
               {Qt::Key_1, dice::Intimate, {"■", "□", "□", "□"}, true},
               {Qt::Key_4, dice::Quarrel, {"□", "□", "□", "■"}, false},
               {Qt::Key_2, dice::Chores, {"□", "■", "□", "□"}, false}};
  // The state carries over from one case to the next, so each case also checks that the previous
  // kind's marker was emptied.
  for (const auto& c : cases) {
    Tap(c.key);
    EXPECT_EQ(dice::diceKind, c.kind) << c.key;
    EXPECT_EQ(Markers(), c.markers) << c.key;
    // The intimate kind shows its action slot, and every other kind shows the one-die slot
    // instead.
    EXPECT_EQ(W()[names::kActionResult].Visible(), c.intimateSlots);
    EXPECT_EQ(W()[names::kOneDieResult].Visible(), !c.intimateSlots);
  }
}

TEST_F(Keyboard, SpaceIsThePressAndReleaseOfTheRollButtonAndItsRepeatsAreNot) {
  Tap(Qt::Key_2);
  // Pressing Space already rolls and shrinks the button to 12, before any release.
  Down(Qt::Key_Space);
  EXPECT_EQ(W()[names::kRollButton].FontSize(), 12);
  const std::string face = Caption(names::kOneDieResult);
  EXPECT_FALSE(face.empty());
  {
    // Held: the toolkit's repeats roll nothing more and release nothing.
    Announcements a;
    // Five repeated release-and-press pairs: they raise no events and leave the button at its
    // pressed size.
    for (int i = 0; i < 5; ++i) {
      Repeat(QEvent::KeyRelease, Qt::Key_Space);
      Repeat(QEvent::KeyPress, Qt::Key_Space);
    }
    EXPECT_TRUE(a.seen.empty());
    EXPECT_EQ(W()[names::kRollButton].FontSize(), 12);
  }
  Up(Qt::Key_Space);
  // The real release brings the font to 14 and does not roll again.
  EXPECT_EQ(W()[names::kRollButton].FontSize(), 14);
  EXPECT_EQ(Caption(names::kOneDieResult), face);
  // The next press rolls again.
  Announcements a;
  Tap(Qt::Key_Space);
  // One tap is one roll: the slot is cleared and then refilled, giving two name events.
  EXPECT_EQ(a.NamesOf(names::kOneDieResult).size(), 2u);
  EXPECT_EQ(W()[names::kRollButton].FontSize(), 14);
}

TEST_F(Keyboard, OtherKeysAndBoundKeysWithCtrlShiftOrAltDoNothing) {
  const struct {
    Qt::Key key;
    Qt::KeyboardModifiers mods;
  } cases[] = {{Qt::Key_1, Qt::ControlModifier},   {Qt::Key_2, Qt::AltModifier},
               {Qt::Key_3, Qt::ShiftModifier},     {Qt::Key_Space, Qt::ControlModifier},
               {Qt::Key_Space, Qt::ShiftModifier}, {Qt::Key_5, Qt::NoModifier},
               {Qt::Key_0, Qt::NoModifier},        {Qt::Key_Return, Qt::NoModifier},
               {Qt::Key_Enter, Qt::NoModifier},    {Qt::Key_Tab, Qt::NoModifier},
               {Qt::Key_A, Qt::NoModifier}};
  Announcements a;
  for (const auto& c : cases) {
    Tap(c.key, c.mods);
    // No case may choose a kind.
    EXPECT_EQ(dice::diceKind, dice::None) << c.key << " " << c.mods;
  }
  EXPECT_EQ(Markers(), (std::vector<std::string>(4, "□")));
  // 18 is the size the button has when it has never been pressed, unlike 12 while pressed and 14
  // after a release, so no press reached it.
  EXPECT_EQ(W()[names::kRollButton].FontSize(), 18);
  EXPECT_TRUE(a.seen.empty());
  // None of these keys closed the main window.
  EXPECT_NE(frame::FindWindow(ui::MainWindowDefinition()), nullptr);
}

TEST_F(Keyboard, NoKeyReachesTheMainWindowWhileABoxIsUp) {
  // Space without a kind: the box asks for one; meanwhile the digits and
  // the release of Space do nothing.
  const auto boxes = testutil::AnswerBoxes([&] { Down(Qt::Key_Space); },
                                           [&] {
                                             Tap(Qt::Key_2);
                                             Up(Qt::Key_Space);
                                           });
  // Only the box asking for a kind came up.
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes.front().text, "请选择骰子的种类");
  EXPECT_EQ(dice::diceKind, dice::None);
  EXPECT_EQ(Markers(), (std::vector<std::string>(4, "□")));
  // The press took effect before the box came up, and the release sent while it was up never
  // arrived, so the button stays at its pressed size.
  EXPECT_EQ(W()[names::kRollButton].FontSize(), 12);
}

TEST_F(Keyboard, NoKeyReachesTheMainWindowWhileAnInformationWindowIsUp) {
  // Choosing Quarrel shows the one-die slot, so any roll that got through would change its
  // caption.
  Tap(Qt::Key_4);
  const std::string before = Caption(names::kOneDieResult);
  testutil::WhileModal(
      ui::NotesWindowDefinition(), [&] { frame::LoadWindow(ui::NotesWindowDefinition(), &W(), true); },
      [&](frame::Window&) {
        Tap(Qt::Key_1);
        Tap(Qt::Key_Space);
      });
  // The digit and Space sent during the modal window changed neither the kind, nor the caption,
  // nor the button's size.
  EXPECT_EQ(dice::diceKind, dice::Quarrel);
  EXPECT_EQ(Caption(names::kOneDieResult), before);
  EXPECT_EQ(W()[names::kRollButton].FontSize(), 18);
}

}  // namespace
