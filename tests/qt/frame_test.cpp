// What only the Qt frame has, on the offscreen platform: widgets never shown
// that the first show would flash, edit boxes made only when needed,
// taskbar entries and the window manager's placement, where its message
// boxes belong and their width for a caption a window manager draws, fatal
// errors of controls, and the main window's stacking, icon and first show.
// What every implementation shares is the conformance suite's
// (conformance/qt_test.cpp): the boxes' texts, titles and answers and the
// fatal-error report among it.
#include <QApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QMenuBar>
#include <QPlainTextEdit>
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
#include "fatal_box.h"
#include "fixtures.h"
#include "main_window_points.h"
#include "test_windows.h"
#include "ui/main/main_window.h"

namespace names = ui::main_window;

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
  return Once("HiddenEdit", [](WindowDef& d) {
    auto named = [&d](const char* name) {
      return std::find_if(d.controls.begin(), d.controls.end(), [name](const ControlDef& c) { return c.name == name; });
    };
    ControlDef e = *named("E");
    e.visible = false;
    ControlDef box{.name = "D", .kind = ControlKind::EditBox, .left = 150, .top = 90, .width = 30, .height = 20};
    named("C")->left = 5;
    named("C")->top = 55;
    d.controls.insert(named("E"), box);
    *named("E") = e;
    box.name = "K";
    box.left = 150;
    box.top = 115;
    d.controls.insert(named("E") + 1, {TestLabel("F", 80, 85, 40, 20), box});
  });
}

// The next widget after `w` that Tab moves the focus to.
QWidget* NextTabStop(QWidget* w) {
  for (QWidget* next = w->nextInFocusChain(); next != w; next = next->nextInFocusChain())
    if (next->focusPolicy() & Qt::TabFocus) return next;
  return nullptr;
}

std::vector<const WindowDef*> AllTestWindows() {
  std::vector<const WindowDef*> all = testutil::TestWindows();
  all.push_back(&ui::MainWindowDefinition());
  all.push_back(&HiddenEdit());
  return all;
}

// Lets posted messages (such as destruction requests) through.
void TakeMessages() {
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents();
}

// Widgets that were shown, and the widgets that received mouse presses, by
// object name, from an application-wide filter.
class Watcher : public QObject {
 public:
  Watcher() { qApp->installEventFilter(this); }
  ~Watcher() override { qApp->removeEventFilter(this); }
  std::vector<std::string> shown;
  std::vector<std::string> pressed;

 protected:
  bool eventFilter(QObject* o, QEvent* e) override {
    auto* w = qobject_cast<QWidget*>(o);
    if (w == nullptr) return false;
    if (e->type() == QEvent::Show) shown.push_back(w->objectName().toStdString());
    if (e->type() == QEvent::MouseButtonPress) pressed.push_back(w->objectName().toStdString());
    return false;
  }
};

class FrameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log().clear();
    testutil::FakeLauncher::Get().Reset();
  }
  void TearDown() override {
    for (const WindowDef* def : AllTestWindows())
      if (Window* w = frame::FindWindow(*def)) frame::RequestDestroy(*w);
    TakeMessages();
    for (const WindowDef* def : AllTestWindows()) EXPECT_EQ(frame::FindWindow(*def), nullptr) << def->name;
    dice::diceKind = dice::None;
    EXPECT_EQ(QGuiApplication::mouseButtons(), Qt::NoButton) << "a test left the button down";
  }

  // Loads `def` without owner, not modal, and returns its window.
  Window& Load(const WindowDef& def) {
    EXPECT_TRUE(frame::LoadWindow(def, nullptr, false)) << def.name;
    Window* w = frame::FindWindow(def);
    if (w == nullptr) throw std::runtime_error("not loaded: " + def.name);
    return *w;
  }
  static frame::TopLevel* Top(Window& w) { return testutil::TopLevelOf(w); }

  std::vector<testutil::Launch>& launches = testutil::FakeLauncher::Get().launches;
};

// ---- Loading ----

// A control the created handler hides never reaches the screen: its
// widget is not shown with the window and hidden afterwards.
TEST_F(FrameTest, AControlHiddenWhenCreatedIsNeverShown) {
  Watcher watcher;
  Window& w = Load(HidesInCreated());
  TakeMessages();
  EXPECT_TRUE(Top(w)->isVisible());
  EXPECT_EQ(std::count(watcher.shown.begin(), watcher.shown.end(), "H"), 0) << "H was on screen";
  EXPECT_EQ(std::count(watcher.shown.begin(), watcher.shown.end(), "A"), 1);
}

// ---- Controls ----

// A box not shown keeps its content out of the document until it is shown;
// read back, it is what a shown box gives, whatever the content.
TEST_F(FrameTest, AHiddenEditBoxReadsBackWhatAShownOneDoes) {
  Window& w = Load(First());
  ASSERT_TRUE(testutil::ControlWidget(w, "E")->isVisible());
  Window& hidden = Load(Second());
  hidden["E"].SetVisible(false);
  const std::string invalid = std::string("\xB0") + "A" + "\xFF\xFF";  // a lead byte without its trail, and no code
  const frame::GbText cases[] = {Gb("甲\r\n乙"),   Gb("甲\r\n乙\r\n"),
                                 Gb("\r\n"),       frame::GbText(),
                                 Gb("甲\n乙"),     Gb("甲\r乙"),
                                 Gb("甲\r\r\n乙"), Gb("一\t二  三 "),
                                 invalid,          dice::StoredListText(dice::main_window::kQuarrelList)};
  // And one defined hidden, which has no widget until it needs one.
  Window& unmade = Load(HiddenEdit());
  for (const frame::GbText& content : cases) {
    w["E"].SetText(content);
    hidden["E"].SetText(content);
    unmade["E"].SetText(content);
    EXPECT_EQ(hidden["E"].Text(), w["E"].Text()) << frame::Utf8(content);
    EXPECT_EQ(unmade["E"].Text(), w["E"].Text()) << frame::Utf8(content);
  }
  // Shown, it holds the same document.
  hidden["E"].SetText(Gb("甲\r\n乙"));
  hidden["E"].SetVisible(true);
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
  EXPECT_EQ(testutil::ControlWidget(w, "E"), nullptr);
  EXPECT_FALSE(w["E"].Visible());
  EXPECT_EQ(w["E"].Text(), Gb("第一行\r\n第二行"));
  w["E"].SetText(Gb("甲\r\n乙"));
  w["E"].SetWidth(120);
  w["E"].SetHeight(-5);
  EXPECT_EQ(w["E"].Width(), 120);
  EXPECT_EQ(w["E"].Height(), 0);
  w["E"].SetHeight(50);
  EXPECT_EQ(testutil::ControlWidget(w, "E"), nullptr);

  w["E"].SetVisible(true);
  auto* edit = qobject_cast<QPlainTextEdit*>(testutil::ControlWidget(w, "E"));
  ASSERT_NE(edit, nullptr);
  EXPECT_TRUE(edit->isVisible());
  EXPECT_TRUE(w["E"].Visible());
  EXPECT_EQ(edit->objectName(), QStringLiteral("E"));
  EXPECT_EQ(edit->geometry(), QRect(10, 60, 120, 50));
  EXPECT_EQ(edit->toPlainText(), QStringLiteral("甲\n乙"));
  EXPECT_EQ(w["E"].Text(), Gb("甲\r\n乙"));

  QWidget* c = testutil::ControlWidget(w, "C");
  QWidget* f = testutil::ControlWidget(w, "F");
  const QObjectList stacking = testutil::Client(w)->children();  // bottom first
  EXPECT_LT(stacking.indexOf(f), stacking.indexOf(edit));
  EXPECT_LT(stacking.indexOf(edit), stacking.indexOf(c));
  EXPECT_EQ(NextTabStop(testutil::ControlWidget(w, "D")), edit);
  EXPECT_EQ(NextTabStop(edit), testutil::ControlWidget(w, "K"));

  // Hidden again and shown again: the same widget.
  w["E"].SetVisible(false);
  EXPECT_FALSE(edit->isVisible());
  w["E"].SetVisible(true);
  EXPECT_EQ(testutil::ControlWidget(w, "E"), edit);
}

struct LackingCase {
  const char* control;
  const char* property;  // as the report names it
  std::function<void(frame::Control&)> use;
};
void PrintTo(const LackingCase& c, std::ostream* os) { *os << c.control << " " << c.property; }

class ControlDeathTest : public FrameTest, public ::testing::WithParamInterface<LackingCase> {};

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

INSTANTIATE_TEST_SUITE_P(Kinds, ControlDeathTest,
                         ::testing::Values(LackingCase{"E", "字体大小", [](frame::Control& c) { c.FontSize(); }},
                                           LackingCase{"E", "字体大小", [](frame::Control& c) { c.SetFontSize(12); }},
                                           LackingCase{"P", "文本", [](frame::Control& c) { c.Text(); }},
                                           LackingCase{"P", "文本", [](frame::Control& c) { c.SetText(Gb("字")); }},
                                           LackingCase{"P", "字体大小", [](frame::Control& c) { c.SetFontSize(12); }},
                                           LackingCase{"L", "字体大小", [](frame::Control& c) { c.FontSize(); }}),
                         [](const ::testing::TestParamInfo<LackingCase>& info) {
                           return std::to_string(info.index) + "_" + info.param.control;
                         });

using FrameDeathTest = FrameTest;

TEST_F(FrameDeathTest, AnUnknownControlNameIsFatal) {
  EXPECT_EXIT(
      {
        Window& w = Load(First());
        testutil::AnswerFatalBox([&] { w["Z"].Visible(); });
      },
      ::testing::ExitedWithCode(255), testutil::FatalBoxPattern("窗口 First 中没有控件 Z", 0));
}

// ---- Taskbar entries and placement ----

struct TaskbarCase {
  const char* name;
  const WindowDef* (*def)();
  bool modal;
  bool ownEntry;
};
void PrintTo(const TaskbarCase& c, std::ostream* os) { *os << c.name; }

class Taskbar : public FrameTest, public ::testing::WithParamInterface<TaskbarCase> {};

TEST_P(Taskbar, OnlyAPlainWindowThatAsksForOneGetsAnEntry) {
  const TaskbarCase& c = GetParam();
  Window& main = Load(First());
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
    EXPECT_EQ(dynamic_cast<frame::TopLevel*>(owner), nullptr);
    EXPECT_TRUE(top->isWindow());
    // ... yet the desktop is told it belongs to the main window (the owner
    // of a modal load, else the window in front), to place it over that.
    EXPECT_EQ(testutil::NativeWindow(w)->transientParent(), testutil::NativeWindow(main));
  };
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
  EXPECT_TRUE(checked);
}

INSTANTIATE_TEST_SUITE_P(Cases, Taskbar,
                         ::testing::Values(TaskbarCase{"Plain", [] { return &Second(); }, false, true},
                                           TaskbarCase{"SettingOff", [] { return &NoTaskbar(); }, false, false},
                                           TaskbarCase{"Modal", [] { return &Modal1(); }, true, false},
                                           TaskbarCase{"ModalSettingOff", [] { return &NoTaskbar(); }, true, false}),
                         [](const ::testing::TestParamInfo<TaskbarCase>& info) {
                           return std::string(info.param.name);
                         });

QPoint ClientOnScreen(Window& w) { return testutil::Client(w)->mapToGlobal(QPoint(0, 0)); }
int MenuBarHeight(Window& w) {
  QMenuBar* bar = testutil::TopLevelOf(w)->MenuBar();
  return bar == nullptr ? 0 : bar->height();
}

TEST_F(FrameTest, TheOuterRectangleIsCentredAndTheClientAreaSitsInsideIt) {
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  struct Case {
    const WindowDef* def;
    QPoint outer;
  };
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
    EXPECT_EQ(testutil::Client(w)->size(), QSize(200 - 6, 150 - 29 - menu)) << c.def->name;
  }
}

// ---- Message boxes ----

// A box is wide enough for its whole title in a caption, with the caption's
// buttons, and it belongs to the window in front, so a compositor places it
// over that window; and activating the window it blocks brings it back.
TEST_F(FrameTest, MessageBoxesFitTheirTitleAndBelongToTheWindowInFront) {
  Window& w = Load(First());
  EXPECT_GT(frame::CaptionWidth(QStringLiteral("请选择")), frame::CaptionWidth(QStringLiteral("注意")));
  EXPECT_GT(frame::CaptionWidth(QStringLiteral("注意")),
            QFontMetrics(QApplication::font()).horizontalAdvance(QStringLiteral("注意")) + 60)
      << "no room for the caption buttons";
  for (const char* title : {"请选择", "注意", "错误", "一个比提示本身长得多的标题栏文字"}) {
    SCOPED_TRACE(title);
    int width = 0, wanted = frame::CaptionWidth(QString::fromUtf8(title));
    QWindow* parent = nullptr;
    bool backInFront = false;
    testutil::AnswerBoxes([&] { frame::ShowMessageBox(Gb("短"), frame::kOk, Gb(title)); },
                          [&] {
                            QWidget* box = QApplication::activeModalWidget();
                            ASSERT_NE(box, nullptr);
                            width = box->frameGeometry().width();
                            parent = box->windowHandle()->transientParent();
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

// ---- The main window ----

class MainWindowLayout : public FrameTest {
 protected:
  Window& LoadMain() { return Load(ui::MainWindowDefinition()); }
};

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
  EXPECT_EQ(testutil::Client(w)->size(), QSize(377 - 6, 353 - 29 - menu));
  EXPECT_EQ(ClientOnScreen(w), QPoint((screen.width() - 377) / 2 + 3, (screen.height() - 353) / 2 + 26 + menu));
}

// Every window carries the heart icon in each size a window shows (title
// bar, taskbar, switcher), each drawn from its own file rather than scaled
// from another size; the larger sizes are the icon theme's alone.
TEST_F(MainWindowLayout, EveryWindowCarriesTheIconInEachSize) {
  const QList<QSize> sizes = {{16, 16}, {24, 24}, {32, 32}, {48, 48}, {64, 64}};
  // The main window has a taskbar entry; the other is owned by the frame's
  // hidden window as the information windows are.
  for (const WindowDef* def : {&ui::MainWindowDefinition(), &NoTaskbar()}) {
    const QIcon icon = Top(Load(*def))->windowIcon();
    EXPECT_EQ(icon.availableSizes(), sizes) << def->name;
    for (const QSize& size : sizes) {
      const QImage file(QStringLiteral(":/icons/%1.png").arg(size.width()));
      ASSERT_EQ(file.size(), size) << "resource for " << size.width();
      EXPECT_TRUE(file.hasAlphaChannel()) << size.width();
      // Pixmaps hold premultiplied pixels: compare in that form.
      const auto premultiplied = QImage::Format_ARGB32_Premultiplied;
      const QImage drawn = icon.pixmap(size).toImage().convertToFormat(premultiplied);
      EXPECT_TRUE(drawn == file.convertToFormat(premultiplied)) << def->name << " at " << size.width();
      // A heart, not a square: opaque in the middle, clear in the corner.
      EXPECT_EQ(qAlpha(drawn.pixel(size.width() / 2, size.height() / 2)), 255) << size.width();
      EXPECT_EQ(qAlpha(drawn.pixel(0, 0)), 0) << size.width();
    }
  }
}

class MainWindowStacking : public MainWindowLayout, public ::testing::WithParamInterface<testutil::MainWindowPoint> {};

TEST_P(MainWindowStacking, APressReachesTheControlOnTop) {
  const testutil::MainWindowPoint& c = GetParam();
  Window& w = LoadMain();
  Watcher watcher;
  testutil::Click(w, testutil::At(c.at));
  ASSERT_FALSE(watcher.pressed.empty());
  EXPECT_EQ(watcher.pressed.front(), c.topmost);
  EXPECT_EQ(dice::diceKind, c.effect == testutil::Effect::Kind ? c.kind : dice::None);
  std::vector<testutil::Launch> opened;
  if (c.effect == testutil::Effect::Forum) opened.push_back({"xdg-open", {"http://52dozo.example.com"}});
  if (c.effect == testutil::Effect::Blog) opened.push_back({"xdg-open", {"http://mibbet.example.com"}});
  EXPECT_EQ(launches, opened);
}

// Every point with one control on top whatever the kind, but the roll
// button's (with no kind chosen a press there asks for one).
std::vector<testutil::MainWindowPoint> StackingPoints() {
  std::vector<testutil::MainWindowPoint> points;
  for (const testutil::MainWindowPoint& p : testutil::kMainWindowPoints)
    if (!p.topmost.empty() && p.effect != testutil::Effect::Roll) points.push_back(p);
  return points;
}

INSTANTIATE_TEST_SUITE_P(Points, MainWindowStacking, ::testing::ValuesIn(StackingPoints()),
                         [](const ::testing::TestParamInfo<testutil::MainWindowPoint>& info) {
                           return std::string(info.param.what);
                         });

}  // namespace
