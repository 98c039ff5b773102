#include <string>
#include <thread>

#include "engine/core/Find.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Input.h"
#include "engine/render/gpu/GpuDevice.h"
#include "engine/render/gui/GuiPass.h"
#include "engine/ui/ScrollRect.h"
#include "game/devtools/ConsoleController.h"
#include "game/devtools/LogItem.h"
#include "game/devtools/OverlayControllerComponent.h"
#include "tests/game/frame/GameFixture.h"

using namespace plumwick;

using plumwick::Game;
using LogType = ConsoleController::LogType;

namespace {

// The real start scene: the boot finds the console through the overlay.
class Console : public GameFixture {
 protected:
  // Input and the GUI pass are installed before the scene loads, so they are in place for its
  // first frames. The device is static because the pass is installed with a reference to it: one
  // device serves all these tests and outlives each of them.
  void SetUp() override {
    engine::Input::Reset();
    engine::InputSystem::Install();
    static const std::unique_ptr<engine::GpuDevice> device = engine::CreateNullGpuDevice();
    engine::GuiPass::Install(*device);
    engine.Scenes().LoadSceneNow("Initializing");
    Frames(2);
    overlay = engine::FindObjectOfType<OverlayControllerComponent>();
    console = Game::Console();
    ASSERT_NE(overlay, nullptr);
    ASSERT_NE(console, nullptr);
  }
  // Toggles only when the panel is hidden, so a call on an open console does not close it.
  void Show() {
    if (!console->Owner().ActiveInHierarchy()) overlay->ToggleConsole();
  }
  engine::RectTransform& Content() { return *console->ScrollOutput()->Content(); }
  LogItem& Line(int i) { return *Content().GetChild(i)->Owner().GetComponent<LogItem>(); }
  // Counts exact matches of the whole message, so "m1" does not count "m10".
  int LinesWith(const std::string& text) {
    int n = 0;
    for (int i = 0; i < Content().ChildCount(); ++i) n += Line(i).GetLogEntry().Message == text;
    return n;
  }

  void TearDown() override { engine::Input::Reset(); }

  OverlayControllerComponent* overlay = nullptr;
  ConsoleController* console = nullptr;
};

TEST_F(Console, AMessageLoggedWhileHiddenNeverShowsOneLoggedWhileShownDoes) {
  ASSERT_FALSE(console->Owner().ActiveInHierarchy());
  engine::Log::Info("while hidden");
  Show();
  Frames(1);
  engine::Log::Warning("while shown");
  // No frame has run since the warning: a message from the main thread becomes a line within the
  // log call itself.
  EXPECT_EQ(LinesWith("while hidden"), 0);
  ASSERT_EQ(LinesWith("while shown"), 1);
  EXPECT_EQ(Line(Content().ChildCount() - 1).GetLogEntry().Type, LogType::Warning);
}

TEST_F(Console, TheHundredAndFirstMessageReusesTheOldestLineAtTheBottom) {
  Show();
  for (int i = 0; i < ConsoleController::MaxLogItemCount; ++i) console->LogHandler("m" + std::to_string(i), "", LogType::Log);
  ASSERT_EQ(Content().ChildCount(), 100);
  // Kept to prove reuse: the same transform must turn up at index 99 with the new text, not a
  // fresh object in its place.
  engine::Transform* oldest = Content().GetChild(0);
  EXPECT_EQ(Line(0).GetLogEntry().Message, "m0");

  console->LogHandler("newest", "", LogType::Error);
  EXPECT_EQ(Content().ChildCount(), 100);
  EXPECT_EQ(Content().GetChild(99), oldest);
  EXPECT_EQ(Line(99).GetLogEntry().Message, "newest");
  EXPECT_EQ(Line(99).Text()->Text(), "newest");
  // The other lines moved up by one, so m1 is now first and m0 is gone.
  EXPECT_EQ(Line(0).GetLogEntry().Message, "m1");
  EXPECT_EQ(LinesWith("m0"), 0);
  // The reused line sits below all others.
  auto* top = dynamic_cast<engine::RectTransform*>(Content().GetChild(0));
  auto* bottom = dynamic_cast<engine::RectTransform*>(Content().GetChild(99));
  EXPECT_LT(bottom->AnchoredPosition().y, top->AnchoredPosition().y);
}

TEST_F(Console, EachLineShowsTheIconOfItsKindOnly) {
  Show();
  console->WriteSampleLines();  // a line of each kind the logger makes, the caught error among them
  console->LogHandler("assert", "", LogType::Assert);
  // The order of the rows is the order in which the lines were logged, because the loop matches
  // them by position from the end of the list.
  const struct {
    const char* message;
    LogType kind;
  } cases[] = {{"[Console] Sample: information", LogType::Log},
               {"[Console] Sample: warning", LogType::Warning},
               {"[Console] Sample: error", LogType::Error},
               {"[Console] Sample: caught sample exception", LogType::Exception},
               {"assert", LogType::Assert}};
  const int n = Content().ChildCount();
  // Keeps n - 5 + c from going below zero; older lines in front of the five do no harm.
  ASSERT_GE(n, 5);
  for (int c = 0; c < 5; ++c) {
    LogItem& line = Line(n - 5 + c);
    EXPECT_EQ(line.GetLogEntry().Message, cases[c].message);
    EXPECT_EQ(line.GetLogEntry().Type, cases[c].kind) << cases[c].message;
    // The value of the LogType is also the index of its icon, so reordering either one breaks the
    // match. Each line must have exactly one of its five icons active.
    for (int icon = 0; icon < 5; ++icon)
      EXPECT_EQ(line.LogTypeIcon(icon)->Owner().ActiveSelf(), icon == static_cast<int>(cases[c].kind))
          << cases[c].message << " icon " << icon;
  }
}

TEST_F(Console, ALineSpansTheListWithItsIconAndTextAtTheLeft) {
  Show();
  engine::Log::Info("where am I");
  LogItem& line = Line(Content().ChildCount() - 1);
  // Corner 0 supplies the left edge and corner 2 the right edge in the comparisons below.
  const auto list = console->ScrollOutput()->GetComponent<engine::RectTransform>()->GetWorldCorners();
  const auto row = engine::RectTransform::Of(line.Owner())->GetWorldCorners();
  const auto text = engine::RectTransform::Of(line.Text()->Owner())->GetWorldCorners();
  const auto icon = engine::RectTransform::Of(line.LogTypeIcon(3)->Owner())->GetWorldCorners();
  EXPECT_NEAR(row[0].x, list[0].x, 0.5f);
  EXPECT_NEAR(row[2].x, list[2].x, 0.5f);
  EXPECT_GT(icon[0].x, row[0].x);
  EXPECT_LT(icon[0].x, row[0].x + 20);
  EXPECT_GT(text[0].x, icon[2].x);
  EXPECT_LT(text[0].x, row[0].x + 60);
}

// Minutes and seconds are padded to two digits, with hundredths after the point: 125.5 s is 2 min
// 5.5 s, so 02:05.50. Minutes do not roll over into hours, so 6000.5 s gives 100:00.50. An empty
// message or trace still leaves its spaces and line breaks.
TEST(ConsoleDetails, TimeMessageAndTraceInTheirExactFormat) {
  using Entry = ConsoleController::LogEntry;
  EXPECT_EQ(ConsoleController::FormatDetails(Entry{125.5f, LogType::Log, "Hello", "at main"}),
            "02:05.50 \nHello \n\nat main");
  EXPECT_EQ(ConsoleController::FormatDetails(Entry{0.25f, LogType::Log, "", ""}), "00:00.25 \n \n\n");
  EXPECT_EQ(ConsoleController::FormatDetails(Entry{6000.5f, LogType::Log, "m", "d"}), "100:00.50 \nm \n\nd");
}

TEST_F(Console, TappingALineShowsItsDetailsWithTheStackOfTheLogCall) {
  Show();
  engine::Log::Error("tap me");
  LogItem& line = Line(Content().ChildCount() - 1);
  ASSERT_EQ(line.GetLogEntry().Message, "tap me");
  // The call passed only a message, so the details have to come from the logger.
  EXPECT_FALSE(line.GetLogEntry().Details.empty());
  line.OnClick();
  EXPECT_EQ(console->ItemDesc()->Text(), ConsoleController::FormatDetails(line.GetLogEntry()));
}

TEST_F(Console, APinnedListFollowsTheNewestLineAScrolledUpListStaysPut) {
  Show();
  // Forty lines make the list taller than its view, which the scrolled-up half of the test needs.
  // Position 0 is the bottom of the list and 1 the top.
  for (int i = 0; i < 40; ++i) console->LogHandler("line " + std::to_string(i), "", LogType::Log);
  Frames(1);
  engine::ScrollRect& view = *console->ScrollOutput();
  EXPECT_NEAR(view.VerticalNormalizedPosition(), 0.0f, 0.001f);
  console->LogHandler("one more", "", LogType::Log);
  Frames(1);
  EXPECT_NEAR(view.VerticalNormalizedPosition(), 0.0f, 0.001f);

  view.SetVerticalNormalizedPosition(1);  // the user scrolled to the top
  const engine::Vector2 before = Content().AnchoredPosition();
  for (int i = 0; i < 5; ++i) console->LogHandler("later " + std::to_string(i), "", LogType::Log);
  Frames(1);
  // The content grew by five lines below the view, so an unchanged offset means that the visible
  // lines did not move.
  EXPECT_EQ(Content().AnchoredPosition().y, before.y);
  EXPECT_NEAR(view.VerticalNormalizedPosition(), 1.0f, 0.001f);
}

TEST_F(Console, AMessageFromAnotherThreadWaitsForTheMainThreadsNextFrame) {
  Show();
  Frames(1);
  std::thread worker([] { engine::Log::Warning("from a worker"); });
  // Joining first means the message has surely been logged, so the zero below shows that it is
  // waiting, not that the worker was slow.
  worker.join();
  EXPECT_EQ(LinesWith("from a worker"), 0);
  Frames(1);
  EXPECT_EQ(LinesWith("from a worker"), 1);
}

TEST_F(Console, CloseHidesThePanelAndTheBackQuoteBringsItBack) {
  Show();
  console->OnClose();
  EXPECT_FALSE(console->Owner().ActiveSelf());
  engine::Input::QueueKey({OverlayControllerComponent::BACK_QUOTE_KEY, "`"});
  Frames(1);
  EXPECT_TRUE(console->Owner().ActiveSelf());
}

}  // namespace
