#include "game/frame/BrokenSceneScreen.h"

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiImage.h"

namespace plumwick {
namespace {

bool shown = false;

// An interface element of the canvas, placed by its anchors as fractions of the screen.
engine::SceneObject* Element(engine::SceneObject& canvas, const std::string& name, engine::Vector2 anchorMin,
                             engine::Vector2 anchorMax) {
  engine::SceneObject* o = engine::SceneObject::Create(name);
  engine::RectTransform& rt = engine::RectTransform::Ensure(*o);
  rt.SetParent(&canvas.GetTransform(), false);
  rt.SetAnchorMin(anchorMin);
  rt.SetAnchorMax(anchorMax);
  rt.SetSizeDelta({0, 0});
  rt.SetAnchoredPosition({0, 0});
  return o;
}

}  // namespace

void BrokenSceneScreen::Show(const std::string& scene, const std::string& fault) {
  const std::string line = "The game cannot go on: its scene \"" + scene + "\" is damaged: " + fault;
  engine::Log::Error(line);
  if (shown) return;
  shown = true;

  engine::SceneManager& scenes = engine::Engine::Current().Scenes();
  scenes.SetActiveScene(scenes.CreateScene("BrokenScene"));
  engine::SceneObject* root = engine::SceneObject::Create("BrokenSceneScreen");
  root->MarkPersistent();  // over any curtain or scene still on its way
  root->AddComponent<BrokenSceneScreen>();
  engine::Camera* camera = root->AddComponent<engine::Camera>();
  camera->SetBackgroundColor({0.55f, 0.75f, 0.9f, 1});
  camera->SetDepth(1000);

  engine::SceneObject* canvasObject = engine::SceneObject::Create("BrokenSceneCanvas");
  canvasObject->MarkPersistent();
  engine::Canvas* canvas = canvasObject->AddComponent<engine::Canvas>();
  canvas->SetSortingOrder(32000);
  canvas->SetReferenceResolution({1280, 720});
  // For the child: a quiet sky with a soft sun, no words.
  Element(*canvasObject, "Sky", {0, 0}, {1, 1})->AddComponent<engine::UiImage>()->SetColor({0.55f, 0.75f, 0.9f, 1});
  Element(*canvasObject, "Sun", {0.42f, 0.4f}, {0.58f, 0.68f})->AddComponent<engine::UiImage>()->SetColor({1, 0.85f, 0.4f, 1});
  Element(*canvasObject, "Ground", {0, 0}, {1, 0.22f})->AddComponent<engine::UiImage>()->SetColor({0.5f, 0.75f, 0.45f, 1});
  // For the grown-up: one small line along the bottom.
  auto* text = Element(*canvasObject, "WhatIsBroken", {0.01f, 0.01f}, {0.99f, 0.08f})->AddComponent<engine::TextLabel>();
  text->SetText(line);
  text->SetFontSize(14);
  text->SetWrap(true);
  text->SetColor({0.1f, 0.2f, 0.1f, 1});
}

bool BrokenSceneScreen::Shown() { return shown; }

void BrokenSceneScreen::OnUpdate() {
  _shownFor += engine::Time::UnscaledDeltaTime();
  if (_shownFor >= kShowSeconds) engine::Application::Quit();
}

}  // namespace plumwick

ENGINE_REGISTER_COMPONENT(plumwick::BrokenSceneScreen, "BrokenSceneScreen")
