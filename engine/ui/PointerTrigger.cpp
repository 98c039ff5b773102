/*
 * Registers the component under the type name scene files give.
 */
#include "engine/ui/PointerTrigger.h"

ENGINE_REGISTER_COMPONENT(engine::PointerTrigger, "PointerTrigger")
