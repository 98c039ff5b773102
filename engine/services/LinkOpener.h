// LinkOpener: opens an external link (a store page, a web page) with the platform's handler, or,
// where nobody could see it open — a run without a shown window, a test — records it instead, so
// that a test can check which link a press would have opened.
//
//   engine::LinkOpener::Open("https://example.org/apps");
//   engine::LinkOpener::Recorded().back();   // in a headless run or a test
//
// Notes
// - Mode Auto (the default) records while no window is shown (headless runs, tests under the
//   offscreen driver) and opens otherwise; Record and Open force one way.
// - Opening goes through Application::OpenURL: the desktop's own handler is asked with the link
//   as one argument, never a shell. When the platform cannot open it (a desktop has no handler
//   for "market:" links) a warning is logged and nothing else happens.
// - Every link asked for is logged ("Link recorded, not opened: ..." when recorded).
// - A link this platform cannot serve is never opened nor recorded: a store's own links
//   ("market:", "itms-apps:") need the platform's store, which the desktop and the browser page
//   do not have. Callers ask CanServe first and do not offer such a link at all.
#pragma once

#include <string>
#include <vector>

namespace engine {

class LinkOpener {
 public:
  enum class Mode { Auto, Record, Open };

  // Web addresses (http, https) everywhere; a store's links only where the platform has a store.
  static bool CanServe(const std::string& url);
  // Whether the platform has an app store; tests play a store platform with it.
  static bool HasStore();
  static void SetHasStore(bool hasStore);

  static void SetMode(Mode mode);
  static Mode GetMode();
  // Opens or records the link (see above); an empty link is refused with a warning.
  static void Open(const std::string& url);
  // The links recorded so far, oldest first.
  static const std::vector<std::string>& Recorded();
  static void ClearRecorded();
};

}  // namespace engine
