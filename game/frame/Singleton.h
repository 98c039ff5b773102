// Singleton<T>: a component base that guarantees one instance of a component type, found in the
// loaded scenes or created on first request on a persistent object of its own. The game runs on
// one thread, so the lookup needs no lock.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Find.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace plumwick {

// T names itself with a static FullTypeName() ("plumwick.GiftManager").
template <class T>
class Singleton : public engine::Component {
 public:
  static T* Instance() {
    if (applicationIsQuitting) {
      engine::Log::Warning(std::string("[Singleton] Instance '") + T::FullTypeName() +
                           "' already destroyed on application quit. Won't create again - returning null.");
      return nullptr;
    }
    if (!_instance) {
      std::vector<T*> found = engine::FindObjectsOfType<T>();
      _instance = found.empty() ? nullptr : found.front();
      if (found.size() > 1) {
        engine::Log::Error(
            "[Singleton] Something went really wrong  - there should never be more than 1 singleton! Reopening "
            "the scene might fix it.");
        return _instance.Get();
      }
      if (!_instance) {
        engine::SceneObject* singleton = engine::SceneObject::Create(std::string("(singleton) ") + T::FullTypeName());
        _instance = singleton->AddComponent<T>();
        singleton->MarkPersistent();
        if (engine::SceneObject* temp = engine::SceneObject::Find("Temp"))
          singleton->GetTransform().SetParent(&temp->GetTransform());
      } else {
        engine::Log::Info("[Singleton] Using instance already created: " + _instance->Owner().Name());
      }
    }
    return _instance.Get();
  }

  // Forgets the instance and the quitting mark, as a new process would start (tests only).
  static void ResetForTests() {
    _instance.Reset();
    applicationIsQuitting = false;
  }

 protected:
  void OnDestroy() override { applicationIsQuitting = true; }

 private:
  static inline engine::Ref<T> _instance;
  static inline bool applicationIsQuitting = false;
};

}  // namespace plumwick
