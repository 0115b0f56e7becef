// The frame on the offscreen platform: loading (plain and modal), owners,
// destruction, event delivery, Esc, message boxes, fatal errors, placement,
// taskbar entries, and the main window's stacking and first show.
#include <QApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScreen>
#include <QWindow>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/qt/desktop.h"
#include "app/qt/window.h"
#include "dice/dice.h"
#include "ui/main/main_window.h"
#include "fatal_box.h"
#include "fixtures.h"
#include "main_window_points.h"
#include "test_windows.h"

namespace names = ui::main_window;

// A window reads as shown only when it has a top-level widget and that widget is visible; a window
// without a top-level reads as not shown.
bool testutil::WindowShown(frame::Window& w) { return TopLevelOf(w) != nullptr && TopLevelOf(w)->isVisible(); }

using frame::ControlDef;
using frame::ControlKind;
using frame::Event;
using frame::EventArgs;
using frame::Gb;
using frame::Window;
using frame::WindowDef;

namespace {

// ---- Test windows (test_windows.h) ----

using namespace testutil;

// The board with its edit box E defined hidden, C moved over E's top left
// corner and a label F, defined after E, under its bottom right one; and
// edit boxes D before E and K after it, which take the focus as E does.
const WindowDef& HiddenEdit() {
  // The lambda edits the board's definition into this one, and every test that loads it finds it
  // under the name "HiddenEdit".
  return Once("HiddenEdit", [](WindowDef& d) {
    // The lookup is re-run after each insert, because inserting into the controls vector
    // invalidates earlier iterators.
    auto named = [&d](const char* name) {
      return std::find_if(d.controls.begin(), d.controls.end(), [name](const ControlDef& c) { return c.name == name; });
    };
    // E's definition is copied first and written back, hidden, after D is inserted ahead of it.
    ControlDef e = *named("E");
    e.visible = false;
    ControlDef box{.name = "D", .kind = ControlKind::EditBox, .left = 150, .top = 90, .width = 30, .height = 20};
    // C at (5, 55) overlaps E's top left corner (E sits at 10, 60), so the test below can see
    // which of the two ends up on top.
    named("C")->left = 5;
    named("C")->top = 55;
    // D goes before E in the list, so it precedes E in the tab order and the test can check that
    // D's next tab stop is E.
    d.controls.insert(named("E"), box);
    *named("E") = e;
    // K reuses D's edit-box definition at a new place and goes in after E, with F, so that E's
    // next tab stop is K.
    box.name = "K";
    box.left = 150;
    box.top = 115;
    d.controls.insert(named("E") + 1, {TestLabel("F", 80, 85, 40, 20), box});
  });
}

// The next widget after `w` that Tab moves the focus to.
QWidget* NextTabStop(QWidget* w) {
  // The loop walks the focus chain once around. It returns the first widget that takes Tab focus,
  // or null when the chain comes back to `w` without finding one.
  for (QWidget* next = w->nextInFocusChain(); next != w; next = next->nextInFocusChain())
    if (next->focusPolicy() & Qt::TabFocus) return next;
  return nullptr;
}

// TearDown destroys and checks every window in this list, so the main window and HiddenEdit are
// added to the testutil list here.
std::vector<const WindowDef*> AllTestWindows() {
  std::vector<const WindowDef*> all = testutil::TestWindows();
  all.push_back(&ui::MainWindowDefinition());
  all.push_back(&HiddenEdit());
  return all;
}

// Lets posted messages (such as destruction requests) through.
void TakeMessages() {
  // Posted events are delivered first, then pending events, so a destruction request's message is
  // taken before the call returns.
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents();
}

// Only entries that match exactly are counted, so a test can check that "created First" appeared
// once and only once.
int Count(const std::string& entry) {
  return static_cast<int>(std::count(Log().begin(), Log().end(), entry));
}

// Widgets that were shown, and the widgets that received mouse presses, by
// object name, from an application-wide filter.
class Watcher : public QObject {
 public:
  // The filter watches the whole application for as long as the Watcher exists. The destructor
  // removes it, so the application never calls back into a dead object.
  Watcher() { qApp->installEventFilter(this); }
  ~Watcher() override { qApp->removeEventFilter(this); }
  std::vector<std::string> shown;
  std::vector<std::string> pressed;

 protected:
  // Objects that are not widgets are skipped. A widget without an object name is recorded as an
  // empty string.
  bool eventFilter(QObject* o, QEvent* e) override {
    auto* w = qobject_cast<QWidget*>(o);
    if (w == nullptr) return false;
    if (e->type() == QEvent::Show) shown.push_back(w->objectName().toStdString());
    if (e->type() == QEvent::MouseButtonPress) pressed.push_back(w->objectName().toStdString());
    // Returning false lets every event continue, so watching never changes what the widgets
    // receive.
    return false;
  }
};

// The fixture clears the shared log and the fake launcher before each test. After each test it
// checks that every window is gone and that no mouse button was left down.
class FrameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log().clear();
    testutil::FakeLauncher::Get().Reset();
  }
  // Destruction happens only once the request's message is taken. So every live window is first
  // asked to go, and messages are taken before the check that none is left.
  void TearDown() override {
    for (const WindowDef* def : AllTestWindows())
      if (Window* w = frame::FindWindow(*def)) frame::RequestDestroy(*w);
    TakeMessages();
    for (const WindowDef* def : AllTestWindows()) EXPECT_EQ(frame::FindWindow(*def), nullptr) << def->name;
    // The chosen dice kind is global, and a test that sets it would otherwise leak it into the
    // next one.
    dice::diceKind = dice::None;
    // A Press without its Release fails here, in the test that left the button down.
    EXPECT_EQ(QGuiApplication::mouseButtons(), Qt::NoButton) << "a test left the button down";
  }

  // Loads `def` without owner, not modal, and returns its window.
  Window& Load(const WindowDef& def) {
    // A failed load is reported with the definition's name. A missing window then throws, so the
    // caller never gets a reference to nothing.
    EXPECT_TRUE(frame::LoadWindow(def, nullptr, false)) << def.name;
    Window* w = frame::FindWindow(def);
    if (w == nullptr) throw std::runtime_error("not loaded: " + def.name);
    return *w;
  }
  static frame::TopLevel* Top(Window& w) { return testutil::TopLevelOf(w); }

  // The launcher is reset in SetUp, so this list holds only what the current test launched.
  std::vector<testutil::Launch>& launches = testutil::FakeLauncher::Get().launches;
};

// ---- Loading ----

TEST_F(FrameTest, LoadingBuildsShowsAndRaisesCreatedOnce) {
  Window& w = Load(First());
  EXPECT_EQ(Log(), std::vector<std::string>{"created First"});
  EXPECT_TRUE(Top(w)->isVisible());
  EXPECT_EQ(frame::Utf8(w["A"].Text()), "A");
  // Multi-line content reads back with CRLF line ends in the Gb encoding.
  EXPECT_EQ(w["E"].Text(), Gb("第一行\r\n第二行"));
  // The window reports the definition's outer size of 200 by 150. The client area is smaller: 194
  // by 121, as the placement test computes.
  EXPECT_EQ(w.Width(), 200);
  EXPECT_EQ(w.Height(), 150);
}

TEST_F(FrameTest, LoadingALoadedWindowActivatesItAndMakesNoSecond) {
  Window& first = Load(First());
  // A QPointer becomes null if the top-level is deleted. Comparing it later therefore also catches
  // a load that rebuilt the window.
  QPointer<frame::TopLevel> top = Top(first);
  Load(Second());
  TakeMessages();
  EXPECT_EQ(QGuiApplication::focusWindow(), testutil::NativeWindow(*frame::FindWindow(Second())));

  // Asked modally, it neither waits nor disables anything.
  bool messagesTaken = false;
  // A zero-delay timer fires only when messages are taken, so a second load that waited would set
  // the flag.
  QTimer::singleShot(0, [&] { messagesTaken = true; });
  EXPECT_TRUE(frame::LoadWindow(First(), nullptr, true));
  EXPECT_FALSE(messagesTaken) << "a second load must not wait";
  EXPECT_TRUE(frame::LoadWindow(First(), nullptr, false));
  TakeMessages();
  EXPECT_EQ(frame::FindWindow(First()), &first);
  EXPECT_EQ(Top(first), top.data());
  EXPECT_EQ(Count("created First"), 1);
  // Loading First again gave First the focus, although Second had it.
  EXPECT_EQ(QGuiApplication::focusWindow(), testutil::NativeWindow(first));
  // The modal request for the already-loaded window left Second enabled.
  EXPECT_TRUE(Top(*frame::FindWindow(Second()))->isEnabled());
}

TEST_F(FrameTest, LoadingAMinimisedWindowRestoresIt) {
  Window& w = Load(First());
  // The window is minimised and messages are taken before the load, so the load meets the
  // minimised state.
  Top(w)->showMinimized();
  TakeMessages();
  ASSERT_TRUE(Top(w)->isMinimized());
  EXPECT_TRUE(frame::LoadWindow(First(), nullptr, false));
  TakeMessages();
  EXPECT_FALSE(Top(w)->isMinimized());
  EXPECT_EQ(Count("created First"), 1);
}

// A stand-in that is a Window but was never loaded.
class NotLoaded final : public Window {
 public:
  // The definition is First's, so any lookup by name would match First. Reading a control ends the
  // process.
  const WindowDef& Definition() const override { return First(); }
  frame::Control& operator[](std::string_view) override { std::abort(); }
  int Width() const override { return 0; }
  int Height() const override { return 0; }
};

TEST_F(FrameTest, AnOwnerThatIsNotALiveWindowLoadsNothing) {
  Window& gone = Load(First());
  frame::RequestDestroy(gone);
  TakeMessages();
  ASSERT_EQ(frame::FindWindow(First()), nullptr);
  NotLoaded stranger;
  // A destroyed window and a window that was never loaded are each tried as the owner, once plain
  // and once modal, which makes four refused loads.
  for (Window* owner : {&gone, static_cast<Window*>(&stranger)}) {
    for (bool modal : {false, true}) {
      EXPECT_FALSE(frame::LoadWindow(Second(), owner, modal));
      EXPECT_EQ(frame::FindWindow(Second()), nullptr);
    }
  }
  // No load ran the created handler either.
  EXPECT_EQ(Count("created Second"), 0);

  Window& owner = Load(First());
  EXPECT_TRUE(frame::LoadWindow(Second(), &owner, false));
  EXPECT_NE(frame::FindWindow(Second()), nullptr);
}

TEST_F(FrameTest, CreatedRunsBeforeTheFirstShow) {
  // The Watcher is made before the load, so it records every Show event of the first show.
  Watcher watcher;
  Window& w = Load(HidesInCreated());
  TakeMessages();
  // The created handler saw its window still invisible, because it runs before the first show.
  EXPECT_EQ(Log(), std::vector<std::string>{"created, window visible no"});
  EXPECT_TRUE(Top(w)->isVisible());
  EXPECT_FALSE(w["H"].Visible());
  EXPECT_FALSE(testutil::ControlWidget(w, "H")->isVisible());
  // H was hidden inside the created handler, so it never received a Show event, while A was shown
  // exactly once.
  EXPECT_EQ(std::count(watcher.shown.begin(), watcher.shown.end(), "H"), 0) << "H was on screen";
  EXPECT_EQ(std::count(watcher.shown.begin(), watcher.shown.end(), "A"), 1);
}

// A live window keeps its own copy of its definition and is known by the
// definition's name.
TEST_F(FrameTest, AWindowIsKnownByItsDefinitionsNameAndKeepsItsOwnCopy) {
  Window& w = Load(First());
  // The copy lives at another address but has the same name, and the window is found by that name.
  const WindowDef sameName = First();
  EXPECT_EQ(frame::FindWindow(sameName), &w);
  EXPECT_EQ(frame::FindWindow("First"), &w);
  // Loading by a copy of the definition makes no second window.
  EXPECT_TRUE(frame::LoadWindow(sameName, nullptr, false));
  EXPECT_EQ(Count("created First"), 1) << "a second window for the same name";

  {
    // This definition is destroyed at the end of the block, before the window is used. The clicks
    // below work only because the window keeps its own copy.
    const WindowDef passing = Board("Passing");
    EXPECT_TRUE(frame::LoadWindow(passing, nullptr, false));
  }
  Window* passing = frame::FindWindow("Passing");
  ASSERT_NE(passing, nullptr);
  EXPECT_EQ(passing->Definition().name, "Passing");
  EXPECT_EQ(frame::Utf8((*passing)["C"].Text()), "C");
  // The click at (110, 15) reaches C at (10, 5), so C's top left is at (100, 10) in the client
  // area: 110 − 100 = 10 and 15 − 10 = 5.
  testutil::Click(*passing, {110, 15});
  EXPECT_EQ(Log(), (std::vector<std::string>{"created First", "created Passing", "Passing press C 10,5 0",
                                             "Passing release C 10,5 0"}));
  frame::RequestDestroy(*passing);
  TakeMessages();
  EXPECT_EQ(frame::FindWindow("Passing"), nullptr);
}

// ---- Controls ----

TEST_F(FrameTest, EachKindHasItsOwnProperties) {
  // Each kind is named in the loop: label A, edit box E, P and link L.
  Window& w = Load(AllKinds());
  // Every kind: visible, width and height.
  for (const char* name : {"A", "E", "P", "L"}) {
    EXPECT_TRUE(w[name].Visible()) << name;
    w[name].SetWidth(33);
    // A height of zero is accepted and reads back as zero for every kind.
    w[name].SetHeight(0);
    EXPECT_EQ(w[name].Width(), 33) << name;
    EXPECT_EQ(w[name].Height(), 0) << name;
    w[name].SetVisible(false);
    EXPECT_FALSE(w[name].Visible()) << name;
    // Hiding through the control also hides its widget.
    EXPECT_TRUE(testutil::ControlWidget(w, name)->isHidden()) << name;
  }
  // A label: caption and font size; an edit box: content; a link: caption.
  w["A"].SetText(Gb("新"));
  EXPECT_EQ(w["A"].Text(), Gb("新"));
  w["A"].SetFontSize(12);
  EXPECT_EQ(w["A"].FontSize(), 12);
  w["E"].SetText(Gb("甲\r\n乙"));
  EXPECT_EQ(w["E"].Text(), Gb("甲\r\n乙"));
  EXPECT_EQ(w["L"].Text(), Gb("链接"));
  w["L"].SetText(Gb("另一个"));
  EXPECT_EQ(w["L"].Text(), Gb("另一个"));
}

// A box not shown keeps its content out of the document until it is shown;
// read back, it is what a shown box gives, whatever the content.
TEST_F(FrameTest, AHiddenEditBoxReadsBackWhatAShownOneDoes) {
  // The shown box in First is the reference that every other box is compared against.
  Window& w = Load(First());
  ASSERT_TRUE(testutil::ControlWidget(w, "E")->isVisible());
  Window& hidden = Load(Second());
  hidden["E"].SetVisible(false);
  const std::string invalid = std::string("\xB0") + "A" + "\xFF\xFF";  // a lead byte without its trail, and no code
  const frame::GbText cases[] = {Gb("甲\r\n乙"), Gb("甲\r\n乙\r\n"), Gb("\r\n"), frame::GbText(), Gb("甲\n乙"), Gb("甲\r乙"),
                                 Gb("甲\r\r\n乙"), Gb("一\t二  三 "), invalid, dice::StoredListText(dice::main_window::kQuarrelList)};
  // And one defined hidden, which has no widget until it needs one.
  Window& unmade = Load(HiddenEdit());
  for (const frame::GbText& content : cases) {
    w["E"].SetText(content);
    hidden["E"].SetText(content);
    unmade["E"].SetText(content);
    // The hidden box and the never-made box must give back exactly what the shown box gives, even
    // for content that the widget's document would alter.
    EXPECT_EQ(hidden["E"].Text(), w["E"].Text()) << frame::Utf8(content);
    EXPECT_EQ(unmade["E"].Text(), w["E"].Text()) << frame::Utf8(content);
  }
  // Shown, it holds the same document.
  hidden["E"].SetText(Gb("甲\r\n乙"));
  hidden["E"].SetVisible(true);
  // The widget holds LF line ends, and Text turns them back into CRLF.
  auto* edit = qobject_cast<QPlainTextEdit*>(testutil::ControlWidget(hidden, "E"));
  EXPECT_EQ(edit->toPlainText(), QStringLiteral("甲\n乙"));
  EXPECT_EQ(hidden["E"].Text(), Gb("甲\r\n乙"));
}

// An edit box defined hidden gets its widget only when it is shown (or
// given a content the document would change): till then it keeps its
// content and size, and no widget is made for it at start-up. Once made it
// takes its place among the others: below the controls defined before it,
// above those after, and after the one before it in the tab order.
TEST_F(FrameTest, AnEditBoxDefinedHiddenIsMadeWhenShownInItsPlace) {
  Window& w = Load(HiddenEdit());
  // E is defined hidden, so no widget exists for it after the load.
  EXPECT_EQ(testutil::ControlWidget(w, "E"), nullptr);
  EXPECT_FALSE(w["E"].Visible());
  EXPECT_EQ(w["E"].Text(), Gb("第一行\r\n第二行"));
  w["E"].SetText(Gb("甲\r\n乙"));
  w["E"].SetWidth(120);
  // A negative height reads back as zero.
  w["E"].SetHeight(-5);
  EXPECT_EQ(w["E"].Width(), 120);
  EXPECT_EQ(w["E"].Height(), 0);
  w["E"].SetHeight(50);
  // Setting the content and the size still makes no widget.
  EXPECT_EQ(testutil::ControlWidget(w, "E"), nullptr);

  w["E"].SetVisible(true);
  auto* edit = qobject_cast<QPlainTextEdit*>(testutil::ControlWidget(w, "E"));
  ASSERT_NE(edit, nullptr);
  EXPECT_TRUE(edit->isVisible());
  EXPECT_TRUE(w["E"].Visible());
  EXPECT_EQ(edit->objectName(), QStringLiteral("E"));
  // The widget is placed at E's defined position, (10, 60), with the size set while it had no
  // widget: 120 by 50, the last height set.
  EXPECT_EQ(edit->geometry(), QRect(10, 60, 120, 50));
  EXPECT_EQ(edit->toPlainText(), QStringLiteral("甲\n乙"));
  EXPECT_EQ(w["E"].Text(), Gb("甲\r\n乙"));

  QWidget* c = testutil::ControlWidget(w, "C");
  QWidget* f = testutil::ControlWidget(w, "F");
  const QObjectList stacking = testutil::Client(w)->children();  // bottom first
  // Children are listed bottom first. F, defined after E, is below it, and C, defined before E, is
  // above it, so an earlier control covers a later one.
  EXPECT_LT(stacking.indexOf(f), stacking.indexOf(edit));
  EXPECT_LT(stacking.indexOf(edit), stacking.indexOf(c));
  // The tab order runs D, then E, then K, which is the order of the definitions.
  EXPECT_EQ(NextTabStop(testutil::ControlWidget(w, "D")), edit);
  EXPECT_EQ(NextTabStop(edit), testutil::ControlWidget(w, "K"));

  // Hidden again and shown again: the same widget.
  w["E"].SetVisible(false);
  EXPECT_FALSE(edit->isVisible());
  w["E"].SetVisible(true);
  // Hiding and showing again reuses the widget that was made.
  EXPECT_EQ(testutil::ControlWidget(w, "E"), edit);
}

// One control property that the control's kind lacks, with the call that uses it.
struct LackingCase {
  const char* control;
  // The property name appears in the fatal report and is matched by the death test's pattern.
  const char* property;  // as the report names it
  std::function<void(frame::Control&)> use;
};
// The parameter is printed in gtest's messages as the control's name and the property.
void PrintTo(const LackingCase& c, std::ostream* os) { *os << c.control << " " << c.property; }

class ControlDeathTest : public FrameTest, public ::testing::WithParamInterface<LackingCase> {};

// Each case loads AllKinds in the death test's child process and uses a property that the control
// lacks.
TEST_P(ControlDeathTest, APropertyTheKindLacksIsFatal) {
  const LackingCase& c = GetParam();
  EXPECT_EXIT(
      {
        Window& w = Load(AllKinds());
        testutil::AnswerFatalBox([&] { c.use(w[c.control]); });
      },
      ::testing::ExitedWithCode(255),
      testutil::FatalBoxPattern(std::string("窗口 AllKinds 的控件 ") + c.control + " 没有属性 " + c.property, 0));
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, ControlDeathTest,
    ::testing::Values(
        LackingCase{"E", "字体大小", [](frame::Control& c) { c.FontSize(); }},
        LackingCase{"E", "字体大小", [](frame::Control& c) { c.SetFontSize(12); }},
        LackingCase{"P", "文本", [](frame::Control& c) { c.Text(); }},
        LackingCase{"P", "文本", [](frame::Control& c) { c.SetText(Gb("字")); }},
        LackingCase{"P", "字体大小", [](frame::Control& c) { c.SetFontSize(12); }},
        LackingCase{"L", "字体大小", [](frame::Control& c) { c.FontSize(); }}),
    [](const ::testing::TestParamInfo<LackingCase>& info) {
      // Several cases share a control, so the index keeps the names unique: for example "2_P" and
      // "3_P".
      return std::to_string(info.index) + "_" + info.param.control;
    });

using FrameDeathTest = FrameTest;

// Reading any property of a control name the window lacks ends the process with a report naming
// the window and the control.
TEST_F(FrameDeathTest, AnUnknownControlNameIsFatal) {
  EXPECT_EXIT(
      {
        Window& w = Load(First());
        testutil::AnswerFatalBox([&] { w["Z"].Visible(); });
      },
      ::testing::ExitedWithCode(255), testutil::FatalBoxPattern("窗口 First 中没有控件 Z", 0));
}

// ---- Destruction ----

TEST_F(FrameTest, RequestDestroyReturnsAtOnceAndTheWindowGoesWithItsMessage) {
  // DestroysItself's handler requests its own destruction and then notes whether it is still
  // loaded and shown.
  Window& w = Load(DestroysItself());
  Window& other = Load(Second());
  QPointer<frame::TopLevel> top = Top(w);
  // QTest takes the posted messages after delivering the press.
  testutil::Press(w, {15, 15});
  // The request returned at once: the handler still saw its window loaded and shown.
  EXPECT_EQ(Log().back(), "after request: loaded, shown");
  // The destruction message was taken after the press, so the top-level is deleted and the window
  // is no longer found.
  EXPECT_TRUE(top.isNull());
  EXPECT_EQ(frame::FindWindow(DestroysItself()), nullptr);
  // The button comes up over the window that is left.
  testutil::Release(other, {190, 5});

  Window& again = Load(First());
  top = Top(again);
  frame::RequestDestroy(again);
  // Right after the request the window is still live and visible; it goes only when messages are
  // taken.
  EXPECT_EQ(frame::FindWindow(First()), &again);
  EXPECT_TRUE(top && top->isVisible());
  TakeMessages();
  EXPECT_TRUE(top.isNull());
  EXPECT_EQ(frame::FindWindow(First()), nullptr);
}

TEST_F(FrameTest, APendingDestructionIsCarriedOutBeforeAFreshLoad) {
  Window& w = Load(First());
  QPointer<frame::TopLevel> old = Top(w);
  // The caption is changed, so a reused window could be told apart from one built afresh.
  w["A"].SetText(Gb("改过"));
  frame::RequestDestroy(w);
  // A load of a name whose destruction is pending first completes that destruction and then builds
  // a new window.
  EXPECT_TRUE(frame::LoadWindow(First(), nullptr, false));
  EXPECT_TRUE(old.isNull()) << "the old window goes first";
  EXPECT_EQ(Count("created First"), 2);
  Window* fresh = frame::FindWindow(First());
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(frame::Utf8((*fresh)["A"].Text()), "A") << "built afresh from its definition";
  // The request's message, taken later, leaves the fresh window alone.
  TakeMessages();
  // The stale request's message, taken now, leaves the new window alone.
  ASSERT_EQ(frame::FindWindow(First()), fresh);
  EXPECT_TRUE(Top(*fresh)->isVisible());
}

// ---- Modal loading ----

// How a test closes the modal window it opened.
struct CloseWay {
  const char* name;
  std::function<void(Window&)> close;
  bool enabledAtOnce;  // the others are enabled again when `close` returns
};
void PrintTo(const CloseWay& c, std::ostream* os) { *os << c.name; }

// Each close way runs the same modal test.
class ModalClose : public FrameTest, public ::testing::WithParamInterface<CloseWay> {};

TEST_P(ModalClose, DisablesTheOthersUntilClosedAndReturnsAfterward) {
  Window& main = Load(First());
  Window& off = Load(Second());
  // Second is disabled before the modal load. The load must leave it disabled afterwards, since it
  // did not disable it.
  Top(off)->setEnabled(false);  // already disabled: stays so
  QPointer<frame::TopLevel> modalTop;
  bool returned = false;
  bool ranInside = false;
  std::vector<std::string> atDestruction;
  // The timer fires inside the modal load's wait, because that wait takes messages.
  QTimer::singleShot(0, [&] {
    ranInside = true;
    Window* m = frame::FindWindow(Modal1());
    ASSERT_NE(m, nullptr);
    modalTop = Top(*m);
    EXPECT_FALSE(returned);
    EXPECT_TRUE(modalTop->isVisible());
    EXPECT_TRUE(modalTop->isEnabled());
    EXPECT_FALSE(Top(main)->isEnabled());
    EXPECT_FALSE(Top(off)->isEnabled());
    // Input to the disabled window raises nothing.
    testutil::Click(main, {15, 15});
    QTest::keyClick(testutil::NativeWindow(main), Qt::Key_Escape);
    EXPECT_NE(frame::FindWindow(First()), nullptr);
    // The modal window itself takes input.
    testutil::Click(*m, {110, 15});
    // The `destroyed` signal records whether the others were enabled by the time the modal window
    // goes. Both ways of closing must give First back by then, and Second stays disabled.
    QObject::connect(modalTop.data(), &QObject::destroyed, [&] {
      atDestruction.push_back(std::string("main ") + (Top(main)->isEnabled() ? "enabled" : "disabled"));
      atDestruction.push_back(std::string("off ") + (Top(off)->isEnabled() ? "enabled" : "disabled"));
    });
    GetParam().close(*m);
    // For a direct close or Esc, First is enabled again by the time `close` returns. For a
    // destruction request, First stays disabled until the request's message is taken.
    EXPECT_EQ(Top(main)->isEnabled(), GetParam().enabledAtOnce);
    EXPECT_FALSE(Top(off)->isEnabled());
  });
  // The load returns only after the modal window has gone.
  EXPECT_TRUE(frame::LoadWindow(Modal1(), &main, true));
  returned = true;
  EXPECT_TRUE(ranInside);
  EXPECT_TRUE(modalTop.isNull()) << "returns only after the window has gone";
  EXPECT_EQ(frame::FindWindow(Modal1()), nullptr);
  EXPECT_EQ(atDestruction, (std::vector<std::string>{"main enabled", "off disabled"}));
  EXPECT_TRUE(Top(main)->isEnabled());
  EXPECT_FALSE(Top(off)->isEnabled());
  EXPECT_EQ(Log(), (std::vector<std::string>{"created First", "created Second", "created Modal1",
                                             "Modal1 press C 10,5 0", "Modal1 release C 10,5 0"}));
}

// The cases cover a direct close, Esc, Esc with the edit box focused, and a destruction request.
INSTANTIATE_TEST_SUITE_P(
    Ways, ModalClose,
    ::testing::Values(
        CloseWay{"close", [](Window& w) { testutil::TopLevelOf(w)->close(); }, true},
        CloseWay{"Esc", [](Window& w) { QTest::keyClick(testutil::NativeWindow(w), Qt::Key_Escape); },
                 true},
        CloseWay{"EscInEditBox",
                 [](Window& w) {
                   // The focus is given to the edit box first, so the case shows that Esc still
                   // closes from there.
                   testutil::ControlWidget(w, "E")->setFocus();
                   QTest::keyClick(testutil::NativeWindow(w), Qt::Key_Escape);
                 },
                 true},
        // The request keeps the window, and the others disabled, until its
        // message is taken.
        CloseWay{"RequestDestroy", [](Window& w) { frame::RequestDestroy(w); }, false}),
    [](const ::testing::TestParamInfo<CloseWay>& info) { return std::string(info.param.name); });

// Each modal load disables the windows enabled at that moment and gives back only those. Closing
// Modal2 re-enables Modal1 but not First, which Modal1's load disabled.
TEST_F(FrameTest, NestedModalWindowsGiveBackWhatEachDisabled) {
  Window& main = Load(First());
  std::vector<std::string> seen;
  // Each state line lists First, Modal1 and Modal2 as on, off, or gone when not loaded.
  auto state = [&](const char* when) {
    std::string s = when;
    for (const WindowDef* def : {&First(), &Modal1(), &Modal2()}) {
      Window* w = frame::FindWindow(*def);
      s += " " + def->name + (w == nullptr ? ":gone" : Top(*w)->isEnabled() ? ":on" : ":off");
    }
    seen.push_back(s);
  };
  // The outer timer runs in Modal1's wait. It opens Modal2 over Modal1, and a nested timer,
  // running in Modal2's wait, closes Modal2.
  QTimer::singleShot(0, [&] {
    state("in Modal1");
    QTimer::singleShot(0, [&] {
      state("in Modal2");
      testutil::TopLevelOf(*frame::FindWindow(Modal2()))->close();
    });
    // This call blocks inside Modal1's wait until Modal2 is closed.
    EXPECT_TRUE(frame::LoadWindow(Modal2(), frame::FindWindow(Modal1()), true));
    state("after Modal2");
    testutil::TopLevelOf(*frame::FindWindow(Modal1()))->close();
  });
  EXPECT_TRUE(frame::LoadWindow(Modal1(), &main, true));
  state("after Modal1");
  EXPECT_EQ(seen, (std::vector<std::string>{
                      "in Modal1 First:off Modal1:on Modal2:gone",
                      "in Modal2 First:off Modal1:off Modal2:on",
                      "after Modal2 First:off Modal1:on Modal2:gone",
                      "after Modal1 First:on Modal1:gone Modal2:gone",
                  }));
}

// A modal window the window manager minimised, or that lies behind the
// window it blocks, comes back when that window is pressed or activated.
TEST_F(FrameTest, APressOnOrActivationOfTheBlockedWindowBringsTheModalWindowBack) {
  Window& main = Load(First());
  Log().clear();
  std::vector<std::string> seen;
  QTimer::singleShot(0, [&] {
    Window* modal = frame::FindWindow(Modal1());
    ASSERT_NE(modal, nullptr);
    QWindow* modalNative = testutil::NativeWindow(*modal);
    auto note = [&](const char* when) {
      seen.push_back(std::string(when) + (Top(*modal)->isMinimized() ? " minimised" : " shown") +
                     (QGuiApplication::focusWindow() == modalNative ? " active" : " inactive"));
    };
    // Messages are taken and the log is cleared, so only what follows the minimising is observed.
    TakeMessages();  // the activations of the loading are through
    Log().clear();
    Top(*modal)->showMinimized();
    TakeMessages();
    note("minimised");
    // A press and release on the blocked window bring the minimised modal window back.
    testutil::Press(main, {15, 15});
    testutil::Release(main, {15, 15});
    TakeMessages();
    note("pressed");

    Top(*modal)->showMinimized();
    // Activating the blocked window also brings the modal window back and keeps it active.
    testutil::NativeWindow(main)->requestActivate();
    TakeMessages();
    note("activated");
    Top(*modal)->close();
  });
  EXPECT_TRUE(frame::LoadWindow(Modal1(), &main, true));
  // In all three notes the modal window is active. It is minimised only before the press, the one
  // case where it is not yet shown.
  EXPECT_EQ(seen, (std::vector<std::string>{"minimised minimised active", "pressed shown active",
                                            "activated shown active"}));
  // None of the presses or activations on the blocked window ran a handler.
  EXPECT_EQ(Log(), std::vector<std::string>{}) << "the blocked window ran a handler";

  // Once the modal window has gone, a press is the window's own again.
  testutil::Click(main, {15, 15});
  TakeMessages();
  // After the modal window has gone, a click at (15, 15) reaches A at (5, 5), so A's top left is
  // at (10, 10).
  EXPECT_EQ(Log(), (std::vector<std::string>{"First press A 5,5 0", "First release A 5,5 0"}));
}

// ---- Taskbar entries and placement ----

struct TaskbarCase {
  const char* name;
  // The definitions come from functions, so each case holds a function that returns one.
  const WindowDef* (*def)();
  bool modal;
  bool ownEntry;
};
void PrintTo(const TaskbarCase& c, std::ostream* os) { *os << c.name; }

class Taskbar : public FrameTest, public ::testing::WithParamInterface<TaskbarCase> {};

TEST_P(Taskbar, OnlyAPlainWindowThatAsksForOneGetsAnEntry) {
  const TaskbarCase& c = GetParam();
  Window& main = Load(First());
  // A window with its own entry has neither a parent widget nor a transient parent.
  auto check = [&](Window& w) {
    frame::TopLevel* top = Top(w);
    if (c.ownEntry) {
      EXPECT_EQ(top->parentWidget(), nullptr);
      EXPECT_EQ(testutil::NativeWindow(w)->transientParent(), nullptr);
      return;
    }
    // Owned by the frame's hidden owner, never by a window of the program,
    // so that disabling the main window leaves it enabled...
    QWidget* owner = top->parentWidget();
    ASSERT_NE(owner, nullptr);
    EXPECT_FALSE(owner->isVisible());
    // The hidden owner is not one of the frame's top-levels.
    EXPECT_EQ(dynamic_cast<frame::TopLevel*>(owner), nullptr);
    EXPECT_TRUE(top->isWindow());
    // ... yet the desktop is told it belongs to the main window (the owner
    // of a modal load, else the window in front), to place it over that.
    EXPECT_EQ(testutil::NativeWindow(w)->transientParent(), testutil::NativeWindow(main));
  };
  // Plain loads are checked right after loading. Modal loads are checked from inside the wait,
  // then closed so that the load returns.
  if (!c.modal) {
    check(Load(*c.def()));
    return;
  }
  bool checked = false;
  QTimer::singleShot(0, [&] {
    Window* w = frame::FindWindow(*c.def());
    ASSERT_NE(w, nullptr);
    check(*w);
    checked = true;
    Top(*w)->close();
  });
  EXPECT_TRUE(frame::LoadWindow(*c.def(), &main, true));
  // The flag shows that the timer ran inside the wait, so the check above was not skipped.
  EXPECT_TRUE(checked);
}

// Only the plain window that asks for an entry gets one. A modal load gets no entry, even for the
// definition whose setting is on.
INSTANTIATE_TEST_SUITE_P(
    Cases, Taskbar,
    ::testing::Values(TaskbarCase{"Plain", [] { return &Second(); }, false, true},
                      TaskbarCase{"SettingOff", [] { return &NoTaskbar(); }, false, false},
                      TaskbarCase{"Modal", [] { return &Modal1(); }, true, false},
                      TaskbarCase{"ModalSettingOff", [] { return &NoTaskbar(); }, true, false}),
    [](const ::testing::TestParamInfo<TaskbarCase>& info) { return std::string(info.param.name); });

// The client area's origin, mapped to screen coordinates.
QPoint ClientOnScreen(Window& w) { return testutil::Client(w)->mapToGlobal(QPoint(0, 0)); }
// A window without a menu bar counts as zero height.
int MenuBarHeight(Window& w) {
  QMenuBar* bar = testutil::TopLevelOf(w)->MenuBar();
  return bar == nullptr ? 0 : bar->height();
}

// The outer rectangle is centred unless the definition places it. The client area lies inside
// 3-pixel borders, below a 23-pixel caption and any menu bar. For First on a 1920 by 1080 screen
// the outer corner is (860, 465), the client's origin is (863, 491), and its size is 194 by 121.
TEST_F(FrameTest, TheOuterRectangleIsCentredAndTheClientAreaSitsInsideIt) {
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  struct Case {
    const WindowDef* def;
    QPoint outer;
  };
  // Placed's outer corner is its defined position (40, 30). Its client area therefore starts at
  // (43, 56), plus any menu bar's height.
  const Case cases[] = {
      {&First(), {(screen.width() - 200) / 2, (screen.height() - 150) / 2}},
      {&WithMenu(), {(screen.width() - 200) / 2, (screen.height() - 150) / 2}},
      {&Placed(), {40, 30}},
  };
  for (const Case& c : cases) {
    Window& w = Load(*c.def);
    TakeMessages();
    const int menu = MenuBarHeight(w);
    if (c.def == &WithMenu()) {
      EXPECT_GT(menu, 0);
    }
    EXPECT_EQ(ClientOnScreen(w), c.outer + QPoint(3, 23 + 3 + menu)) << c.def->name;
    // The height loses 29 pixels: 23 for the caption and 3 for each border. The width loses 6
    // pixels: 3 for each side.
    EXPECT_EQ(testutil::Client(w)->size(), QSize(200 - 6, 150 - 29 - menu)) << c.def->name;
  }
}

// ---- Event delivery ----

TEST_F(FrameTest, ThePressInAnOverlapReachesTheEarlierControl) {
  Window& w = Load(First());
  // The point (35, 20) lies in both A (origin 10, 10) and B (origin 30, 15). A is defined earlier,
  // so A gets (25, 10).
  testutil::Click(w, {35, 20});  // inside A and B
  testutil::Click(w, {60, 30});  // inside B only
  EXPECT_EQ(Log(), (std::vector<std::string>{"created First", "First press A 25,10 0",
                                             "First release A 25,10 0", "First press B 30,15 0",
                                             "First release B 30,15 0"}));
}

struct KeyCase {
  Qt::KeyboardModifiers mods;
  int keys;
};
void PrintTo(const KeyCase& c, std::ostream* os) {
  std::string held;
  // The names of the held modifiers are joined with "+", and the trailing "+" is dropped when
  // printing.
  for (auto [mod, name] : {std::pair{Qt::ControlModifier, "Ctrl+"}, std::pair{Qt::ShiftModifier, "Shift+"},
                           std::pair{Qt::AltModifier, "Alt+"}, std::pair{Qt::MetaModifier, "Meta+"}})
    if (c.mods & mod) held += name;
  *os << (held.empty() ? "no key" : held.substr(0, held.size() - 1)) << " -> " << c.keys;
}

class KeyState : public FrameTest, public ::testing::WithParamInterface<KeyCase> {};

// The press at (103, 12) and the release at (139, 29) both fall in C, which has its origin at
// (100, 10). The arguments are therefore (3, 2) and (39, 19), with the modifier value for the keys
// held.
TEST_P(KeyState, MouseArgumentsCarryPositionInTheControlAndKeys) {
  Window& w = Load(First());
  Log().clear();
  const std::string k = std::to_string(GetParam().keys);
  testutil::Press(w, {103, 12}, GetParam().mods);
  testutil::Release(w, {139, 29}, GetParam().mods);
  EXPECT_EQ(Log(), (std::vector<std::string>{"First press C 3,2 " + k, "First release C 39,19 " + k}));
}

// Ctrl counts 1, Shift 2 and Alt 4, so held together they add up: Ctrl+Shift is 3 and all three
// are 7. Meta counts nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, KeyState,
    ::testing::Values(KeyCase{Qt::NoModifier, 0}, KeyCase{Qt::ControlModifier, 1},
                      KeyCase{Qt::ShiftModifier, 2}, KeyCase{Qt::AltModifier, 4},
                      KeyCase{Qt::ControlModifier | Qt::ShiftModifier, 3},
                      KeyCase{Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier, 7},
                      KeyCase{Qt::MetaModifier, 0}));

// The second press of a double click raises nothing more, and the first entry is still the press.
TEST_F(FrameTest, ADoubleClickRaisesOnePress) {
  Window& w = Load(First());
  Log().clear();
  testutil::DoubleClick(w, {110, 15});
  EXPECT_EQ(Count("First press C 10,5 0"), 1);
  ASSERT_FALSE(Log().empty());
  EXPECT_EQ(Log().front(), "First press C 10,5 0");
}

// A release is raised on the control under the pointer, not on the pressed one. A release over no
// control, or over the edit box, raises nothing.
TEST_F(FrameTest, TheReleaseGoesToTheControlUnderThePointer) {
  Window& w = Load(First());
  Log().clear();
  testutil::Press(w, {15, 15});
  testutil::Release(w, {105, 25});  // over C
  testutil::Press(w, {105, 25});
  testutil::Release(w, {190, 5});   // over no control
  // The press at (155, 65) reaches H at (5, 5), so H's top left is at (150, 60).
  testutil::Press(w, {155, 65});
  testutil::Release(w, {60, 80});   // over the edit box, which binds nothing
  EXPECT_EQ(Log(), (std::vector<std::string>{"First press A 5,5 0", "First release C 5,15 0",
                                             "First press C 5,15 0", "First press H 5,5 0"}));
}

TEST_F(FrameTest, ADisabledWindowRaisesNothing) {
  Window& w = Load(WithMenu());
  QMenuBar* bar = Top(w)->MenuBar();
  ASSERT_NE(bar, nullptr);
  // The first action of the menu bar's first menu is expected to be the menu's open item.
  QAction* open = bar->actions().front()->menu()->actions().front();
  ASSERT_EQ(open->text(), QString("打开"));
  Log().clear();
  // While the top-level is disabled, clicks, a release, the menu action and Esc all raise nothing,
  // and the window stays loaded.
  Top(w)->setEnabled(false);
  testutil::Click(w, {15, 15});
  testutil::Release(w, {105, 15});
  open->trigger();
  QTest::keyClick(testutil::NativeWindow(w), Qt::Key_Escape);
  TakeMessages();
  EXPECT_EQ(Log(), std::vector<std::string>{});
  EXPECT_EQ(frame::FindWindow(WithMenu()), &w);

  // Once enabled, the same click and menu action reach their handlers.
  Top(w)->setEnabled(true);
  testutil::Click(w, {15, 15});
  open->trigger();
  EXPECT_EQ(Log(), (std::vector<std::string>{"WithMenu press A 5,5 0", "WithMenu release A 5,5 0",
                                             "selected 打开"}));
}

// Which window, which modifiers, whether the edit box has the focus, and whether Esc should close.
struct EscCase {
  const char* name;
  const WindowDef* (*def)();
  Qt::KeyboardModifiers mods;
  bool inEditBox;
  bool closes;
};
void PrintTo(const EscCase& c, std::ostream* os) { *os << c.name; }

class Esc : public FrameTest, public ::testing::WithParamInterface<EscCase> {};

// Esc closes a window only without modifiers and only when its definition allows it, including
// while the edit box has the focus.
TEST_P(Esc, ClosesOnlyWithoutModifiersAndWhereTheWindowSaysSo) {
  const EscCase& c = GetParam();
  Window& w = Load(*c.def());
  QPointer<frame::TopLevel> top = Top(w);
  if (c.inEditBox) {
    auto* edit = qobject_cast<QPlainTextEdit*>(testutil::ControlWidget(w, "E"));
    ASSERT_NE(edit, nullptr);
    edit->setFocus();
    TakeMessages();
    ASSERT_EQ(top->focusWidget(), edit);
    // Other keys do reach the box.
    QTest::keyClick(testutil::NativeWindow(w), Qt::Key_X);
    EXPECT_TRUE(edit->toPlainText().contains(QChar('x')));
  }
  QTest::keyClick(testutil::NativeWindow(w), Qt::Key_Escape, c.mods);
  TakeMessages();
  EXPECT_EQ(top.isNull(), c.closes);
  EXPECT_EQ(frame::FindWindow(*c.def()) == nullptr, c.closes);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Esc,
    ::testing::Values(EscCase{"Plain", [] { return &First(); }, Qt::NoModifier, false, true},
                      EscCase{"InEditBox", [] { return &First(); }, Qt::NoModifier, true, true},
                      EscCase{"Ctrl", [] { return &First(); }, Qt::ControlModifier, false, false},
                      EscCase{"Shift", [] { return &First(); }, Qt::ShiftModifier, true, false},
                      EscCase{"Alt", [] { return &First(); }, Qt::AltModifier, false, false},
                      EscCase{"SettingOff", [] { return &NoEsc(); }, Qt::NoModifier, false, false},
                      EscCase{"SettingOffInEditBox", [] { return &NoEsc(); }, Qt::NoModifier, true,
                              false}),
    [](const ::testing::TestParamInfo<EscCase>& info) { return std::string(info.param.name); });

// ---- Keys bound to controls ----

// Loads Keyed with no control focused (activating it focuses the edit box).
Window& LoadKeyed() {
  // Activating Keyed focuses its edit box, which would take the bound keys as typing. The focus is
  // therefore cleared and the log emptied before the key tests.
  EXPECT_TRUE(frame::LoadWindow(Keyed(), nullptr, false));
  Window& w = *frame::FindWindow(Keyed());
  TakeMessages();
  if (QWidget* focused = testutil::TopLevelOf(w)->focusWidget()) focused->clearFocus();
  EXPECT_EQ(testutil::TopLevelOf(w)->focusWidget(), nullptr);
  Log().clear();
  return w;
}

TEST_F(FrameTest, ABoundKeyIsAPressAndAReleaseWithoutPositionOrKeyState) {
  Window& w = LoadKeyed();
  QWindow* native = testutil::NativeWindow(w);
  // '1' is bound to A, Space to C and 'H' to H, as the log shows. Each raises a press and a
  // release at (0, 0) with no keys.
  QTest::keyPress(native, Qt::Key_1);
  QTest::keyRelease(native, Qt::Key_1);
  QTest::keyPress(native, Qt::Key_Space);
  // Repeats as the toolkit marks them raise nothing.
  for (QEvent::Type type : {QEvent::KeyRelease, QEvent::KeyPress}) {
    // The last argument marks these events as auto-repeat, and the window raises nothing for them.
    QKeyEvent repeat(type, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "), true);
    QCoreApplication::sendEvent(native, &repeat);
  }
  QTest::keyRelease(native, Qt::Key_Space);
  QTest::keyClick(native, Qt::Key_H);
  QTest::keyClick(native, Qt::Key_2);  // bound to nothing
  EXPECT_EQ(Log(), (std::vector<std::string>{"Keyed press A 0,0 0", "Keyed release A 0,0 0",
                                             "Keyed press C 0,0 0", "Keyed release C 0,0 0",
                                             "Keyed press H 0,0 0", "Keyed release H 0,0 0"}));
}

// A bound key raises nothing when its control is disabled (D) or hidden (H), when Ctrl or Alt is
// held, or when the window is disabled.
TEST_F(FrameTest, ABoundKeyReachesOnlyAShownEnabledControlOfAWindowThatTakesInput) {
  Window& w = LoadKeyed();
  QWindow* native = testutil::NativeWindow(w);
  QTest::keyClick(native, Qt::Key_D);  // D is disabled
  w["H"].SetVisible(false);
  QTest::keyClick(native, Qt::Key_H);
  QTest::keyClick(native, Qt::Key_1, Qt::ControlModifier);
  QTest::keyClick(native, Qt::Key_Space, Qt::AltModifier);
  Top(w)->setEnabled(false);
  QTest::keyClick(native, Qt::Key_1);
  Top(w)->setEnabled(true);
  EXPECT_EQ(Log(), std::vector<std::string>{});

  // An edit box with the focus takes the typing, the bound keys too.
  auto* edit = qobject_cast<QPlainTextEdit*>(testutil::ControlWidget(w, "E"));
  ASSERT_NE(edit, nullptr);
  edit->setFocus();
  TakeMessages();
  ASSERT_EQ(Top(w)->focusWidget(), edit);
  QTest::keyClick(native, Qt::Key_1);
  QTest::keyClick(native, Qt::Key_9);
  EXPECT_TRUE(edit->toPlainText().contains(QStringLiteral("19")));
  EXPECT_EQ(Log(), std::vector<std::string>{});
}

// ---- Message boxes ----

TEST_F(FrameTest, MessageBoxesBlockEveryWindowWhileUp) {
  // The message box blocks every window. The click and Esc made while it is up raise nothing and
  // close nothing.
  Window& w = Load(First());
  Log().clear();
  int result = 0;
  const auto seen = testutil::AnswerBoxes(
      [&] { result = frame::ShowMessageBox(Gb("第一行\r\n第二行")); },
      [&] {
        testutil::Click(w, {15, 15});
        QTest::keyClick(testutil::NativeWindow(w), Qt::Key_Escape);
      });
  ASSERT_EQ(seen.size(), 1u);
  // The box shows the CRLF text with LF line ends, under the default title, and the call returns
  // 1.
  testutil::ExpectPlainBox(seen[0], "信息：", "第一行\n第二行");
  EXPECT_EQ(result, 1);
  TakeMessages();
  EXPECT_EQ(Log(), std::vector<std::string>{}) << "no handler while the box is up";
  EXPECT_EQ(frame::FindWindow(First()), &w);

  // The error style maps to a critical icon with one button, under the title that is given.
  const auto titled = testutil::AnswerBoxes(
      [&] { frame::ShowMessageBox(Gb("出错了"), frame::kIconError, Gb("标题")); });
  ASSERT_EQ(titled.size(), 1u);
  EXPECT_EQ(titled[0].title, "标题");
  EXPECT_EQ(titled[0].icon, QMessageBox::Critical);
  EXPECT_EQ(titled[0].buttons, 1);
}

// A system-modal box is non-modal inside the program but stays on top, so the window still takes
// the click while the box is up.
TEST_F(FrameTest, ASystemModalBoxStaysOnTopAndDisablesNoWindow) {
  Window& w = Load(First());
  Log().clear();
  bool onTop = false;
  int result = 0;
  const auto seen = testutil::AnswerBoxes(
      [&] { result = frame::ShowMessageBox(Gb("注意"), frame::kSystemModal, Gb("系统")); },
      [&] {
        for (QWidget* top : QApplication::topLevelWidgets())
          if (auto* box = qobject_cast<QMessageBox*>(top); box != nullptr && box->isVisible())
            onTop = box->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
        testutil::Click(w, {15, 15});
      });
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].title, "系统");
  EXPECT_EQ(seen[0].icon, QMessageBox::NoIcon);
  EXPECT_EQ(seen[0].buttons, 1);
  EXPECT_EQ(seen[0].modality, Qt::NonModal);
  EXPECT_TRUE(onTop);
  // The box was answered with its single button, so the call returns the OK result.
  EXPECT_EQ(result, frame::kOkButton);
  EXPECT_EQ(Log(), (std::vector<std::string>{"First press A 5,5 0", "First release A 5,5 0"}))
      << "the window takes input while the box is up";
}

// A box is wide enough for its whole title in a caption, with the caption's
// buttons, and it belongs to the window in front, so a compositor places it
// over that window; and activating the window it blocks brings it back.
TEST_F(FrameTest, MessageBoxesFitTheirTitleAndBelongToTheWindowInFront) {
  // A caption is wider for a longer title, and is at least the title's text width plus 60 pixels
  // for the caption's buttons.
  Window& w = Load(First());
  EXPECT_GT(frame::CaptionWidth(QStringLiteral("请选择")), frame::CaptionWidth(QStringLiteral("注意")));
  EXPECT_GT(frame::CaptionWidth(QStringLiteral("注意")),
            QFontMetrics(QApplication::font()).horizontalAdvance(QStringLiteral("注意")) + 60)
      << "no room for the caption buttons";
  for (const char* title : {"请选择", "注意", "错误", "一个比提示本身长得多的标题栏文字"}) {
    SCOPED_TRACE(title);
    // The box must be at least the width that its title's caption needs, and at most 40 pixels
    // wider.
    int width = 0, wanted = frame::CaptionWidth(QString::fromUtf8(title));
    QWindow* parent = nullptr;
    bool backInFront = false;
    testutil::AnswerBoxes([&] { frame::ShowMessageBox(Gb("短"), frame::kOk, Gb(title)); }, [&] {
      QWidget* box = QApplication::activeModalWidget();
      ASSERT_NE(box, nullptr);
      width = box->frameGeometry().width();
      // The box's transient parent is the window in front, First's native window.
      parent = box->windowHandle()->transientParent();
      // Activating the blocked window brings the box back to the front.
      testutil::NativeWindow(w)->requestActivate();
      TakeMessages();
      backInFront = QGuiApplication::focusWindow() == box->windowHandle();
    });
    EXPECT_GE(width, wanted);
    EXPECT_LE(width, wanted + 40) << "wider than the title needs";
    EXPECT_EQ(parent, testutil::NativeWindow(w));
    EXPECT_TRUE(backInFront);
  }
}

// What ShowMessageBox returns: OK, also for Esc; no button for a box that
// went without an answer.
TEST_F(FrameTest, MessageBoxResultIsTheButtonChosen) {
  // One box style, how it is answered, and the result that ShowMessageBox should return.
  struct Case {
    const char* name;
    int style;
    std::function<void(QMessageBox*)> answer;
    int result;
  };
  const Case cases[] = {
      {"OK", frame::kOk, [](QMessageBox* b) { b->buttons().front()->click(); }, frame::kOkButton},
      {"Esc", frame::kOk, [](QMessageBox* b) { QTest::keyClick(b, Qt::Key_Escape); }, frame::kOkButton},
      {"Esc, system-modal", frame::kSystemModal, [](QMessageBox* b) { QTest::keyClick(b, Qt::Key_Escape); },
       frame::kOkButton},
      {"no answer", frame::kOk, [](QMessageBox* b) { b->done(0); }, frame::kNoButton},
      {"no answer, system-modal", frame::kSystemModal, [](QMessageBox* b) { b->done(0); }, frame::kNoButton},
  };
  for (const Case& c : cases) {
    // Every 5 ms the timer answers any visible message box. It is destroyed at the end of each
    // iteration, so it never answers the next case's box.
    QTimer timer;
    timer.setInterval(5);
    QObject::connect(&timer, &QTimer::timeout, [&] {
      for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(top); box != nullptr && box->isVisible()) c.answer(box);
    });
    timer.start();
    // Esc counts as OK even for a system-modal box. A box closed with done(0) returns no button.
    EXPECT_EQ(frame::ShowMessageBox(Gb("问题"), c.style), c.result) << c.name;
  }
}

// ---- Fatal errors ----

// While the box is up the windows stay but no handler runs; once it is
// answered every window goes and the process ends with status -1.
void FatalWithWindowUp(Window& w, const std::function<void()>& raise) {
  // When the window goes, a marker records whether any message box is still visible. The death
  // tests expect "no", since the windows go only after the box is answered.
  QObject::connect(testutil::TopLevelOf(w), &QObject::destroyed, [] {
    bool boxUp = false;
    for (QWidget* top : QApplication::topLevelWidgets())
      if (qobject_cast<QMessageBox*>(top) != nullptr && top->isVisible()) boxUp = true;
    // The markers go to stderr and are flushed at once, so they reach the output that EXPECT_EXIT
    // matches before the process ends.
    std::fprintf(stderr, "\n[window gone, box up: %s]\n", boxUp ? "yes" : "no");
    std::fflush(stderr);
  });
  testutil::AnswerFatalBox(raise, [&w] {
    const std::size_t before = Log().size();
    // The click at (105, 15) falls in C. The marker records how many handlers ran during the box,
    // and the tests expect 0.
    testutil::Click(w, {105, 15});
    std::fprintf(stderr, "\n[during box: window %s, handlers run %zu]\n",
                 testutil::TopLevelOf(w)->isVisible() ? "shown" : "hidden", Log().size() - before);
    std::fflush(stderr);
  });
}

// The pattern requires the during-box marker before the window-gone marker, anywhere after the
// report.
const char* kAfterBox = ".*\\[during box: window shown, handlers run 0\\].*\\[window gone, box up: no\\]";

// Empty messages and a zero code are reported in the same form. Each case exits with 255, the low
// byte of −1.
TEST_F(FrameDeathTest, FatalErrorShowsItsBoxThenEndsTheProcess) {
  const struct {
    const char* message;
    int code;
  } cases[] = {{"出错", 7}, {"", 3}, {"出错", 0}, {"", 0}};
  for (const auto& c : cases) {
    EXPECT_EXIT(
        {
          Window& w = Load(First());
          FatalWithWindowUp(w, [&] { frame::FatalError(Gb(c.message), c.code); });
        },
        ::testing::ExitedWithCode(255), testutil::FatalBoxPattern(c.message, c.code) + kAfterBox)
        << c.message << " " << c.code;
  }
}

// The press at (15, 15) lands in A. Thrower's handler is expected to fail an allocation of 123456
// bytes, which becomes the fatal report.
TEST_F(FrameDeathTest, AFailedAllocationInAHandlerIsFatal) {
  EXPECT_EXIT(
      {
        Window& w = Load(Thrower());
        FatalWithWindowUp(w, [&] { testutil::Press(w, {15, 15}); });
      },
      ::testing::ExitedWithCode(255), testutil::FatalBoxPattern("分配 123456 字节内存失败!", 0) + kAfterBox);
}

// ---- The main window ----

class MainWindowLayout : public FrameTest {
 protected:
  // The main window is loaded from its definition, without an owner and not modally.
  Window& LoadMain() { return Load(ui::MainWindowDefinition()); }
};

// At its first show only the action result is visible: the one-die result, though defined, was
// never shown. No stored list gets a widget at start-up, yet each reads back its stored text.
TEST_F(MainWindowLayout, IsFirstShownWithTheThirdResultAndTheListsHidden) {
  Watcher watcher;
  Window& w = LoadMain();
  TakeMessages();
  EXPECT_TRUE(Top(w)->isVisible());
  EXPECT_EQ(std::count(watcher.shown.begin(), watcher.shown.end(), names::kOneDieResult), 0);
  EXPECT_FALSE(testutil::ControlWidget(w, names::kOneDieResult)->isVisible());
  EXPECT_TRUE(testutil::ControlWidget(w, names::kActionResult)->isVisible());
  for (const dice::StoredList& list : dice::StoredLists()) {
    const std::string box(list.control);
    EXPECT_FALSE(w[box].Visible()) << box;
    EXPECT_EQ(testutil::ControlWidget(w, box), nullptr) << box;  // made only if ever shown
    EXPECT_EQ(std::count(watcher.shown.begin(), watcher.shown.end(), box), 0) << box;
    EXPECT_EQ(w[box].Text(), dice::StoredListText(box)) << box;
  }
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  const int menu = MenuBarHeight(w);
  EXPECT_GT(menu, 0);
  // The main window's outer size is 377 by 353. Its client area is therefore 371 wide and 324
  // high, less the menu bar's height.
  EXPECT_EQ(testutil::Client(w)->size(), QSize(377 - 6, 353 - 29 - menu));
  EXPECT_EQ(ClientOnScreen(w),
            QPoint((screen.width() - 377) / 2 + 3, (screen.height() - 353) / 2 + 26 + menu));
}

// Every window carries the heart icon in each size a window shows (title
// bar, taskbar, switcher), each drawn from its own file rather than scaled
// from another size; the larger sizes are the icon theme's alone.
TEST_F(MainWindowLayout, EveryWindowCarriesTheIconInEachSize) {
  // The icon must list exactly these five sizes, in this order.
  const QList<QSize> sizes = {{16, 16}, {24, 24}, {32, 32}, {48, 48}, {64, 64}};
  // The main window has a taskbar entry; the other is owned by the frame's
  // hidden window as the information windows are.
  for (const WindowDef* def : {&ui::MainWindowDefinition(), &NoTaskbar()}) {
    const QIcon icon = Top(Load(*def))->windowIcon();
    EXPECT_EQ(icon.availableSizes(), sizes) << def->name;
    for (const QSize& size : sizes) {
      // Each size is read from its own resource file, and the file must have that size and an
      // alpha channel.
      const QImage file(QStringLiteral(":/icons/%1.png").arg(size.width()));
      ASSERT_EQ(file.size(), size) << "resource for " << size.width();
      EXPECT_TRUE(file.hasAlphaChannel()) << size.width();
      // Pixmaps hold premultiplied pixels: compare in that form.
      const auto premultiplied = QImage::Format_ARGB32_Premultiplied;
      // The drawn pixmap is converted to premultiplied form before the comparison, so equal pixels
      // compare equal.
      const QImage drawn = icon.pixmap(size).toImage().convertToFormat(premultiplied);
      EXPECT_TRUE(drawn == file.convertToFormat(premultiplied)) << def->name << " at " << size.width();
      // A heart, not a square: opaque in the middle, clear in the corner.
      EXPECT_EQ(qAlpha(drawn.pixel(size.width() / 2, size.height() / 2)), 255) << size.width();
      EXPECT_EQ(qAlpha(drawn.pixel(0, 0)), 0) << size.width();
    }
  }
}

class MainWindowStacking : public MainWindowLayout,
                           public ::testing::WithParamInterface<testutil::MainWindowPoint> {};

TEST_P(MainWindowStacking, APressReachesTheControlOnTop) {
  const testutil::MainWindowPoint& c = GetParam();
  Window& w = LoadMain();
  // The Watcher is made after the load, so it records only the presses of this click. The first
  // press recorded is the widget on top.
  Watcher watcher;
  testutil::Click(w, testutil::At(c.at));
  ASSERT_FALSE(watcher.pressed.empty());
  EXPECT_EQ(watcher.pressed.front(), c.topmost);
  // The dice kind changes only at points whose effect is choosing a kind.
  EXPECT_EQ(dice::diceKind, c.effect == testutil::Effect::Kind ? c.kind : dice::None);
  std::vector<testutil::Launch> opened;
  // The forum and blog points each open one address through xdg-open. Every other point launches
  // nothing.
  if (c.effect == testutil::Effect::Forum) opened.push_back({"xdg-open", {"http://52dozo.example.com"}});
  if (c.effect == testutil::Effect::Blog) opened.push_back({"xdg-open", {"http://mibbet.example.com"}});
  EXPECT_EQ(launches, opened);
}

// Every point with one control on top whatever the kind, but the roll
// button's (with no kind chosen a press there asks for one).
std::vector<testutil::MainWindowPoint> StackingPoints() {
  // Points with no control on top, and the roll button's points, are left out of the stacking
  // cases.
  std::vector<testutil::MainWindowPoint> points;
  for (const testutil::MainWindowPoint& p : testutil::kMainWindowPoints)
    if (!p.topmost.empty() && p.effect != testutil::Effect::Roll) points.push_back(p);
  return points;
}

INSTANTIATE_TEST_SUITE_P(Points, MainWindowStacking, ::testing::ValuesIn(StackingPoints()),
                         [](const ::testing::TestParamInfo<testutil::MainWindowPoint>& info) {
                           // Each case is named by its point's `what` text.
                           return std::string(info.param.what);
                         });

}  // namespace
