// Config: the built-in tuning values of the advertising service and the more-apps button. Init
// fills the store once and nothing changes it afterwards; there is no configuration file.
//
// Notes
// - Every value keeps the type it was stored with, and GetDefault<T> must ask for exactly that
//   type: no conversion between int and float is made, and a mismatch throws std::bad_any_cast.
//   A key that is not in the store throws std::out_of_range.
// - Only GetAdsFrequency (widened to 64 bits) and GetFeedAdsLaunchWait (int to float) convert,
//   after reading.
#pragma once

#include <any>
#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>

namespace plumwick {

class Config {
 public:
  // The keys.
  static constexpr std::string_view adsFrequency{"adsFrequency"};
  static constexpr std::string_view adsInterval{"adsInterval"};
  static constexpr std::string_view tryMoreLinkAndroid{"tryMoreLinkAndroid"};
  static constexpr std::string_view tryMoreLinkIOS{"tryMoreLinkIOS"};
  static constexpr std::string_view feedAdsLaunchWait{"feedAdsLaunchWait"};

  // Fills the store with the built-in values (the more-apps link is the developer's store page).
  void Init();

  template <class T>
  T GetDefault(std::string_view key) const {
    return std::any_cast<T>(Stored(key));
  }

  float GetFloatValue(std::string_view key) const { return GetDefault<float>(key); }
  int32_t GetIntValue(std::string_view key) const { return GetDefault<int32_t>(key); }
  std::string GetStringValue(std::string_view key) const { return GetDefault<std::string>(key); }

  int64_t GetAdsFrequency() const { return GetIntValue(adsFrequency); }
  float GetAdsInterval() const { return GetFloatValue(adsInterval); }
  float GetFeedAdsLaunchWait() const { return static_cast<float>(GetIntValue(feedAdsLaunchWait)); }
  // The Android store link, on every platform.
  std::string GetTryMoreLink() const { return GetStringValue(tryMoreLinkAndroid); }

 private:
  const std::any& Stored(std::string_view key) const;

  std::map<std::string, std::any, std::less<>> _defaults;
};

}  // namespace plumwick
