// The resource cache lets go of what no loaded scene and no live object uses any more.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Image.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/engine/core/CoreTestComponents.h"
#include "tests/engine/services/TempFolder.h"

using namespace engine;

namespace {

void WriteText(const std::filesystem::path& file, const std::string& text) {
  // An ofstream does not create folders, and the scenes folder does not exist before the first
  // scene is written.
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file) << text;
}

// A tenth of a second of silence, 16-bit mono at 22050 Hz.
void WriteWav(const std::filesystem::path& file) {
  // 2205 frames at 22050 Hz last 0.1 s; at two bytes a frame that makes 4410 bytes of samples.
  const uint32_t frames = 2205, dataBytes = frames * 2;
  auto u32 = [](std::ofstream& out, uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [](std::ofstream& out, uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  std::ofstream out(file, std::ios::binary);
  out.write("RIFF", 4);
  // The RIFF size leaves out its own first 8 bytes: 4 for "WAVE", 24 for the format chunk with its
  // header and 8 for the data header make 36, so 4446 in all.
  u32(out, 36 + dataBytes);
  out.write("WAVEfmt ", 8);
  u32(out, 16);
  u16(out, 1);  // PCM
  u16(out, 1);  // mono
  u32(out, 22050);
  // Bytes per second, 44100; the next two fields are the bytes per frame and the bits per sample,
  // and all three must agree with the two-byte mono frames.
  u32(out, 22050 * 2);
  u16(out, 2);
  u16(out, 16);
  out.write("data", 4);
  u32(out, dataBytes);
  std::vector<char> silence(dataBytes, 0);
  out.write(silence.data(), static_cast<std::streamsize>(silence.size()));
}

// A level with its own picture, a picture it shares with the menu, a sound and a template it
// names; the template's tree names itself and its own picture.
class AssetRelease : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto root = folder.Path();
    for (const char* name : {"level", "shared", "kept", "templ"})
      Image(4, 4, {200, 100, 50, 255}).SavePng(root / "resources" / "Release" / (std::string(name) + ".png"));
    // WriteWav creates no folder, so it relies on the pictures having been saved into the same one
    // first.
    WriteWav(root / "resources" / "Release" / "voice.wav");
    // The peer reference points back into the template's own tree. A cache that counted it as a
    // use would never let the template go.
    WriteText(root / "resources" / "Release" / "Thing.json", R"({"object": {"name": "Thing",
        "components": [{"type": "SpriteRenderer", "sprite": "Release/templ"},
                       {"type": "Recorder", "peer": {"object": "Thing/Inner"}}],
        "children": [{"name": "Inner", "components": [{"type": "Recorder"}]}]}})");
    // Only this scene leads to the level picture, the voice and the template, and through the
    // template to its picture; the shared picture is named by the menu too.
    WriteText(root / "scenes" / "ReleaseLevel.json", R"({"objects": [
        {"name": "Back", "components": [{"type": "SpriteRenderer", "sprite": "Release/level"}]},
        {"name": "Frame", "components": [{"type": "SpriteRenderer", "sprite": "Release/shared"}]},
        {"name": "Voice", "components": [{"type": "AudioSource", "clip": "Release/voice"}]},
        {"name": "Spawner", "components": [{"type": "Recorder", "target": {"template": "Release/Thing"}}]}]})");
    WriteText(root / "scenes" / "ReleaseMenu.json", R"({"objects": [
        {"name": "Frame", "components": [{"type": "SpriteRenderer", "sprite": "Release/shared"}]}]})");
    roots = Application::ContentRoots();
    // The original roots stay in the list behind the temporary folder, so content found through
    // them remains available.
    std::vector<std::filesystem::path> withOurs{root};
    withOurs.insert(withOurs.end(), roots.begin(), roots.end());
    Application::SetContentRoots(withOurs);
  }
  // The roots are set for the whole process, so later tests would otherwise go on looking in this
  // test's folder.
  void TearDown() override { Application::SetContentRoots(roots); }

  // Members are destroyed in reverse order, so the engine goes before the folder its assets were
  // read from.
  testing_support::TempFolder folder;
  std::vector<std::filesystem::path> roots;
  Engine engine;
};

TEST_F(AssetRelease, WhatOnlyAnUnloadedSceneUsedGoesAtTheEndOfTheFrame) {
  engine.Scenes().LoadSceneNow("ReleaseLevel");
  // A persistent object (the game's frame, say) keeps its picture through every scene change.
  SceneObject* keeper = SceneObject::Create("Keeper");
  keeper->AddComponent<SpriteRenderer>()->SetSprite(Resources::Load<Sprite>("Release/kept"));
  keeper->MarkPersistent();
  // A whole frame with the level loaded must release nothing that is in use, which the assertions
  // below confirm before the scene changes.
  engine.RunFrame(1.0 / 60);
  for (const char* path : {"Release/level", "Release/shared", "Release/templ", "Release/kept"})
    ASSERT_TRUE(Resources::IsLoaded<Texture>(path)) << path;
  ASSERT_TRUE(Resources::IsLoaded<AudioClip>("Release/voice"));
  ASSERT_TRUE(Resources::IsLoaded<SceneObject>("Release/Thing"));

  engine.Scenes().LoadSceneNow("ReleaseMenu");
  EXPECT_TRUE(Resources::IsLoaded<Texture>("Release/level")) << "nothing goes before the frame's end";
  engine.RunFrame(1.0 / 60);

  struct Case {
    const char* path;
    bool loaded;
  };
  // The level and template pictures lost their last user with the old scene, while the menu still
  // names the shared one and the persistent object the kept one. Texture and sprite are separate
  // cache entries under one path, so both are checked.
  for (Case c : {Case{"Release/level", false}, Case{"Release/templ", false}, Case{"Release/shared", true},
                 Case{"Release/kept", true}}) {
    EXPECT_EQ(Resources::IsLoaded<Texture>(c.path), c.loaded) << c.path;
    EXPECT_EQ(Resources::IsLoaded<Sprite>(c.path), c.loaded) << c.path;
  }
  EXPECT_FALSE(Resources::IsLoaded<AudioClip>("Release/voice"));
  EXPECT_FALSE(Resources::IsLoaded<SceneObject>("Release/Thing"));
  // Follows the keeper's references down to the pixels' owner, which shows that the objects
  // themselves survived and not just their cache entries.
  EXPECT_EQ(keeper->GetComponent<SpriteRenderer>()->GetSprite()->GetTexture()->Width(), 4);

  // Coming back reads the files again.
  engine.Scenes().LoadSceneNow("ReleaseLevel");
  // The first root object is "Back", which shows the level picture; the red of 200 checked below
  // is the colour SetUp saved.
  auto* back = engine.Scenes().GetActiveScene()->GetRootObjects().front()->GetComponent<SpriteRenderer>();
  ASSERT_NE(back->GetSprite(), nullptr);
  EXPECT_EQ(back->GetSprite()->GetTexture()->GetPixel(1, 1).r, 200 / 255.0f);
  EXPECT_TRUE(Resources::IsLoaded<SceneObject>("Release/Thing"));
}

// Records at each frame's drawing whether the level's own picture is still in memory.
class LevelPictureWatch : public EngineSystem {
 public:
  void Render() override { loadedWhenDrawn.push_back(Resources::IsLoaded<Texture>("Release/level")); }
  std::vector<bool> loadedWhenDrawn;
};

TEST_F(AssetRelease, AfterALoadInTheBackgroundTheOldScenesPicturesGoBeforeTheNewOneIsDrawn) {
  engine.Scenes().LoadSceneNow("ReleaseLevel");
  LevelPictureWatch watch;
  engine.AddSystem(&watch);
  engine.RunFrame(1.0 / 60);
  auto operation = engine.Scenes().LoadSceneAsync("ReleaseMenu");
  // The limit of ten frames turns a load that never completes into a failed assertion instead of
  // an endless loop.
  for (int frame = 0; frame < 10 && !operation->IsDone(); ++frame) engine.RunFrame(1.0 / 60);
  // The watch is a local and the engine outlives it, so it is removed before the assertions, which
  // may return early and leave the engine with a dangling pointer.
  engine.RemoveSystem(&watch);
  ASSERT_TRUE(operation->IsDone());
  // One frame drew the level before the load began and at least one more ran during it; this also
  // makes front and back valid to read.
  ASSERT_GE(watch.loadedWhenDrawn.size(), 2u);
  EXPECT_TRUE(watch.loadedWhenDrawn.front()) << "the level drew with its picture";
  EXPECT_FALSE(watch.loadedWhenDrawn.back()) << "gone in the frame that activated the menu, before its drawing";
  EXPECT_TRUE(Resources::IsLoaded<Texture>("Release/shared")) << "the menu shows it too";
}

TEST_F(AssetRelease, ACloneKeepsWhatItNamesAfterItsTemplateHasGone) {
  engine.Scenes().LoadSceneNow("ReleaseMenu");
  SceneObject* thing = Resources::Load<SceneObject>("Release/Thing");
  ASSERT_NE(thing, nullptr);
  SceneObject* clone = engine.Clone(*thing, nullptr, false);

  // The raw pointer to the template dangles after this call, so only the clone is used from here
  // on.
  EXPECT_GE(Resources::ReleaseUnused(), 1);
  EXPECT_FALSE(Resources::IsLoaded<SceneObject>("Release/Thing")) << "its own references do not keep a template";
  EXPECT_TRUE(Resources::IsLoaded<Texture>("Release/templ")) << "the clone still shows it";
  EXPECT_TRUE(Resources::IsLoaded<Texture>("Release/shared")) << "the loaded scene still shows it";

  // The clone was the last user of the template's picture; once it is destroyed, the next release
  // may take both texture and sprite.
  DestroyImmediate(clone);
  engine.RunFrame(1.0 / 60);
  Resources::ReleaseUnused();
  EXPECT_FALSE(Resources::IsLoaded<Texture>("Release/templ"));
  EXPECT_FALSE(Resources::IsLoaded<Sprite>("Release/templ"));
}

TEST_F(AssetRelease, AClipStaysWhilePlayingThoughNoHandleNamesIt) {
  AudioClip* clip = Resources::Load<AudioClip>("Release/voice");
  ASSERT_NE(clip, nullptr);
  AudioDevice& device = AudioDevice::Instance();
  VoiceId voice = device.Play(*clip, 1.0f, true);
  // Without a voice nothing would hold the clip, and the check after the release would fail for
  // want of audio rather than because of the cache.
  if (voice == kNoVoice) GTEST_SKIP() << "no audio at all on this machine";
  Resources::ReleaseUnused();
  EXPECT_TRUE(Resources::IsLoaded<AudioClip>("Release/voice"));
  // No frame runs between stopping and releasing, so the voice must give up its hold on the clip
  // at once.
  device.Stop(voice);
  Resources::ReleaseUnused();
  EXPECT_FALSE(Resources::IsLoaded<AudioClip>("Release/voice"));
}

TEST_F(AssetRelease, AssetsMadeInCodeStay) {
  // Ownership moves into the cache and no handle or scene names the texture, so being unused is
  // not enough to get an asset released when it has no file behind it.
  Resources::Add("Release/made", std::make_unique<Texture>(2, 2), typeid(Texture));
  Resources::ReleaseUnused();
  EXPECT_TRUE(Resources::IsLoaded<Texture>("Release/made")) << "it could not be read again";
}

}  // namespace
