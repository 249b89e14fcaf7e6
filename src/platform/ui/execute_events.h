#pragma once
// Dispatch of events to the handlers of scene objects.
//
// A component handles a kind when it implements the kind's interface (event_handlers.h), is
// not destroyed, and is active and enabled. An object handles a kind when one of its
// components does.
//
// Every handler call is shielded: an exception is logged as an error through the engine log
// and the remaining handlers still run. Handlers of one object are collected before the
// first runs, so a handler that adds, removes or destroys components (or the object itself)
// changes nothing about who is called in this dispatch, except that destroyed components
// are skipped. Dead targets (null or destroyed) receive nothing. Main thread only.

#include "platform/ui/event_data.h"
#include "platform/ui/event_kind.h"

namespace hw {
class Component;
class SceneObject;
}  // namespace hw

namespace hw::ui {

// Sends the event to every handler on `target`; true when at least one ran. Pointer kinds
// need a PointerEventData (std::invalid_argument otherwise).
bool execute(SceneObject* target, BaseEventData& data, EventKind kind);

// Sends the event to the nearest object from `start` up its parent chain that handles the
// kind; returns that object, or null when none does (or its handler destroyed it).
SceneObject* executeHierarchy(SceneObject* start, BaseEventData& data, EventKind kind);

// The nearest object from `start` up its parent chain that handles the kind; null when none
// does or `start` is null.
SceneObject* handlerFor(SceneObject* start, EventKind kind);

// Whether `object` itself handles the kind.
bool canHandle(const SceneObject* object, EventKind kind);
// Whether this component handles the kind (implements it and is active and enabled).
bool componentHandles(const Component& component, EventKind kind);

}  // namespace hw::ui
