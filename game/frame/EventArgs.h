// EventArgs: the base of every payload the event bus carries. An event with no payload passes
// none (a null pointer); a handler that expects a particular payload casts down to it.
#pragma once

namespace plumwick::EventSystem {

class EventArgs {
 public:
  EventArgs() = default;
  EventArgs(const EventArgs&) = default;
  EventArgs& operator=(const EventArgs&) = default;
  virtual ~EventArgs() = default;
};

}  // namespace plumwick::EventSystem
