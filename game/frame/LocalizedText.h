// LocalizedText: puts the translation of its key (locText) into the text label of its scene
// object before its first frame, and again whenever the language changes.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"

namespace plumwick {

class LocalizedText : public engine::Component {
 public:
  std::string locText;

  // Sets the label's text to the translation of locText; does nothing without a label.
  void UpdateText();

  static void Describe(engine::TypeDescription<LocalizedText>& t) { t.Field("locText", &LocalizedText::locText); }

 protected:
  void OnStart() override { UpdateText(); }
};

}  // namespace plumwick
