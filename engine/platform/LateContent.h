#pragma once

// Content a platform delivers after the game has started: the browser page downloads the levels'
// pictures and sounds once the menu is up, so that a first visit reaches the menu sooner. What
// needs those files asks Arrived() first and waits while it is false. On the desktop everything
// is there from the start.
namespace engine::LateContent {

bool Arrived();

}  // namespace engine::LateContent
