// The two information windows, opened modally over the main window the way
// its menu opens them: their texts, their frame, the fitted text box, the
// modal wait and the feedback link.
#include <QFile>
#include <QGuiApplication>
#include <QPalette>
#include <QPointer>
#include <QScreen>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/qt/controls.h"
#include "app/qt/painting.h"
#include "app/qt/window.h"
#include "app/resources.h"
#include "dice/dice.h"
#include "fatal_box.h"
#include "fixtures.h"
#include "painted.h"
#include "ui/info/info_windows.h"
#include "ui/main/main_window.h"
#include "ui/site.h"

namespace {

using frame::Gb;
using frame::GbText;
namespace info = ui::info_window;

// ---- The stored texts, line by line ----

std::string Rule() { return std::string(74, '='); }

// The rule and the author's lines that close both texts.
std::vector<std::string> AuthorLines() {
  return {Rule(),
          "作者声明：",
          ui::kAuthorStatement,
          "",
          "因使用本软件造成一切后果，作者不负任何责任！",
          "",
          std::string("如有问题请联系：") + ui::kAuthorEmail,
          "",
          std::string("QQ：") + ui::kAuthorMessagingNumber,
          "",
          std::string("博客：") + ui::kBlogAddress};
}

void Append(std::vector<std::string>& to, const std::vector<std::string>& more) {
  to.insert(to.end(), more.begin(), more.end());
}

std::vector<std::string> UsageLines() {
  std::vector<std::string> lines = {
      "使用说明：",
      "写这个小程序的初衷就是为了让大家更好的和朋友相处，不要为了一点小事就闹矛盾",
      "哈，更不要因为这个小软件而闹矛盾，那样的话就得不偿失了，Mibbet也不希望看到大",
      "家因为这个小软件而闹矛盾，谢谢大家的支持！",
      "",
      "本程序为 情侣情趣骰子、家务骰子，就餐游玩骰子的合集版！",
      "",
      "情侣情趣骰子第一个包括：舔、揉、亲吻、捏、咬、发痒、打、吹、吸 ",
      "第二个骰子包括：嘴唇、耳朵、颈部、脚趾、咪咪、大腿、屁屁、肚脐、任人宰割",
      "",
      "",
      "",
      "家务骰子包括了：捏肩膀、揉脚丫、呆着、做饭、擦地板、买菜、洗碗、洗衣服、",
      std::string(16, ' ') + "男方听女方指挥、女方听男方指挥",
      "",
      "",
      "",
      "就餐游玩骰子包括了：女决定、男决定、吃西餐、呆在家、逛逛街、看电影、吃中餐、",
      std::string(20, ' ') + "逛公园、游乐场、动物园",
      "",
      "",
      "",
      "情侣之间玩耍的小软件，给情侣提供了无限乐趣！",
      "",
      "未满十八岁酌情使用，因使用本软件造成一切后果，作者不负任何责任！",
      "",
      "本程序比实际当中的骰子添加了更多命令，唯一的缺点就是不能自定义命令，这个在以后的版本中会加以改善！",
  };
  Append(lines, AuthorLines());
  lines.push_back("");
  return lines;
}

std::vector<std::string> NotesLines() {
  std::vector<std::string> lines = {
      "",
      "2012.9.24号本次更新以下内容：",
      "",
      "1.用户界面的美化",
      "",
      "2.增加一个“分歧吵架道歉骰子” 谢谢52vi的“Ferrowick” 提的建议",
      "更新包括了：",
      "",
      "听男方的",
      "听女方的",
      "再来一次",
      "男方道歉",
      "女方道歉",
      "男方给女方买礼物并道歉",
      "女方给男方买礼物并道歉",
      "",
      "文本不多，实在是想不起来了，大家有什么好的内容都可以在论坛回帖，或者在我的博客留言",
      "好的内容Mibbet都会采纳的。",
  };
  Append(lines, AuthorLines());
  return lines;
}

// The stored form: GB2312, CR LF after every line, the last one too.
GbText Stored(const std::vector<std::string>& lines) {
  GbText text;
  for (const std::string& line : lines) text += Gb(line) + "\r\n";
  return text;
}

// A GB2312 text split at CR LF and shown as UTF-8, so a mismatch names the line.
std::vector<std::string> Lines(const GbText& text) {
  std::vector<std::string> lines;
  const std::string utf8 = frame::Utf8(text);
  std::size_t from = 0;
  for (std::size_t at; (at = utf8.find("\r\n", from)) != std::string::npos; from = at + 2)
    lines.push_back(utf8.substr(from, at - from));
  if (from != utf8.size()) lines.push_back(utf8.substr(from) + "<no CR LF>");
  return lines;
}

struct InfoCase {
  const char* label;
  const frame::WindowDef& (*def)();
  const char* resource;
  std::vector<std::string> (*lines)();
  const char* title;
  int width, height;
};

const InfoCase kInfoCases[] = {
    {"Usage", ui::UsageWindowDefinition, ":/texts/usage.txt", UsageLines, "使用说明", 459, 381},
    {"Notes", ui::NotesWindowDefinition, ":/texts/notes.txt", NotesLines, "更新说明", 467, 411},
};

void PrintTo(const InfoCase& c, std::ostream* os) { *os << c.label; }

std::string CaseName(const testing::TestParamInfo<InfoCase>& info) { return info.param.label; }

// ---- The fixture: a fresh main window to own the information window ----

using testutil::Launch;

class InfoWindowTest : public testutil::MainWindowTest {
 protected:
  void SetUp() override {
    unsetenv("BROWSER");
    testutil::MainWindowTest::SetUp();
    main_ = w_;
    // Only the programs a test names start.
    testutil::FakeLauncher::Get().starting.emplace();
  }

  void TearDown() override {
    testutil::MainWindowTest::TearDown();
    unsetenv("BROWSER");
  }

  // Loads `def` modally over the main window; `whileUp` runs inside the
  // modal wait, then the window is closed unless `whileUp` closed it.
  // Returns LoadWindow's result; `ranInside` tells whether `whileUp` ran
  // while LoadWindow had not yet returned.
  bool OpenModal(const frame::WindowDef& def, const std::function<void(frame::Window&)>& whileUp,
                 bool* ranInside = nullptr) {
    bool result = false;
    const bool ran = testutil::WhileModal(
        def, [&] { result = frame::LoadWindow(def, main_, true); }, whileUp);
    if (ranInside != nullptr) *ranInside = ran;
    return result;
  }

  std::set<std::string>& Starting() { return *testutil::FakeLauncher::Get().starting; }
  std::vector<Launch>& launches = Launches();
  frame::Window* main_ = nullptr;
};

frame::EditWidget* Box(frame::Window& w) {
  return dynamic_cast<frame::EditWidget*>(testutil::ControlWidget(w, info::kTextBox));
}

frame::HyperlinkWidget* Link(frame::Window& w) {
  return dynamic_cast<frame::HyperlinkWidget*>(testutil::ControlWidget(w, info::kFeedbackLink));
}

class InfoWindowCase : public InfoWindowTest, public testing::WithParamInterface<InfoCase> {};

// ---- Names ----

// The one place the tests spell out the information windows' control names.
TEST(InfoWindowNames, EachWindowHasItsOwnTextBoxAndTheUsageWindowTheLink) {
  const auto names = [](const frame::WindowDef& def) {
    std::vector<std::string> controls;
    for (const frame::ControlDef& c : def.controls) controls.push_back(c.name);
    return controls;
  };
  EXPECT_EQ(names(ui::UsageWindowDefinition()), (std::vector<std::string>{"超级链接框1", "编辑框1"}));
  EXPECT_EQ(names(ui::NotesWindowDefinition()), std::vector<std::string>{"编辑框1"});
  EXPECT_EQ(info::kTextBox, "编辑框1");
  EXPECT_EQ(info::kFeedbackLink, "超级链接框1");
}

// ---- Texts ----

TEST_P(InfoWindowCase, TextIsStoredByteForByte) {
  const InfoCase& c = GetParam();
  const GbText expected = Stored(c.lines());
  const GbText resource = frame::ReadResource(c.resource);
  EXPECT_EQ(Lines(resource), c.lines());
  EXPECT_TRUE(resource == expected) << "the resource differs from the text byte for byte";

  std::optional<GbText> shown;
  OpenModal(c.def(), [&](frame::Window& info) { shown = info[info::kTextBox].Text(); });
  ASSERT_TRUE(shown.has_value());
  EXPECT_EQ(Lines(*shown), c.lines());
  EXPECT_TRUE(*shown == expected) << "the box's content differs from the text byte for byte";
}

TEST(ReadResourceDeathTest, AResourceThatIsNotBuiltInIsFatal) {
  EXPECT_EXIT(testutil::AnswerFatalBox([] { frame::ReadResource(":/texts/missing.txt"); }),
              ::testing::ExitedWithCode(255), testutil::FatalBoxPattern("程序缺少资源 :/texts/missing.txt", 0));
}

// ---- Window settings and the created handler ----

TEST_P(InfoWindowCase, TitleSizeAndPlace) {
  const InfoCase& c = GetParam();
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  OpenModal(c.def(), [&](frame::Window& info) {
    frame::TopLevel* top = testutil::TopLevelOf(info);
    EXPECT_EQ(top->windowTitle().toStdString(), c.title);
    EXPECT_EQ(info.Width(), c.width);
    EXPECT_EQ(info.Height(), c.height);
    // No menu bar: the client area is the outer size less the frame.
    EXPECT_EQ(top->MenuBar(), nullptr);
    EXPECT_EQ(top->size(), QSize(c.width - 6, c.height - 29));
    EXPECT_EQ(top->Client()->geometry(), QRect(0, 0, c.width - 6, c.height - 29));
    // Centred: the outer rectangle at the centre, the client area inside it.
    EXPECT_EQ(top->geometry().topLeft(),
              QPoint((screen.width() - c.width) / 2 + 3, (screen.height() - c.height) / 2 + 26));
    EXPECT_FALSE(top->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(top->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(top->windowFlags() & Qt::WindowCloseButtonHint);
    // Out of the taskbar: owned by a window that is never shown and that
    // is none of the program's windows.
    QWidget* owner = top->parentWidget();
    ASSERT_NE(owner, nullptr);
    EXPECT_FALSE(owner->isVisible());
    EXPECT_NE(owner, testutil::TopLevelOf(*main_));
    EXPECT_EQ(dynamic_cast<frame::TopLevel*>(owner), nullptr);
    EXPECT_TRUE(top->isVisible());
  });
}

TEST_P(InfoWindowCase, CreatedHandlerFitsTheBoxToTheWindow) {
  const InfoCase& c = GetParam();
  OpenModal(c.def(), [&](frame::Window& info) {
    EXPECT_EQ(info[info::kTextBox].Width(), c.width - 5);
    EXPECT_EQ(info[info::kTextBox].Height(), c.height);
    EXPECT_EQ(Box(info)->geometry(), QRect(0, 0, c.width - 5, c.height));
    // It reaches one pixel past the client area's right edge and well past
    // its bottom, so the lower end of the scroll bar is out of sight.
    const QRect client = testutil::TopLevelOf(info)->Client()->rect();
    EXPECT_EQ(Box(info)->geometry().right(), client.right() + 1);
    QScrollBar* bar = Box(info)->verticalScrollBar();
    EXPECT_TRUE(bar->isVisible());
    EXPECT_GT(bar->mapTo(Box(info), QPoint(0, bar->height())).y(), client.bottom());
  });
}

// ---- The text box ----

TEST_P(InfoWindowCase, TextBoxSettings) {
  const InfoCase& c = GetParam();
  OpenModal(c.def(), [&](frame::Window& info) {
    frame::EditWidget* box = Box(info);
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isVisible());
    EXPECT_EQ(box->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(box->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(box->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    EXPECT_FALSE(box->isReadOnly());
    EXPECT_EQ(box->font(), QApplication::font());
    EXPECT_EQ(box->palette().color(QPalette::Active, QPalette::Base), QColor(Qt::white));
    EXPECT_EQ(box->palette().color(QPalette::Active, QPalette::Text), QColor(Qt::black));
    EXPECT_TRUE(box->focusPolicy() & Qt::TabFocus);
    // Without the focus the selection does not show.
    EXPECT_EQ(box->palette().color(QPalette::Inactive, QPalette::Highlight),
              box->palette().color(QPalette::Inactive, QPalette::Base));
    // Caret at the start, view at the first line.
    EXPECT_EQ(box->textCursor().position(), 0);
    EXPECT_EQ(box->verticalScrollBar()->value(), 0);
    EXPECT_EQ(box->cursorForPosition(QPoint(5, 5)).blockNumber(), 0);
    // The longest line wraps at the right edge; nothing scrolls sideways.
    int longest = 0, mostLines = 0;
    for (QTextBlock b = box->document()->begin(); b.isValid(); b = b.next())
      if (b.layout()->lineCount() > mostLines) {
        mostLines = b.layout()->lineCount();
        longest = b.blockNumber();
      }
    EXPECT_GE(mostLines, 2) << "no line wraps";
    EXPECT_EQ(box->document()->findBlockByNumber(longest).text().toStdString(),
              c.lines()[static_cast<std::size_t>(longest)]);
    EXPECT_EQ(box->horizontalScrollBar()->maximum(), 0);
    // The text is longer than the box: the scroll bar has somewhere to go.
    EXPECT_GT(box->verticalScrollBar()->maximum(), 0);
  });
}

TEST_P(InfoWindowCase, TypingIsAllowedAndForgottenOnClosing) {
  const InfoCase& c = GetParam();
  const GbText stored = Stored(c.lines());
  bool ranInside = false;
  OpenModal(
      c.def(),
      [&](frame::Window& info) {
        frame::EditWidget* box = Box(info);
        box->setFocus();
        QWindow* native = testutil::TopLevelOf(info)->windowHandle();
        QTest::keyClick(native, 'x');
        QTest::keyClick(native, 'y');
        QTest::keyClick(native, Qt::Key_Return);
        EXPECT_TRUE(info[info::kTextBox].Text() == "xy\r\n" + stored)
            << frame::Utf8(info[info::kTextBox].Text().substr(0, 40));
        // Esc closes the window although the box has the focus.
        const QPointer<frame::TopLevel> top = testutil::TopLevelOf(info);
        QTest::keyClick(native, Qt::Key_Escape);
        EXPECT_TRUE(top.isNull() || !top->isVisible());
      },
      &ranInside);
  EXPECT_TRUE(ranInside);
  EXPECT_EQ(frame::FindWindow(c.def()), nullptr);

  // A second opening builds the window afresh from its definition.
  OpenModal(c.def(), [&](frame::Window& info) {
    EXPECT_TRUE(info[info::kTextBox].Text() == stored);
    EXPECT_EQ(Box(info)->textCursor().position(), 0);
    EXPECT_EQ(Box(info)->verticalScrollBar()->value(), 0);
    EXPECT_EQ(Box(info)->geometry(), QRect(0, 0, c.width - 5, c.height));
  });
}

// ---- The modal wait ----

enum class CloseBy { CloseRequest, EscInBox };

class InfoWindowClosing : public InfoWindowTest, public testing::WithParamInterface<std::tuple<InfoCase, CloseBy>> {};

TEST_P(InfoWindowClosing, MainWindowIsDisabledUntilTheWindowHasGone) {
  const auto& [c, how] = GetParam();
  QWidget* mainTop = testutil::TopLevelOf(*main_);
  bool closedInside = false, reEnabledOnClosing = false;
  QPointer<frame::TopLevel> infoTop;
  const bool loaded = OpenModal(c.def(), [&](frame::Window& info) {
    infoTop = testutil::TopLevelOf(info);
    EXPECT_FALSE(mainTop->isEnabled());
    EXPECT_TRUE(infoTop->isEnabled());
    if (how == CloseBy::CloseRequest) {
      infoTop->close();
    } else {
      Box(info)->setFocus();
      QTest::keyClick(infoTop->windowHandle(), Qt::Key_Escape);
    }
    // Closing gives the main window back before the window goes.
    closedInside = true;
    reEnabledOnClosing = mainTop->isEnabled();
    // (The key click takes the posted messages itself, so only a plain
    // close request still finds the window here.)
    if (how == CloseBy::CloseRequest) {
      EXPECT_NE(frame::FindWindow(c.def()), nullptr) << "destroyed within the close itself";
    }
  });
  EXPECT_TRUE(loaded);
  EXPECT_TRUE(closedInside);
  EXPECT_TRUE(reEnabledOnClosing);
  // LoadWindow came back only once the window had been destroyed.
  EXPECT_EQ(frame::FindWindow(c.def()), nullptr);
  EXPECT_TRUE(infoTop.isNull());
  EXPECT_TRUE(mainTop->isEnabled());
}

std::string ClosingName(const testing::TestParamInfo<std::tuple<InfoCase, CloseBy>>& info) {
  return std::string(std::get<0>(info.param).label) +
         (std::get<1>(info.param) == CloseBy::CloseRequest ? "Close" : "Esc");
}

INSTANTIATE_TEST_SUITE_P(Both, InfoWindowCase, testing::ValuesIn(kInfoCases), CaseName);
INSTANTIATE_TEST_SUITE_P(Both, InfoWindowClosing,
                         testing::Combine(testing::ValuesIn(kInfoCases),
                                          testing::Values(CloseBy::CloseRequest, CloseBy::EscInBox)),
                         ClosingName);

// ---- The feedback link ----

constexpr QColor kBlue(0, 0, 255), kOver(49, 106, 197), kOpened(128, 0, 0);
const std::string kFeedback = "http://mibbet.example.com/FeedBack/";

// Whether the link as painted shows its caption in `colour`: its strokes,
// smoothed edges included, are of that colour over the link's face colour,
// and hardly a pixel is of either of its other two colours.
bool PaintedIn(frame::HyperlinkWidget* link, QColor colour) {
  const auto rgb = [](QColor c) { return painted::Rgb{c.red(), c.green(), c.blue()}; };
  const QImage image = link->grab().toImage();
  std::vector<painted::Rgb> pixels;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) pixels.push_back(rgb(image.pixelColor(x, y)));
  return painted::ShowsOnly(pixels, rgb(image.pixelColor(0, 0)), {rgb(kBlue), rgb(kOver), rgb(kOpened)}, rgb(colour));
}

TEST_F(InfoWindowTest, FeedbackLinkLiesAboveTheTextBox) {
  EXPECT_EQ(ui::kFeedbackAddress, kFeedback);
  Starting() = {"xdg-open"};
  OpenModal(ui::UsageWindowDefinition(), [&](frame::Window& info) {
    frame::HyperlinkWidget* link = Link(info);
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->geometry(), QRect(288, 320, 136, 24));
    EXPECT_TRUE(info[info::kFeedbackLink].Text() == Gb("点击留言"));
    EXPECT_TRUE(link->isVisible());
    EXPECT_FALSE(link->focusPolicy() & Qt::TabFocus);
    // The box covers the link's place, yet the link is what lies there.
    EXPECT_TRUE(Box(info)->geometry().contains(link->geometry()));
    QWidget* client = testutil::TopLevelOf(info)->Client();
    for (QPoint p : {QPoint(289, 321), QPoint(356, 332), QPoint(423, 343)})
      EXPECT_EQ(client->childAt(p), link) << p.x() << "," << p.y();
    EXPECT_EQ(client->childAt(QPoint(287, 332)), Box(info)->viewport());
    // A press there reaches the link, not the box.
    const int caretBefore = Box(info)->textCursor().position();
    testutil::Press(info, {350, 330});
    EXPECT_EQ(launches, (std::vector<Launch>{{"xdg-open", {kFeedback}}}));
    EXPECT_EQ(Box(info)->textCursor().position(), caretBefore);
    testutil::Release(info, {350, 330});
  });
  EXPECT_EQ(launches.size(), 1u);
}

// Each row: the programs that start, $BROWSER, the launches tried in order
// and whether the link counts as opened.
struct LaunchCase {
  const char* label;
  std::set<std::string> starting;
  const char* browserEnv;  // null: unset
  std::vector<Launch> tried;
  bool opened;
};

class FeedbackLinkLaunch : public InfoWindowTest, public testing::WithParamInterface<LaunchCase> {};

TEST_P(FeedbackLinkLaunch, OpensOnThePressInOrder) {
  const LaunchCase& c = GetParam();
  Starting() = c.starting;
  if (c.browserEnv != nullptr) setenv("BROWSER", c.browserEnv, 1);
  OpenModal(ui::UsageWindowDefinition(), [&](frame::Window& info) {
    frame::HyperlinkWidget* link = Link(info);
    testutil::Press(info, {300, 330});
    EXPECT_EQ(launches, c.tried);  // on the press, before any release
    EXPECT_EQ(link->Opened(), c.opened);
    testutil::Release(info, {300, 330});
    EXPECT_EQ(launches.size(), c.tried.size()) << "the release opened it again";
  });
}

INSTANTIATE_TEST_SUITE_P(
    Shell, FeedbackLinkLaunch,
    testing::Values(LaunchCase{"DesktopOpener", {"xdg-open"}, "firefox", {{"xdg-open", {kFeedback}}}, true},
                    LaunchCase{"RegisteredBrowser",
                               {"x-www-browser"},
                               nullptr,
                               {{"xdg-open", {kFeedback}}, {"x-www-browser", {kFeedback}}},
                               true},
                    LaunchCase{"BrowserVariable",
                               {"lynx"},
                               "firefox --new-tab %s:lynx",
                               {{"xdg-open", {kFeedback}},
                                {"x-www-browser", {kFeedback}},
                                {"firefox", {"--new-tab", kFeedback}},
                                {"lynx", {kFeedback}}},
                               true},
                    LaunchCase{"NothingStarts",
                               {},
                               "firefox",
                               {{"xdg-open", {kFeedback}}, {"x-www-browser", {kFeedback}}, {"firefox", {kFeedback}}},
                               false}),
    [](const testing::TestParamInfo<LaunchCase>& info) { return info.param.label; });

TEST_F(InfoWindowTest, FeedbackLinkColours) {
  OpenModal(ui::UsageWindowDefinition(), [&](frame::Window& info) {
    frame::HyperlinkWidget* link = Link(info);
    QWindow* native = testutil::TopLevelOf(info)->windowHandle();
    const QPoint over(350, 330), away(100, 100);
    QTest::mouseMove(native, away);
    EXPECT_EQ(link->CurrentColour(), kBlue);
    EXPECT_TRUE(PaintedIn(link, kBlue));

    QTest::mouseMove(native, over);
    EXPECT_TRUE(link->Hovered());
    EXPECT_EQ(link->CurrentColour(), kOver);
    EXPECT_TRUE(PaintedIn(link, kOver));
    QTest::mouseMove(native, away);
    EXPECT_EQ(link->CurrentColour(), kBlue);

    // A successful open: dark red once the pointer has left.
    Starting() = {"xdg-open"};
    testutil::Click(info, over);
    EXPECT_EQ(link->CurrentColour(), kOver);
    QTest::mouseMove(native, away);
    EXPECT_EQ(link->CurrentColour(), kOpened);
    EXPECT_TRUE(PaintedIn(link, kOpened));
    EXPECT_FALSE(PaintedIn(link, kBlue));

    // A failed attempt takes it back to blue.
    Starting() = {};
    testutil::Click(info, over);
    QTest::mouseMove(native, away);
    EXPECT_FALSE(link->Opened());
    EXPECT_EQ(link->CurrentColour(), kBlue);
    EXPECT_TRUE(PaintedIn(link, kBlue));
  });
  // The opened state does not outlive the window.
  Starting() = {"xdg-open"};
  OpenModal(ui::UsageWindowDefinition(), [&](frame::Window& info) {
    EXPECT_FALSE(Link(info)->Opened());
    EXPECT_EQ(Link(info)->CurrentColour(), kBlue);
  });
}

// The press does not wait for the browser: the colour changes when the
// outcome arrives, and a failed opener hands over to the next way only then.
TEST_F(InfoWindowTest, FeedbackLinkFollowsTheOutcomeWhenItArrives) {
  testutil::FakeLauncher& launcher = testutil::FakeLauncher::Get();
  launcher.deferred = true;
  const Launch opener{"xdg-open", {kFeedback}}, browser{"x-www-browser", {kFeedback}};
  OpenModal(ui::UsageWindowDefinition(), [&](frame::Window& info) {
    frame::HyperlinkWidget* link = Link(info);
    QWindow* native = testutil::TopLevelOf(info)->windowHandle();
    const QPoint over(350, 330), away(100, 100);
    testutil::Click(info, over);
    QTest::mouseMove(native, away);
    EXPECT_EQ(launches, std::vector<Launch>{opener}) << "only the opener, until it has failed";
    EXPECT_FALSE(link->Opened());
    EXPECT_TRUE(PaintedIn(link, kBlue));

    launcher.Finish(false);  // the opener exits 1
    EXPECT_EQ(launches, (std::vector<Launch>{opener, browser}));
    EXPECT_TRUE(PaintedIn(link, kBlue)) << "a failed opener counted as success";
    launcher.Finish(true);
    EXPECT_TRUE(link->Opened());
    EXPECT_TRUE(PaintedIn(link, kOpened));

    // A second press keeps the dark red until its own outcome: every way
    // failing takes it back to blue.
    testutil::Click(info, over);
    QTest::mouseMove(native, away);
    EXPECT_TRUE(PaintedIn(link, kOpened));
    launcher.Finish(false);
    launcher.Finish(false);
    EXPECT_EQ(launches.size(), 4u);
    EXPECT_FALSE(link->Opened());
    EXPECT_TRUE(PaintedIn(link, kBlue));

    // Two presses before any outcome: the later one decides. (The input
    // QTest makes puts more than the double-click time between two clicks,
    // so the second is a press of its own, which the second launch shows.)
    testutil::Click(info, over);
    testutil::Click(info, over);
    QTest::mouseMove(native, away);
    ASSERT_EQ(launcher.pending.size(), 2u);
    launcher.pending[1](true);
    launcher.pending[0](false);
    launcher.pending.clear();
    EXPECT_TRUE(link->Opened());
    EXPECT_TRUE(PaintedIn(link, kOpened));

    // An outcome that arrives after the window has gone changes nothing.
    testutil::Click(info, over);
  });
  ASSERT_EQ(launcher.pending.size(), 1u);
  launcher.Finish(true);
}

// The real launcher: programs found on PATH, each run to its end, the next
// tried only after the one before exited with a failure.
class RealLauncherTest : public InfoWindowTest {
 protected:
  void SetUp() override {
    InfoWindowTest::SetUp();
    frame::shell::SetLauncher({});
    ASSERT_TRUE(dir_.isValid());
    path_ = std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin";
    setenv("PATH", (dir_.path().toStdString() + ":" + path_).c_str(), 1);
  }
  void TearDown() override {
    setenv("PATH", path_.c_str(), 1);
    InfoWindowTest::TearDown();  // the recording launcher comes back
  }
  // A program on PATH that notes its name and arguments, then exits with
  // `status`.
  void Program(const std::string& name, int status) {
    QFile f(dir_.filePath(QString::fromStdString(name)));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(("#!/bin/sh\necho \"" + name + " $*\" >> \"" + Log().toStdString() + "\"\nexit " + std::to_string(status) +
             "\n")
                .c_str());
    f.close();
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  }
  QString Log() const { return dir_.filePath(QStringLiteral("ran.txt")); }
  QStringList Ran() const {
    QFile f(Log());
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  }

  QTemporaryDir dir_;
  std::string path_;
};

TEST_F(RealLauncherTest, ExitStatusDecidesAndThePressDoesNotWait) {
  Program("xdg-open", 1);
  Program("x-www-browser", 0);
  setenv("BROWSER", "never-run-browser", 1);
  OpenModal(ui::UsageWindowDefinition(), [&](frame::Window& info) {
    frame::HyperlinkWidget* link = Link(info);
    testutil::Press(info, {350, 330});
    // The handler has returned with nothing decided yet.
    EXPECT_FALSE(link->Opened());
    EXPECT_TRUE(QTest::qWaitFor([&] { return link->Opened(); }, 15000))
        << "the registered browser exited 0; ran: " << Ran().join(", ").toStdString();
    testutil::Release(info, {350, 330});
    EXPECT_EQ(Ran(), (QStringList{"xdg-open " + QString::fromStdString(kFeedback),
                                  "x-www-browser " + QString::fromStdString(kFeedback)}));

    // Now everything fails: $BROWSER is the last way, and then the link is
    // blue again.
    Program("x-www-browser", 4);
    Program("last-browser", 1);
    setenv("BROWSER", "last-browser --new %s", 1);
    testutil::Click(info, {350, 330});
    EXPECT_TRUE(QTest::qWaitFor([&] { return !link->Opened(); }, 15000));
    EXPECT_EQ(Ran().mid(2), (QStringList{"xdg-open " + QString::fromStdString(kFeedback),
                                         "x-www-browser " + QString::fromStdString(kFeedback),
                                         "last-browser --new " + QString::fromStdString(kFeedback)}));
  });
}

TEST_F(RealLauncherTest, AProgramThatIsMissingFailsOverToTheNext) {
  Program("x-www-browser", 0);  // no xdg-open anywhere on this PATH
  setenv("PATH", dir_.path().toUtf8().constData(), 1);
  OpenModal(ui::UsageWindowDefinition(), [&](frame::Window& info) {
    frame::HyperlinkWidget* link = Link(info);
    testutil::Click(info, {350, 330});
    EXPECT_TRUE(QTest::qWaitFor([&] { return link->Opened(); }, 15000));
    EXPECT_EQ(Ran(), QStringList{"x-www-browser " + QString::fromStdString(kFeedback)});
  });
}

TEST_F(InfoWindowTest, DoubleClickOnTheLinkOpensOnce) {
  Starting() = {"xdg-open"};
  OpenModal(ui::UsageWindowDefinition(), [&](frame::Window& info) {
    testutil::DoubleClick(info, {350, 330});
    EXPECT_EQ(launches, (std::vector<Launch>{{"xdg-open", {kFeedback}}}));
  });
}

}  // namespace
