// Replays: the recorder writes what leads the touch list from frame to frame, so the touches
// played again give the same list in the same frames (a down and an up in one frame, a move in
// the frame of the down, two fingers, a cancel, the mouse moving unpressed, touches under a
// block); the file keeps every field the run depended on; the folder keeps the three newest runs;
// a recording stops at its size limit.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/core/FieldCodec.h"
#include "engine/platform/Input.h"
#include "engine/platform/ReplayFile.h"
#include "engine/platform/ReplayRecorder.h"
#include "engine/platform/TouchScript.h"
#include "tests/engine/services/TempFolder.h"

using namespace engine;

namespace {

std::string ReadAll(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// What the game can read of the touches in one frame.
std::string Seen() {
  std::ostringstream s;
  s << "mouse " << Input::MousePosition().x << "," << Input::MousePosition().y << (Input::Blocked() ? " blocked" : "");
  for (const Touch& t : Input::UnblockedTouches())
    s << " | " << t.fingerId << " " << static_cast<int>(t.phase) << " " << t.position.x << "," << t.position.y << " d"
      << t.deltaPosition.x << "," << t.deltaPosition.y;
  return s.str();
}

using Frame = std::vector<FingerEvent>;

const std::vector<Frame> kHand = {
    {},
    {{0, {10, 10}, FingerAction::Down}, {0, {10, 10}, FingerAction::Up}},  // a tap inside one frame
    {},
    {{0, {20, 20}, FingerAction::Down}, {0, {25, 22}, FingerAction::Move}, {0, {30, 24}, FingerAction::Move}},
    {{1, {300, 200}, FingerAction::Down}, {0, {30, 24}, FingerAction::Move}},  // a second finger; a move on the spot
    {{0, {40, 30}, FingerAction::Move}, {1, {310, 200}, FingerAction::Move}, {1, {320, 205}, FingerAction::Move}},
    {{1, {320, 205}, FingerAction::Cancel}, {0, {41, 30}, FingerAction::Up}, {0, {45, 31}, FingerAction::Down}},
    {},
    {{0, {45, 31}, FingerAction::Up}},
    {{0, {100, 90}, FingerAction::Move}},  // the mouse, no button held
    {{0, {110, 95}, FingerAction::Move}, {2, {5, 5}, FingerAction::Down}},
    {{2, {6, 6}, FingerAction::Up}},
    {},
};

class ReplayTest : public ::testing::Test {
 protected:
  ReplayTest() { Input::Reset(); }
  ~ReplayTest() override { Input::Reset(); }
  testing_support::TempFolder folder;
};

TEST_F(ReplayTest, TheRecordedTouchesGiveTheSameTouchListInTheSameFrames) {
  std::vector<std::string> original, replayed;
  const std::filesystem::path file = folder.Path() / "run.json";
  {
    Engine engine;
    InputSystem::Install();
    ReplayFile run;
    run.fixedDt = 0.02;
    engine.AdoptSystem(std::make_unique<ReplayRecorder>(file, run));
    for (size_t f = 0; f < kHand.size(); ++f) {
      Input::SetBlocked(f == 5 || f == 6);  // an advert over the game: the touches go on underneath
      for (const FingerEvent& e : kHand[f]) Input::Queue(e);
      engine.RunFrame(0.02);
      original.push_back(Seen());
    }
  }
  Input::Reset();
  {
    Engine engine;
    PlayTouchScript(TouchScript::Load(file));
    InputSystem::Install();
    for (size_t f = 0; f < kHand.size(); ++f) {
      Input::SetBlocked(f == 5 || f == 6);
      engine.RunFrame(0.02);
      replayed.push_back(Seen());
    }
  }
  ASSERT_EQ(replayed.size(), original.size());
  for (size_t f = 0; f < original.size(); ++f) EXPECT_EQ(replayed[f], original[f]) << "frame " << f;
  EXPECT_EQ(ReplayFile::Load(file).frames, kHand.size());
}

TEST_F(ReplayTest, TheFileKeepsWhatTheRunDependedOn) {
  ReplayFile run;
  run.version = "0.1.0";
  run.seed = 4000000000u;
  run.windowWidth = 800;
  run.windowHeight = 1280;
  run.language = "Japanese";
  run.save = "{\"levels\":[1,2],\"name\":\"\\\"quoted\\\"\\nねこ\"}";
  run.flags = {"--level", "2", "--no-ads"};
  run.frameMicros = {16667, 16667, 16667, 20001, 16667};
  run.frames = run.frameMicros.size();
  const std::filesystem::path file = folder.Path() / "run.json";
  std::ofstream(file, std::ios::binary) << run.ToJson();
  const ReplayFile back = ReplayFile::Load(file);
  EXPECT_EQ(back.version, run.version);
  EXPECT_EQ(back.seed, run.seed);
  EXPECT_EQ(back.windowWidth, 800);
  EXPECT_EQ(back.windowHeight, 1280);
  EXPECT_EQ(back.language, "Japanese");
  EXPECT_EQ(back.save, run.save);
  EXPECT_EQ(back.flags, run.flags);
  EXPECT_EQ(back.frames, 5u);
  EXPECT_EQ(back.frameMicros, run.frameMicros);
  EXPECT_FALSE(back.fixedDt);
  EXPECT_NE(ReadAll(file).find("[16667,3],[20001,1],[16667,1]"), std::string::npos)
      << "equal frame times in a row are written once";

  run.save.reset();
  run.frameMicros.clear();
  run.fixedDt = 0.0166667;
  std::ofstream(file, std::ios::binary | std::ios::trunc) << run.ToJson();
  const ReplayFile fixed = ReplayFile::Load(file);
  EXPECT_FALSE(fixed.save) << "no save when the run started";
  ASSERT_TRUE(fixed.fixedDt);
  EXPECT_EQ(*fixed.fixedDt, 0.0166667);
}

TEST_F(ReplayTest, AFaultyFileNamesTheFieldAtFault) {
  struct Case {
    const char* text;
    const char* field;
  } cases[] = {
      {R"({"frames": 1, "fixedDt": 0.02})", "seed"},
      {R"({"seed": -1, "frames": 1, "fixedDt": 0.02})", "seed"},
      {R"({"seed": 1, "fixedDt": 0.02})", "frames"},
      {R"({"seed": 1, "frames": 2, "frameMicros": [[16667, 1]]})", "frameMicros"},
      {R"({"seed": 1, "frames": 1, "frameMicros": [[16667, 2]]})", "frameMicros/0"},
      {R"({"seed": 1, "frames": 1, "frameMicros": [[0, 1]]})", "frameMicros/0"},
      {R"({"seed": 1, "frames": 1})", "frameMicros"},
      {R"({"seed": 1, "frames": 1, "fixedDt": 0})", "fixedDt"},
      {R"({"seed": 1, "frames": 1, "fixedDt": 0.02, "window": [0, 720]})", "window"},
      {R"({"seed": 1, "frames": 1, "fixedDt": 0.02, "save": {"levels": 1}})", "save"},
      {R"({"seed": 1, "frames": 1, "fixedDt": 0.02, "flags": ["--level", 2]})", "flags/1"},
      {R"([1, 2])", ""},
  };
  const std::filesystem::path file = folder.Path() / "bad.json";
  for (const Case& c : cases) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << c.text;
    try {
      ReplayFile::Load(file);
      ADD_FAILURE() << "accepted " << c.text;
    } catch (const SceneFileError& e) {
      const std::string what = e.what();
      EXPECT_NE(what.find(file.string()), std::string::npos) << what;
      if (*c.field) {
        EXPECT_NE(what.find(c.field), std::string::npos) << c.text << ": " << what;
      }
    }
  }
}

TEST_F(ReplayTest, TheFolderKeepsTheThreeNewestRuns) {
  const std::filesystem::path replays = folder.Path() / "replays";
  std::filesystem::create_directories(replays);
  for (int n = 1; n <= 3; ++n) std::ofstream(replays / ("replay-" + std::to_string(n) + ".json")) << "run " << n;
  Engine engine;
  ReplayFile run;
  run.seed = 77;
  run.fixedDt = 0.02;
  ReplayRecorder::Install(replays, run);
  EXPECT_EQ(ReplayFile::Load(ReplayRecorder::Newest(replays)).seed, 77u) << "written at once";
  EXPECT_EQ(ReadAll(replays / "replay-2.json"), "run 1");
  EXPECT_EQ(ReadAll(replays / "replay-3.json"), "run 2");
  EXPECT_FALSE(std::filesystem::exists(replays / "replay-4.json")) << "the oldest went";
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(replays), std::filesystem::directory_iterator()), 3);
}

TEST_F(ReplayTest, ARecordingStopsAtItsSizeLimitAndSaysSo) {
  const std::filesystem::path file = folder.Path() / "long.json";
  Engine engine;
  InputSystem::Install();
  // The limits are small here; the game's own (half an hour, 50,000 events) work the same way.
  auto run = [&](ReplayRecorder::Limits limits, int fingers, uint64_t frames) {
    auto* recorder = static_cast<ReplayRecorder*>(engine.AdoptSystem(std::make_unique<ReplayRecorder>(file, ReplayFile{}, limits)));
    for (uint64_t f = 0; f < frames; ++f) {
      for (int finger = 0; finger < fingers; ++finger)
        Input::Queue({finger, {static_cast<float>(f) + 0.37f, 5.0f + finger}, f == 0 ? FingerAction::Down : FingerAction::Move});
      // Frame times that never repeat twice in a row.
      engine.RunFrame(0.016 + static_cast<double>(f % 7) * 1e-6);
    }
    recorder->Write();
    engine.RemoveSystem(recorder);
    return ReplayFile::Load(file);
  };
  ReplayFile frames = run({.frames = 700, .touches = 100'000}, 1, 800);
  EXPECT_EQ(frames.frames, 700u) << "stops at the frame limit";
  EXPECT_FALSE(frames.complete);
  Input::Reset();
  ReplayFile touches = run({.frames = 100'000, .touches = 2'000}, 10, 300);
  EXPECT_EQ(touches.frames, 200u) << "ten fingers moving every frame reach 2,000 events in 200 frames";
  EXPECT_FALSE(touches.complete);
  EXPECT_EQ(TouchScript::Load(file).Entries().size(), 2'000u);
  // The game's limits keep a file of frame times and events like these within a few megabytes.
  const double perFrame = static_cast<double>(std::filesystem::file_size(file)) / touches.frames;
  EXPECT_LT(perFrame * ReplayRecorder::kMostTouches / 10, 4.0 * (1 << 20));
}

}  // namespace
