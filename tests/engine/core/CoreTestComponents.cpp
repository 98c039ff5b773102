/*
 * Registers the recording component under "Recorder" with the engine.
 */
#include "CoreTestComponents.h"

ENGINE_REGISTER_COMPONENT(coretest::Recorder, "Recorder")
