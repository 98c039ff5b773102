// PointerEvents: what the event system tells interface elements about a finger, and the
// interfaces a component implements to hear it.
//
// A component receives an event by deriving from the handler interface, for example
//
//   class DropSlot : public engine::Component, public engine::IBeginDragHandler,
//                      public engine::IDragHandler, public engine::IEndDragHandler { ... };
//
// Notes
// - An event goes to the first scene object, from the element under the finger up through its
//   parents, that has an enabled component implementing the handler; every such component of
//   that object hears it, in component order.
// - One gesture: pointer-down, [begin-drag, drag..., end-drag,] pointer-up, [click]. A click is
//   a down and an up on the same element with no drag between them.
// - Positions are screen pixels from the bottom-left corner.
#pragma once

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

class SceneObject;

struct PointerEventData {
  int pointerId = 0;        // the finger's platform id (0: the mouse; touch fingers from 1)
  bool primary = true;      // the first finger down of its gesture (the event system sends no other)
  Vector2 position;         // where the finger is now
  Vector2 delta;            // how far it moved since the last frame
  Vector2 pressPosition;    // where it went down
  Ref<SceneObject> hovered; // the interface element under the finger now, if any
  bool dragging = false;    // a drag has begun in this gesture
};

class IPointerDownHandler {
 public:
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(const PointerEventData& data) = 0;
};

class IPointerUpHandler {
 public:
  virtual ~IPointerUpHandler() = default;
  // Goes to the object that heard the pointer-down, wherever the finger is lifted.
  virtual void OnPointerUp(const PointerEventData& data) = 0;
};

class IPointerClickHandler {
 public:
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(const PointerEventData& data) = 0;
};

// Heard by the drag target when a finger goes down on it, before any drag (a scroll view stops
// gliding here).
class IInitializePotentialDragHandler {
 public:
  virtual ~IInitializePotentialDragHandler() = default;
  virtual void OnInitializePotentialDrag(const PointerEventData& data) = 0;
};

class IBeginDragHandler {
 public:
  virtual ~IBeginDragHandler() = default;
  virtual void OnBeginDrag(const PointerEventData& data) = 0;
};

// The drag target is the first object up from the element under the finger with an IDragHandler;
// its begin-drag and end-drag handlers hear the start and the end of the drag.
class IDragHandler {
 public:
  virtual ~IDragHandler() = default;
  virtual void OnDrag(const PointerEventData& data) = 0;
};

class IEndDragHandler {
 public:
  virtual ~IEndDragHandler() = default;
  virtual void OnEndDrag(const PointerEventData& data) = 0;
};

}  // namespace engine
