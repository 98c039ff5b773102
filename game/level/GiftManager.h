// GiftManager: the single-instance keeper of how many puzzle packs and levels are open — all of
// them, in this game.
#pragma once

#include <cstdint>

#include "game/frame/Singleton.h"

namespace plumwick {

class GiftManager : public Singleton<GiftManager> {
 public:
  static const char* FullTypeName() { return "plumwick.GiftManager"; }

  const int32_t AllSmallPuzzles = 10;
  const int32_t AllBigPuzzles = 23;

  void Init() {}
  int32_t GetOpenedPuzzleCount(bool small) const { return small ? AllSmallPuzzles : AllBigPuzzles; }
  bool IsLevelOpen(int32_t /*level*/) const { return true; }
};

}  // namespace plumwick
