// AnimalVoice: an animal's name spoken in the current interface language. The voices are made at
// build time (content/voices.cmake) as the resources "Voices/<Language>/<Animal>".
#pragma once

#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/Object.h"

namespace plumwick {

// The voice of a text key "Animals.<Animal>" in the language of the save file (English when it has
// none); an empty reference when no voice was made for it.
engine::Ref<engine::AudioClip> AnimalVoice(const std::string& animalKey);

}  // namespace plumwick
