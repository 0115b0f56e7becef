// The toolkit-free frame core: the fatal-error text and report, the message
// box handed to the platform, the resources, the policy for opening an
// address, the rules every implementation draws by (text effects, sizes,
// links, separators, smoothing, what screen readers are told), and the tick
// count. No Qt here.
#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
// The frame has a FindWindow of its own.
#undef FindWindow
#else
#include <time.h>
#endif

#include <cstdio>
#include <optional>
#include <string>

#include "app/accessibility.h"
#include "app/frame.h"
#include "app/geometry.h"
#include "app/link.h"
#include "app/look.h"
#include "app/resources.h"
#include "app/shell.h"
#include "fake_platform.h"

using frame::Gb;

namespace {

// ---- The fatal-error report ----

struct FatalText {
  const char* message;
  int code;
  const char* text;
};

// The header line and a blank line come first in every case; a code line follows when the code is
// nonzero, including negative codes, and a message line when the message is non-empty, code before
// message. For example, an empty message with code 3 gives the header, a blank line, the code
// line, then a blank line.
TEST(FatalErrorText, CodeAndMessageAppearOnlyWhenGiven) {
  const FatalText cases[] = {
      {"出错", 7, "运行时出错!\r\n\r\n错误代码：7\r\n\r\n错误信息：出错\r\n"},
      {"出错", 0, "运行时出错!\r\n\r\n错误信息：出错\r\n"},
      {"", 3, "运行时出错!\r\n\r\n错误代码：3\r\n\r\n"},
      {"", 0, "运行时出错!\r\n\r\n"},
      {"", -2, "运行时出错!\r\n\r\n错误代码：-2\r\n\r\n"},
  };
  // Each row's message and code are streamed with a failure, so the failing row is named.
  for (const FatalText& c : cases)
    EXPECT_EQ(frame::FatalErrorText(Gb(c.message), c.code), Gb(c.text)) << c.message << " " << c.code;
}

#if GTEST_HAS_DEATH_TEST
// The report's text goes to stderr, then to the platform's report with its
// title; when that returns the process ends with status -1.
TEST(FatalErrorDeathTest, WritesTheTextThenShowsTheReportThenEnds) {
  // The pattern is anchored at both ends, so stderr must hold exactly the text, then a newline,
  // then the fake platform's report line; in that line each CRLF of the text shows as one slash,
  // and the brackets are escaped for the regex.
  EXPECT_EXIT(frame::FatalError(Gb("出错"), 7), ::testing::ExitedWithCode(testutil::kFatalStatus),
              "^运行时出错!\r\n\r\n错误代码：7\r\n\r\n错误信息：出错\r\n"
              "\n\\[report title=错误 text=运行时出错!//错误代码：7//错误信息：出错/\\]\n$");
}

TEST(FatalErrorDeathTest, WithoutAPlatformTheTextGoesToStderrOnly) {
  // The platform is cleared inside the death test's statement, so only the child process loses it;
  // the expected stderr then has no report line after the text.
  EXPECT_EXIT(
      {
        frame::SetPlatform(nullptr);
        frame::FatalError(Gb("出错"), 0);
      },
      ::testing::ExitedWithCode(testutil::kFatalStatus), "^运行时出错!\r\n\r\n错误信息：出错\r\n$");
}
#endif

// ---- Message boxes ----

TEST(ShowMessageBox, HandsTextStyleAndTitleToThePlatformAndReturnsItsAnswer) {
  // The recorder is never passed to the frame: having it in scope is enough for ShowMessageBox to
  // reach it, as the expectations below show.
  testutil::FakePlatform recorder;
  // With no style or title given, the platform receives kOk and the default title shown in the
  // first recorded box, and the fake answers kOkButton.
  EXPECT_EQ(frame::ShowMessageBox(Gb("第一行\r\n第二行")), frame::kOkButton);
  frame::ShowMessageBox(Gb("出错了"), frame::kIconError | frame::kSystemModal, Gb("标题"));
  // Boxes are recorded in call order, each with its text, title and style flags combined as given.
  EXPECT_EQ(recorder.boxes,
            (std::vector<testutil::RecordedBox>{{"第一行\r\n第二行", "信息：", frame::kOk},
                                                {"出错了", "标题", frame::kIconError | frame::kSystemModal}}));

  // The answer is read at each call, so setting it now changes only later boxes.
  recorder.answer = frame::kNoButton;
  EXPECT_EQ(frame::ShowMessageBox(Gb("无人回答")), frame::kNoButton);
}

#if GTEST_HAS_DEATH_TEST
TEST(ShowMessageBoxDeathTest, WithoutAPlatformIsFatal) {
  // With no platform there is nothing to show the box, so the call ends the process through the
  // fatal report, code 0 and no code line.
  EXPECT_EXIT(
      {
        frame::SetPlatform(nullptr);
        frame::ShowMessageBox(Gb("看不见"));
      },
      ::testing::ExitedWithCode(testutil::kFatalStatus), "^运行时出错!\r\n\r\n错误信息：没有可以显示消息框的界面\r\n$");
}
#endif

// ---- Resources and the shell ----

TEST(ReadResource, GivesTheBytesThePlatformHas) {
  testutil::FakePlatform platform;
  // The length is given explicitly so the bytes, including the CR and LF, are stored exactly; the
  // resource must come back byte for byte.
  platform.resources[":/texts/a.txt"] = std::string("\xC7\xE9\r\n", 4);
  EXPECT_EQ(frame::ReadResource(":/texts/a.txt"), std::string("\xC7\xE9\r\n", 4));
}

#if GTEST_HAS_DEATH_TEST
TEST(ReadResourceDeathTest, AResourceThePlatformLacksIsFatal) {
  // A missing resource is fatal, with the resource's path in the message and code 0.
  EXPECT_EXIT(frame::ReadResource(":/texts/missing.txt"), ::testing::ExitedWithCode(testutil::kFatalStatus),
              testutil::ReportPattern("程序缺少资源 :/texts/missing.txt", 0));
}
#endif

// Each row: an address and the web address it is, or "" for none.
TEST(WebAddress, HttpHttpsAndMailtoOnlyABareHostNameBeingHttp) {
  const struct {
    const char* address;
    const char* web;
  } cases[] = {
      {"mibbet.example.com", "http://mibbet.example.com"},
      {"mibbet.example.com/FeedBack/", "http://mibbet.example.com/FeedBack/"},
      {"example.com:8080/a?b=c#d", "http://example.com:8080/a?b=c#d"},
      {"localhost", "http://localhost"},
      {"http://example.com", "http://example.com"},
      {"HTTPS://Example.com/a", "HTTPS://Example.com/a"},
      {"mailto:someone@example.com", "mailto:someone@example.com"},
      {"javascript:alert(1)", ""},
      {"JavaScript://example.com/%0Aalert(1)", ""},
      {"file:///etc/passwd", ""},
      {"ftp://example.com", ""},
      {"data:text/html,<b>", ""},
      {"/etc/passwd", ""},
      {"/tmp/a://b", ""},
      {"example.com/a://b", ""},
      {"./x", ""},
      {"-x", ""},
      {"http://", ""},
      {"http:///etc/passwd", ""},
      {"https://:80", ""},
      {"mailto:", ""},
      {"example.com:", ""},
      {"example.com/a b", ""},
      {"example.com\\a", ""},
      {"example.com\n", ""},
      {"", ""},
  };
  for (const auto& c : cases) {
    const std::optional<std::string> web = frame::shell::WebAddress(c.address);
    // A rejected address gives nullopt, mapped to "" so the second column can mean none.
    EXPECT_EQ(web.value_or(""), c.web) << c.address;
  }
}

// An address that is not a web address reaches no platform, fails at once
// and is named on stderr; an empty one fails quietly.
TEST(OpenAddress, OnlyWebAddressesReachThePlatform) {
  testutil::FakePlatform platform;
  // One outcome per OpenAddress call, in call order.
  std::vector<bool> outcomes;
  const auto note = [&](bool succeeded) { outcomes.push_back(succeeded); };
  ::testing::internal::CaptureStderr();
  frame::shell::OpenAddress("mibbet.example.com", note);
  frame::shell::OpenAddress("javascript:alert(1)", note, frame::shell::Way::ShellThenBrowser);
  frame::shell::OpenAddress("mailto:someone@example.com", note);
  frame::shell::OpenAddress("", note);
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(platform.opened, (std::vector<std::string>{"http://mibbet.example.com", "mailto:someone@example.com"}));
  // The default way and the rejected address both leave the browser unasked.
  EXPECT_EQ(platform.browsed, std::vector<std::string>{});
  // The fake's shell succeeds by default, giving true for the first and third calls; the rejected
  // and empty addresses report false.
  EXPECT_EQ(outcomes, (std::vector<bool>{true, false, true, false}));
  // Only the rejected address is named on stderr; the empty one adds nothing.
  EXPECT_EQ(said, "dorvessa: not opening \"javascript:alert(1)\": only http, https and mailto addresses are opened\n");
}

// Each row: the way, whether the shell and the registered browser succeed,
// and what is asked of them and told.
TEST(OpenAddress, TheShellFirstAndTheRegisteredBrowserOnlyWhenTheWayAsksAndTheShellRefuses) {
  using frame::shell::Show;
  using frame::shell::Way;
  // One row: the way, the fake shell's and browser's results, and the expected show mode, browser
  // request and outcome.
  struct Case {
    Way way;
    bool shellOpens, browserOpens;
    Show show;
    bool browserAsked;
    bool outcome;
  };
  // Shell alone opens with Show::Normal and ShellThenBrowser with Show::Plain; the browser is
  // asked only when the way allows it and the shell refused, and the outcome is the last answer
  // heard.
  const Case cases[] = {
      {Way::Shell, true, true, Show::Normal, false, true},
      {Way::Shell, false, true, Show::Normal, false, false},
      {Way::ShellThenBrowser, true, true, Show::Plain, false, true},
      {Way::ShellThenBrowser, false, true, Show::Plain, true, true},
      {Way::ShellThenBrowser, false, false, Show::Plain, true, false},
  };
  // A fresh platform per row keeps the recorded calls of one row out of the next.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "then browser " << (c.way == Way::ShellThenBrowser) << ", shell " << c.shellOpens
                                    << ", browser " << c.browserOpens);
    testutil::FakePlatform platform;
    platform.shellOpens = c.shellOpens;
    platform.browserOpens = c.browserOpens;
    std::vector<bool> outcomes;
    frame::shell::OpenAddress(
        "blog.example.com/FeedBack/", [&](bool ok) { outcomes.push_back(ok); }, c.way);
    // The shell is asked exactly once in every row, whatever it answers.
    EXPECT_EQ(platform.opened, std::vector<std::string>{"http://blog.example.com/FeedBack/"});
    EXPECT_EQ(platform.shows, std::vector<Show>{c.show});
    EXPECT_EQ(platform.browsed, c.browserAsked ? std::vector<std::string>{"http://blog.example.com/FeedBack/"}
                                               : std::vector<std::string>{});
    EXPECT_EQ(outcomes, std::vector<bool>{c.outcome});
  }
}

// ---- The rules implementations draw by ----

TEST(TextPasses, EachEffectDrawsItsPassesInOrder) {
  using frame::Rgb;
  using frame::TextEffect;
  using frame::TextPass;
  // Passes are drawn in vector order, so the last one lies on top.
  const Rgb red{255, 0, 0}, white{255, 255, 255}, black{0, 0, 0};
  EXPECT_EQ(frame::TextPasses(TextEffect::None, red), (std::vector<TextPass>{{red, 0, 0}}));
  // Raised puts a white copy one pixel down and right under the colour; Sunken swaps the offsets
  // so the colour sits one pixel down and right over white; Shadow uses black two pixels off.
  EXPECT_EQ(frame::TextPasses(TextEffect::Raised, red), (std::vector<TextPass>{{white, 1, 1}, {red, 0, 0}}));
  EXPECT_EQ(frame::TextPasses(TextEffect::Sunken, red), (std::vector<TextPass>{{white, 0, 0}, {red, 1, 1}}));
  EXPECT_EQ(frame::TextPasses(TextEffect::Shadow, red), (std::vector<TextPass>{{black, 2, 2}, {red, 0, 0}}));
}

TEST(Sizes, TheClientAreaIsTheOuterSizeLessFrameCaptionAndMenuBar) {
  const frame::FrameMetrics withMenu{.menuBar = 21};
  // Width loses 6 to the frame (377 to 371); height loses 50, that is 29 for frame and caption
  // plus the 21 menu bar, matching 381 to 352 without a menu.
  EXPECT_EQ(frame::ClientSize({377, 353}, withMenu), (frame::Size{371, 303}));
  EXPECT_EQ(frame::ClientSize({459, 381}, frame::FrameMetrics{}), (frame::Size{453, 352}));
  // OuterSize must invert ClientSize exactly for the same metrics.
  for (const frame::Size outer : {frame::Size{377, 353}, frame::Size{467, 411}})
    EXPECT_EQ(frame::OuterSize(frame::ClientSize(outer, withMenu), withMenu), outer);
}

TEST(Sizes, ACentredWindowIgnoresItsStoredPlace) {
  frame::WindowDef def{.left = 50, .top = 50, .centred = true};
  // Centred on 1024 by 768: (1024 - 377) / 2 = 323.5 becomes 323 and (768 - 353) / 2 = 207.5
  // becomes 207.
  EXPECT_EQ(frame::StartPosition(def, 377, 353, 1024, 768), (frame::Point{323, 207}));
  // On a screen smaller than the window the halves are -38.5 and -76.5, giving -38 and -76 rather
  // than the floored -39 and -77.
  EXPECT_EQ(frame::StartPosition(def, 377, 353, 300, 200), (frame::Point{-38, -76})) << "truncating towards zero";
  def.centred = false;
  // Uncentred, the stored left and top are used as they are.
  EXPECT_EQ(frame::StartPosition(def, 377, 353, 1024, 768), (frame::Point{50, 50}));
}

TEST(Look, SeparatorsAndSmoothing) {
  // Only a caption of exactly one hyphen is a separator.
  EXPECT_TRUE(frame::IsSeparator(frame::MenuItemDef{.caption = "-"}));
  EXPECT_FALSE(frame::IsSeparator(frame::MenuItemDef{.caption = "--"}));
  EXPECT_FALSE(frame::IsSeparator(frame::MenuItemDef{.caption = Gb("退出")}));
  // Smoothing is off at 8 and 16 bits and on at 24 and 32.
  EXPECT_FALSE(frame::SmoothPictures(16));
  EXPECT_FALSE(frame::SmoothPictures(8));
  EXPECT_TRUE(frame::SmoothPictures(24));
  EXPECT_TRUE(frame::SmoothPictures(32));
}

// ---- The hyperlink box ----

frame::ControlDef Link(const std::string& address) {
  // The three colours are the normal, hovered and opened ones the LinkState tests expect.
  return frame::ControlDef{.name = "Link",
                           .kind = frame::ControlKind::HyperlinkBox,
                           .text = Gb("点击留言"),
                           .colour = {0, 0, 255},
                           .address = address,
                           .overColour = {49, 106, 197},
                           .openedColour = {128, 0, 0}};
}

TEST(LinkState, ColourFollowsPointerAndOutcomeAndAnEmptyCaptionShowsTheAddress) {
  testutil::FakePlatform platform;
  const frame::ControlDef def = Link("blog.example.com/FeedBack/");
  int redrawn = 0;
  frame::LinkState link(def, [&] { ++redrawn; });
  const frame::Rgb blue{0, 0, 255}, over{49, 106, 197}, opened{128, 0, 0};
  EXPECT_EQ(link.Colour(), blue);
  // SetHovered reports and redraws only on a change, so the repeated call returns false and the
  // count stays 1.
  EXPECT_TRUE(link.SetHovered(true));
  EXPECT_FALSE(link.SetHovered(true)) << "no change";
  EXPECT_EQ(link.Colour(), over);
  EXPECT_EQ(redrawn, 1);
  link.Press();
  // With the fake's immediate answer, Press redraws once when the outcome arrives.
  EXPECT_EQ(redrawn, 2) << "redrawn for the outcome";
  EXPECT_TRUE(link.Opened());
  // The hover colour outranks the opened colour while the pointer is over the link.
  EXPECT_EQ(link.Colour(), over) << "the pointer is still over it";
  EXPECT_TRUE(link.SetHovered(false));
  EXPECT_EQ(link.Colour(), opened);
  EXPECT_EQ(redrawn, 3);
  EXPECT_EQ(platform.opened, std::vector<std::string>{"http://blog.example.com/FeedBack/"});
  EXPECT_EQ(platform.browsed, std::vector<std::string>{});

  // Both ways refuse: blue again.
  platform.shellOpens = platform.browserOpens = false;
  link.Press();
  EXPECT_EQ(redrawn, 4);
  // A refused press clears Opened, so the colour falls back to the normal blue.
  EXPECT_FALSE(link.Opened());
  EXPECT_EQ(link.Colour(), blue);

  EXPECT_EQ(link.Shown(Gb("点击留言")), Gb("点击留言"));
  // An empty caption shows the address instead.
  EXPECT_EQ(link.Shown(""), "blog.example.com/FeedBack/");
}

// The shell answers later: only the latest press decides, and nothing is
// told once the link has gone.
TEST(LinkState, OnlyTheLatestPressDecidesAndAGoneLinkHearsNothing) {
  testutil::FakePlatform platform;
  platform.shellAnswersLater = true;
  // A reference into the platform, which collects one pending answer callback per press, in press
  // order.
  std::vector<frame::shell::Done>& pending = platform.unanswered;
  const frame::ControlDef def = Link("blog.example.com");
  int changes = 0;
  {
    frame::LinkState link(def, [&] { ++changes; });
    link.Press();
    link.Press();
    ASSERT_EQ(pending.size(), 2u);
    // The second press answers first and decides: Opened becomes true with one change.
    pending[1](true);
    EXPECT_TRUE(link.Opened());
    // A stale answer is ignored, so neither Opened nor the change count moves.
    pending[0](false);  // an earlier press: too late to decide
    EXPECT_TRUE(link.Opened());
    EXPECT_EQ(changes, 1);
    // This third press's answer arrives only after the link is destroyed at the end of the block.
    link.Press();
  }
  // Answering for a destroyed link must not call its change callback, so the count stays 1.
  pending[2](true);  // the link has gone
  EXPECT_EQ(changes, 1);
}

TEST(LinkState, WithoutAnAddressAPressDoesNothing) {
  testutil::FakePlatform platform;
  const frame::ControlDef def = Link("");
  bool changed = false;
  frame::LinkState link(def, [&] { changed = true; });
  // Without an address nothing reaches the platform and no redraw is asked for.
  link.Press();
  EXPECT_FALSE(changed);
  EXPECT_TRUE(platform.opened.empty());
}

// ---- What screen readers are told ----

class Accessibility : public ::testing::Test {
 protected:
  // Marker is a check box named by the control called Caption and checked when its text is the
  // filled square; Hidden has role None and is kept from screen readers.
  void SetUp() override {
    frame::ControlDef marker{.name = "Marker", .text = Gb("□")};
    marker.accessibility = {frame::AccessibleRole::CheckBox, "Caption", Gb("■")};
    def_ = frame::WindowDef{.name = "Readable", .width = 200, .height = 150};
    def_.controls = {marker, frame::ControlDef{.name = "Caption", .text = Gb("家务&骰子")}, Link(""),
                     frame::ControlDef{.name = "Store", .kind = frame::ControlKind::EditBox, .text = Gb("舔")},
                     frame::ControlDef{.name = "Hidden",
                                       .text = Gb("x"),
                                       .accessibility = {frame::AccessibleRole::None, "", ""}}};
    // Without a platform LoadWindow would have nowhere to go; platform_ is a member built before
    // SetUp runs.
    ASSERT_TRUE(frame::LoadWindow(def_, nullptr, false));
    window_ = frame::LiveWindow(frame::FindWindow(def_)).get();
  }
  // Destroying every window before the fixture's members go keeps windows from outliving the
  // platform and from leaking into the next test.
  void TearDown() override { frame::DestroyAllWindows(); }
  const frame::ControlBase& Control(const char* name) const { return *window_->Find(name); }

  testutil::FakePlatform platform_;
  frame::WindowDef def_;
  frame::LoadedWindow* window_ = nullptr;
};

TEST_F(Accessibility, NamesComeFromTheCaptionAsReadOrFromTheControlThatNamesIt) {
  // The ampersand mnemonic mark is dropped from the name.
  EXPECT_EQ(frame::AccessibleName(*window_, Control("Caption")), Gb("家务骰子")) << "without the mnemonic mark";
  EXPECT_EQ(frame::AccessibleName(*window_, Control("Marker")), Gb("家务骰子")) << "named by the caption beside it";
  EXPECT_EQ(frame::AccessibleName(*window_, Control("Link")), Gb("点击留言"));
  EXPECT_EQ(frame::AccessibleName(*window_, Control("Store")), "") << "an edit box has no caption";
  // A link with an empty address shows nothing, so nothing is read.
  EXPECT_EQ(frame::ReadCaption(Control("Link").Definition(), ""), "") << "an empty address shows nothing";
  EXPECT_EQ(frame::RoleOf(Control("Caption").Definition()), frame::AccessibleRole::Label);
  EXPECT_EQ(frame::RoleOf(Control("Link").Definition()), frame::AccessibleRole::Link);
  // An edit box has no role set, so its role follows from its kind.
  EXPECT_EQ(frame::RoleOf(Control("Store").Definition()), frame::AccessibleRole::ByKind);
  EXPECT_TRUE(frame::CheckedWith(Control("Marker").Definition(), Gb("■")));
  EXPECT_FALSE(frame::CheckedWith(Control("Marker").Definition(), Gb("□")));
  EXPECT_FALSE(frame::CheckedWith(Control("Caption").Definition(), Gb("■"))) << "not a check box";
}

TEST_F(Accessibility, ACaptionChangeAnnouncesWhatItChanged) {
  const auto news = [this](const char* control, const char* before, const char* after) {
    return frame::CaptionChange(*window_, Control(control), Gb(before), Gb(after));
  };
  // A marker: named by its caption, so only its checked state is news.
  frame::CaptionNews n = news("Marker", "□", "■");
  // The marker's name comes from Caption, so a change in its own text is news only as a checked
  // state.
  EXPECT_FALSE(n.name);
  EXPECT_TRUE(n.checked);
  EXPECT_TRUE(n.renamed.empty());
  // The caption that names the marker: its own name and the marker's.
  n = news("Caption", "家务骰子", "就餐骰子");
  EXPECT_TRUE(n.name);
  EXPECT_FALSE(n.checked);
  // Caption's change renames the marker it names, which is listed in renamed.
  EXPECT_EQ(n.renamed, std::vector<const frame::ControlBase*>{&Control("Marker")});
  // No change, and a control kept from screen readers: nothing.
  n = news("Caption", "家务骰子", "家务骰子");
  EXPECT_FALSE(n.name || n.checked || !n.renamed.empty());
  n = news("Hidden", "x", "y");
  // Hidden has role None, so even a real change reports nothing.
  EXPECT_FALSE(n.name || n.checked || !n.renamed.empty());
}

// ---- The tick count ----

// The clock the tick count follows, in seconds: the time since start-up
// (on Linux read from /proc/uptime, which counts as the boot-time clock
// does) or, where the boot-time clock fails (a browser has no boot time),
// the monotonic clock.
double SinceStartUpSeconds() {
#ifdef _WIN32
  // Milliseconds since start-up, turned into seconds.
  return static_cast<double>(GetTickCount64()) / 1000.0;
#else
  timespec ts{};
  // The boot-time clock is read only to see that it works; when it fails the monotonic clock gives
  // the value instead.
  if (clock_gettime(CLOCK_BOOTTIME, &ts) != 0) {
    if (clock_gettime(CLOCK_MONOTONIC, &ts) != 0) return -1;
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
  }
  double seconds = -1;
  // The first number in /proc/uptime is seconds since boot; -1 on any failure makes the ASSERT
  // below fail.
  if (std::FILE* f = std::fopen("/proc/uptime", "r")) {
    if (std::fscanf(f, "%lf", &seconds) != 1) seconds = -1;
    std::fclose(f);
  }
  return seconds;
#endif
}

TEST(TickCount, IsMillisecondsSinceStartUpIn32Bits) {
  const double before = SinceStartUpSeconds();
  const std::uint32_t ticks = frame::TickCount();
  const double after = SinceStartUpSeconds();
  ASSERT_GE(before, 0);
  // /proc/uptime has hundredths of a second; the count wraps at 2^32 ms.
  const auto wrap = [](double seconds) {
    // Milliseconds truncated, keeping only the low 32 bits, as the tick count wraps.
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(seconds * 1000.0) & 0xFFFFFFFFu);
  };
  // Unsigned arithmetic keeps the window valid across the wrap: with before giving 5 ms and after
  // 12 ms, low is 5 - 20 mod 2^32, ticks of 10 give 25, and the bound 32 - low gives 47, so the
  // check passes.
  const std::uint32_t low = wrap(before) - 20u;
  // The 20 ms margins on both sides cover /proc/uptime's hundredths and the gap between the three
  // reads.
  EXPECT_LE(ticks - low, wrap(after) + 20u - low) << ticks;
}

}  // namespace
