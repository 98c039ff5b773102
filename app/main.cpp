#include "engine/core/Log.h"

int main() {
  engine::Log::Info("plumwick");
  return 0;
}
