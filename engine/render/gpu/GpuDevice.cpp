#include "engine/render/gpu/GpuDevice.h"

namespace engine {

GpuDevice::GpuDevice() : _alive(std::make_shared<bool>(true)), _aliveConst(_alive) {}

GpuDevice::~GpuDevice() { *_alive = false; }

}  // namespace engine
