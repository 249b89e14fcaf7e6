#pragma once
// Handler interfaces of the pointer-event system. A component receives events of a kind by
// deriving from that kind's interface; ui::execute (execute_events.h) calls the handlers of
// every live, active and enabled component of the target object that implements it.
//
//   class WebViewSurface : public Behaviour, public ui::PointerClickHandler,
//                          public ui::DragHandler {
//       void handlePointerClick(ui::PointerEventData& e) override;
//       void handleDrag(ui::PointerEventData& e) override;
//   };
//
// Handlers run on the main thread inside the event system's frame step. A handler may
// destroy its own object; an exception it throws is logged and the dispatch goes on.

#include "platform/ui/event_data.h"
#include "platform/ui/event_kind.h"

namespace hw::ui {

// Optional, for components that implement many handler interfaces but take only some kinds
// at a given time (EventTrigger takes the kinds it has entries for). The dispatch treats a
// component whose handlesKind() is false as not handling the kind at all, so the event goes
// on up the hierarchy.
class KindFilter {
public:
    virtual ~KindFilter() = default;
    virtual bool handlesKind(EventKind kind) const = 0;
};

class PointerEnterHandler {
public:
    virtual ~PointerEnterHandler() = default;
    virtual void handlePointerEnter(PointerEventData& e) = 0;
};

class PointerExitHandler {
public:
    virtual ~PointerExitHandler() = default;
    virtual void handlePointerExit(PointerEventData& e) = 0;
};

class PointerDownHandler {
public:
    virtual ~PointerDownHandler() = default;
    virtual void handlePointerDown(PointerEventData& e) = 0;
};

class PointerUpHandler {
public:
    virtual ~PointerUpHandler() = default;
    virtual void handlePointerUp(PointerEventData& e) = 0;
};

class PointerClickHandler {
public:
    virtual ~PointerClickHandler() = default;
    virtual void handlePointerClick(PointerEventData& e) = 0;
};

// Sent to the drag target at the press, before any drag begins; a handler may clear
// e.useDragThreshold to get drag events from the first movement on.
class InitializePotentialDragHandler {
public:
    virtual ~InitializePotentialDragHandler() = default;
    virtual void handleInitializePotentialDrag(PointerEventData& e) = 0;
};

class BeginDragHandler {
public:
    virtual ~BeginDragHandler() = default;
    virtual void handleBeginDrag(PointerEventData& e) = 0;
};

class DragHandler {
public:
    virtual ~DragHandler() = default;
    virtual void handleDrag(PointerEventData& e) = 0;
};

class EndDragHandler {
public:
    virtual ~EndDragHandler() = default;
    virtual void handleEndDrag(PointerEventData& e) = 0;
};

class DropHandler {
public:
    virtual ~DropHandler() = default;
    virtual void handleDrop(PointerEventData& e) = 0;
};

class ScrollHandler {
public:
    virtual ~ScrollHandler() = default;
    virtual void handleScroll(PointerEventData& e) = 0;
};

class SelectHandler {
public:
    virtual ~SelectHandler() = default;
    virtual void handleSelect(BaseEventData& e) = 0;
};

class DeselectHandler {
public:
    virtual ~DeselectHandler() = default;
    virtual void handleDeselect(BaseEventData& e) = 0;
};

// Sent by input modules to the selected object (every frame by the touch module).
class UpdateSelectedHandler {
public:
    virtual ~UpdateSelectedHandler() = default;
    virtual void handleUpdateSelected(BaseEventData& e) = 0;
};

// Every handler interface at once, each forwarding to handleEvent: for components that treat
// all kinds alike (EventTrigger runs its entries of the kind, test recorders log them). With a
// KindFilter such a component can still decline kinds.
class AnyEventHandler : public PointerEnterHandler,
                        public PointerExitHandler,
                        public PointerDownHandler,
                        public PointerUpHandler,
                        public PointerClickHandler,
                        public InitializePotentialDragHandler,
                        public BeginDragHandler,
                        public DragHandler,
                        public EndDragHandler,
                        public DropHandler,
                        public ScrollHandler,
                        public SelectHandler,
                        public DeselectHandler,
                        public UpdateSelectedHandler {
public:
    void handlePointerEnter(PointerEventData& e) final { handleEvent(EventKind::PointerEnter, e); }
    void handlePointerExit(PointerEventData& e) final { handleEvent(EventKind::PointerExit, e); }
    void handlePointerDown(PointerEventData& e) final { handleEvent(EventKind::PointerDown, e); }
    void handlePointerUp(PointerEventData& e) final { handleEvent(EventKind::PointerUp, e); }
    void handlePointerClick(PointerEventData& e) final { handleEvent(EventKind::PointerClick, e); }
    void handleInitializePotentialDrag(PointerEventData& e) final {
        handleEvent(EventKind::InitializePotentialDrag, e);
    }
    void handleBeginDrag(PointerEventData& e) final { handleEvent(EventKind::BeginDrag, e); }
    void handleDrag(PointerEventData& e) final { handleEvent(EventKind::Drag, e); }
    void handleEndDrag(PointerEventData& e) final { handleEvent(EventKind::EndDrag, e); }
    void handleDrop(PointerEventData& e) final { handleEvent(EventKind::Drop, e); }
    void handleScroll(PointerEventData& e) final { handleEvent(EventKind::Scroll, e); }
    void handleSelect(BaseEventData& e) final { handleEvent(EventKind::Select, e); }
    void handleDeselect(BaseEventData& e) final { handleEvent(EventKind::Deselect, e); }
    void handleUpdateSelected(BaseEventData& e) final { handleEvent(EventKind::UpdateSelected, e); }

protected:
    virtual void handleEvent(EventKind kind, BaseEventData& e) = 0;
};

}  // namespace hw::ui
