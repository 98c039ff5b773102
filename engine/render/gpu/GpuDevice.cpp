/*
 * Keeps a shared flag that outlives the device and turns false on its destruction.
 */
#include "engine/render/gpu/GpuDevice.h"

namespace engine {

GpuDevice::GpuDevice() : alive_(std::make_shared<bool>(true)), aliveConst_(alive_) {}

GpuDevice::~GpuDevice() { *alive_ = false; }

}  // namespace engine
