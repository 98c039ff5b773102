// CanvasDrawing: what the page's canvas does with a frame once the browser has shown it.
//
// Notes
// - A WebGL canvas made with preserveDrawingBuffer (web/shell.html asks for it) keeps the frame it
//   shows until it is drawn over: the next frame need only be drawn where it differs. Without it,
//   the browser clears the canvas after showing it, and every frame is drawn whole.
#pragma once

namespace engine::web {

// True when the page's current WebGL context keeps its drawing between frames.
bool CanvasKeepsDrawing();

}  // namespace engine::web
