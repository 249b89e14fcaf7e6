/*
 * Saves the open windows at intervals and opens them again on the next run. At the start the
 * stored records are split: some open at once, the others wait in sought_ while the tracker looks
 * for the room, and update ends that wait by opening them at their anchors or in front of the
 * user. Opened windows are kept in opened_, with order numbers shared with sought_ so that both
 * merge into one layout. Looks and following are applied on a later update, once a window has
 * started. syncOpened has to run before opened_ is turned into records or arranged.
 */
#include "windows/window_layout_keeper.h"

#include "core/game_manager.h"
#include "placement/place_object_front_camera.h"
#include "placement/ui_manager.h"
#include "platform/ar/ar_tracker.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"
#include "platform/io/field_codecs.h"
#include "platform/io/instantiate.h"
#include "platform/io/reflection.h"
#include "platform/ui/button.h"
#include "platform/ui/scene_operation.h"
#include "platform/webview/web_view.h"
#include "windows/layout_store.h"
#include "windows/register_module.h"
#include "windows/window_controller.h"
#include "windows/window_extent.h"

#include <algorithm>
#include <cmath>

namespace hw::windows {

using core::GameManager;

// Scenes refer to these fields and operations by the strings, so a string changed here must change
// there too.
void registerWindowLayoutKeeper(io::Registry& registry) {
    using K = WindowLayoutKeeper;
    io::registerComponent<K>(registry, "WindowLayoutKeeper")
        .field("windowTemplate", &K::windowTemplate)
        .field("findingPrompts", &K::findingPrompts)
        .field("startFreshButton", &K::startFreshButton)
        .field("bringHereButton", &K::bringHereButton)
        .field("bringHereControls", &K::bringHereControls)
        .field("hiddenWhileFinding", &K::hiddenWhileFinding)
        .field("saveInterval", &K::saveInterval)
        .field("findTimeout", &K::findTimeout)
        .field("bringHereGap", &K::bringHereGap)
        .field("finding", &K::finding)
        .field("restoredWindows", &K::restoredWindows);
    // The look-down panel's buttons call these through their event triggers.
    ui::registerOperation<K>(registry, "WindowLayoutKeeper", "StartFresh", &K::StartFresh);
    ui::registerOperation<K>(registry, "WindowLayoutKeeper", "BringWindowsHere",
                             &K::BringWindowsHere);
}

namespace {

// A window moved less than this since it was anchored keeps its anchor.
constexpr float kAnchorSlack = 0.001f;         // metres
constexpr float kAnchorSlackDot = 0.9999999f;  // |dot| of the rotations, about 0.05 degrees

// "1 saved window", "2 saved windows".
std::string savedWindows(std::size_t n) {
    return std::to_string(n) + (n == 1 ? " saved window" : " saved windows");
}

bool trackingNormally(const ar::ARTracker* tracker) {
    return tracker && tracker->state() == ar::ARSessionState::SessionTracking &&
           tracker->trackingState() == ar::TrackingState::Tracking;
}

// The dot of two unit quaternions is the cosine of half the angle between them, and
// acos(0.9999999) is about 0.026 degrees, doubled 0.05. The absolute value is needed because q and
// -q are the same rotation.
bool samePose(const ar::Pose& a, const ar::Pose& b) {
    return glm::distance(a.position, b.position) < kAnchorSlack &&
           std::abs(glm::dot(a.rotation, b.rotation)) > kAnchorSlackDot;
}

}  // namespace

void WindowLayoutKeeper::start() {
    // Kept from here on: when the application quits the singleton is no longer handed out,
    // and the last save still needs the registry.
    manager_ = Ref<GameManager>(GameManager::Instance());
    tracker_ = engine().findService<ar::ARTracker>();
    // A device without AR never tracks: there is no room to find windows in.
    if (tracker_ && !tracker_->environment().device.supportsAR) tracker_ = nullptr;
    store_ = LayoutStore::of(engine());
    if (tracker_) room_ = tracker_->environment().room;
    if (startFreshButton) {
        connections_.push_back(startFreshButton->onClick.subscribe([this] { StartFresh(); }));
    }
    if (bringHereButton) {
        connections_.push_back(bringHereButton->onClick.subscribe([this] { BringWindowsHere(); }));
    }
    showFindingPrompts(false);
    if (!store_) return;
    lookFor(store_->load());
}

void WindowLayoutKeeper::lookFor(const WindowLayout& layout) {
    std::vector<Sought> inFront;
    for (std::size_t i = 0; i < layout.windows.size(); ++i) {
        const WindowRecord& record = layout.windows[i];
        // Following windows need no room; without a tracker there is none to find.
        (record.following || !tracker_ ? inFront : sought_).push_back({record, int(i)});
    }
    nextOrder_ = int(layout.windows.size());
    if (!inFront.empty()) openInFront(std::move(inFront));
    if (sought_.empty()) return;
    ar::WorldMap map{layout.room, {}};
    for (const Sought& s : sought_) map.anchors.push_back({s.record.anchor, s.record.pose});
    tracker_->relocalize(map);
    finding = true;
    searched_ = 0;
    showFindingPrompts(true);
    for (const Ref<SceneObject>& hidden : hiddenWhileFinding) {
        if (hidden) hidden->setActive(false);
    }
    engine().log().info("Looking for " + savedWindows(sought_.size()) + " in the room");
}

void WindowLayoutKeeper::update() {
    if (finding) {
        // Time before the session tracks is not counted, so a slow start does not use up
        // findTimeout.
        if (tracker_->state() == ar::ARSessionState::SessionTracking) {
            searched_ += engine().time().deltaTime;
        }
        // Tested before the time limit, so a room found in the very frame the limit is reached
        // still opens its windows at their anchors.
        if (!tracker_->relocalizing()) {
            openFound();
        } else if (searched_ >= findTimeout) {
            engine().log().info(
                "The room of the saved windows was not found; they open in front "
                "of you");
            tracker_->stopRelocalizing();
            finishFinding();
            // sought_ is emptied before the windows open. A window in both sought_ and opened_
            // would be saved twice by captureLayout.
            openInFront(std::exchange(sought_, {}));
        }
    }
    settleOpened();
    // The controls show while there is something to bring.
    GameManager* gm = manager_.get();
    // Entries whose window is gone convert to false and do not count.
    const bool any = gm && std::any_of(gm->windows.begin(), gm->windows.end(),
                                       [](const auto& window) { return bool(window); });
    for (const Ref<SceneObject>& control : bringHereControls) {
        if (control && control->activeSelf() != (any && !finding)) {
            control->setActive(any && !finding);
        }
    }
    // Unscaled time keeps the saves coming while game time is slowed or stopped. An interval of
    // zero or less turns off the periodic saves, not the one on quitting.
    sinceSave_ += engine().time().unscaledDeltaTime;
    if (store_ && saveInterval > 0 && sinceSave_ >= saveInterval) SaveLayout();
}

void WindowLayoutKeeper::openFound() {
    finishFinding();
    std::size_t found = 0;
    // An anchor the session dropped meanwhile (a reset) is not found: its window opens in
    // front of the user instead, as after a time-out.
    std::vector<Sought> lost;
    for (const Sought& sought : std::exchange(sought_, {})) {
        const ar::TrackedAnchor* anchor = tracker_->findAnchor(sought.record.anchor);
        if (!anchor || anchor->trackingState == ar::TrackingState::None) {
            lost.push_back(sought);
            continue;
        }
        // The tracker keeps anchor poses in session space, while windows are placed in world
        // space.
        const ar::Pose world = tracker_->toWorld(anchor->pose);
        if (open(sought, world.position, world.rotation)) {
            // open has just appended this entry, so back() is the right one only after a non-null
            // result. Keeping the anchor lets recordOf reuse it while the window stays put.
            opened_.back().anchor = sought.record.anchor;
            ++found;
        }
    }
    engine().log().info("Found " + savedWindows(found) + " where they were");
    if (!lost.empty()) openInFront(std::move(lost));
}

void WindowLayoutKeeper::showFindingPrompts(bool shown) {
    for (const Ref<SceneObject>& prompt : findingPrompts) {
        if (prompt) prompt->setActive(shown);
    }
}

// Runs before the sought windows open. If nothing was restored earlier, the hidden objects come
// back here and endOnboarding hides them again with the first window; if no window opens, they
// stay visible.
void WindowLayoutKeeper::finishFinding() {
    finding = false;
    showFindingPrompts(false);
    // With windows back the onboarding is over; otherwise it goes on where it was.
    if (restoredWindows > 0) return;
    for (const Ref<SceneObject>& hidden : hiddenWhileFinding) {
        if (hidden) hidden->setActive(true);
    }
}

void WindowLayoutKeeper::StartFresh() {
    if (!finding) return;
    tracker_->stopRelocalizing();
    finishFinding();
    engine().log().info("Starting fresh: " + savedWindows(sought_.size()) + " dropped");
    // Cleared after the count is logged and before the save, because captureLayout would write the
    // sought windows back.
    sought_.clear();
    SaveLayout();
}

void WindowLayoutKeeper::openInFront(std::vector<Sought> windows) {
    GameManager* gm = manager_.get();
    if (!gm || !gm->ARCamera) return;
    const Transform& camera = *gm->ARCamera;
    std::vector<WindowController*> anchored;
    for (const Sought& sought : windows) {
        const WindowRecord& record = sought.record;
        if (record.following) {
            // Where it hung in front of the camera; attached again once it has started.
            if (open(sought, camera.transformPoint(record.pose.position),
                     camera.rotation() * record.pose.rotation)) {
                opened_.back().follow = true;
            }
        } else if (WindowController* window = open(sought, camera.position(), camera.rotation())) {
            // The camera's own position is only a starting point; arrange needs all the windows
            // open before it can space them.
            anchored.push_back(window);
        }
    }
    arrange(anchored, camera);
}

// Creates one restored window and appends its entry to opened_. On null nothing was appended, so
// callers may touch opened_.back() only after a non-null result.
WindowController* WindowLayoutKeeper::open(const Sought& sought, const Vec3& position,
                                           const Quat& rotation) {
    if (!windowTemplate) return nullptr;
    SceneObject& object = io::instantiate(*windowTemplate, position, rotation);
    object.transform().setLocalScale(Vec3(sought.record.scale));
    WindowController* window = object.getComponent<WindowController>();
    if (!window) {
        engine().log().error("WindowLayoutKeeper on '" + gameObject().path() +
                             "': the window template has no WindowController");
        // Removes the useless copy from the scene at once.
        engine().destroyImmediate(object);
        return nullptr;
    }
    // An empty address leaves the template's own initialUrl in place.
    if (!sought.record.url.empty()) window->initialUrl = sought.record.url;
    // The look is only stored here, with lookApplied false, and waits for settleOpened. The anchor
    // starts at zero; openFound fills it in.
    opened_.push_back(
        {Ref<WindowController>(window), {}, sought.record.look, false, false, sought.order});
    ++restoredWindows;
    endOnboarding();
    return window;
}

// Restored windows are content, as a placed one is: the onboarding ends (its first prompt
// stays hidden), and the window count watcher brings the preview back once they are all
// closed.
void WindowLayoutKeeper::endOnboarding() {
    placement::UIManager* onboarding = placement::UIManager::Instance();
    // This runs for each restored window, so the placement is not reported again once isSpawned is
    // set.
    if (onboarding && !onboarding->isSpawned) onboarding->PlacedObject();
    for (const Ref<SceneObject>& hidden : hiddenWhileFinding) {
        if (hidden) hidden->setActive(false);
    }
}

// A window's sliders and follow mode answer once it has started (wired its controls).
void WindowLayoutKeeper::settleOpened() {
    for (Opened& opened : opened_) {
        // lookApplied marks an entry as settled. Windows the user placed enter with it true and so
        // keep their own look.
        if (opened.lookApplied || !opened.window || !opened.window->started()) continue;
        opened.window->setLook(opened.look);
        if (opened.follow && !opened.window->following()) opened.window->PinToRealWindow();
        opened.lookApplied = true;
    }
}

void WindowLayoutKeeper::BringWindowsHere() {
    GameManager* gm = manager_.get();
    if (!gm || !gm->ARCamera) return;
    // Adds newly placed windows, drops closed ones and sorts, so each pointer taken below is valid
    // and in order.
    syncOpened();
    std::vector<WindowController*> windows;
    for (Opened& opened : opened_) {
        windows.push_back(opened.window.get());
        // Cancels a pending follow; otherwise settleOpened would attach a window to the camera
        // after it was arranged.
        opened.follow = false;
    }
    if (windows.empty()) return;
    arrange(windows, *gm->ARCamera);
    SaveLayout();
}

void WindowLayoutKeeper::arrange(const std::vector<WindowController*>& windows,
                                 const Transform& camera) {
    // Needed before the gap count below: size() is unsigned, and size() - 1 would wrap for an
    // empty list.
    if (windows.empty()) return;
    const Vec3 right = camera.right();
    // Each window turned like the camera first, so its extent across is the one it will have.
    std::vector<std::pair<float, float>> extents;
    // Gaps lie only between windows. Widths 0.6 and 0.4 with a gap of 0.04 give a total of 1.04,
    // so the row starts at -0.52: the first window spans -0.52 to 0.08, the second 0.12 to 0.52.
    float total = bringHereGap * float(windows.size() - 1);
    for (WindowController* window : windows) {
        // Modes end before the window is turned and measured. One that has not started has none to
        // end.
        if (window->started()) window->letGo();
        Transform& t = window->transform();
        t.setRotation(camera.rotation());
        auto [least, greatest] = extentAlong(window->gameObject(), right);
        // A window that shows nothing counts as a point at its origin, which keeps the infinities
        // out of the total.
        if (least > greatest) least = greatest = glm::dot(t.position(), right);
        // Relative to the window's origin.
        const float origin = glm::dot(t.position(), right);
        extents.emplace_back(least - origin, greatest - origin);
        total += greatest - least;
    }
    const Vec3 centre = camera.position() +
                        camera.forward() * placement::PlaceObjectFrontCamera::kPlacementDistance;
    // From the user's left to the right, in the given order.
    float left = -0.5f * total;
    for (std::size_t i = 0; i < windows.size(); ++i) {
        const auto [least, greatest] = extents[i];
        // The origin need not be in the window's middle. With least -0.2 and left -0.52 it goes to
        // -0.32, which puts the left edge at -0.52.
        windows[i]->transform().setPosition(centre + right * (left - least));
        left += greatest - least + bringHereGap;
    }
}

// Describes one window for saving and, when it has moved, renews its anchor, which is why the
// entry is not const. The window must still exist, so syncOpened comes first.
WindowRecord WindowLayoutKeeper::recordOf(Opened& opened) {
    WindowController& window = *opened.window;
    WindowRecord record;
    record.scale = window.transform().localScale().x;
    // Until settleOpened has run, the window does not show its saved look yet, so the stored one
    // is written back.
    record.look = opened.lookApplied ? window.look() : opened.look;
    record.url = window.mainWebView && !window.mainWebView->url().empty()
                     ? window.mainWebView->url()
                     : window.initialUrl;
    GameManager* gm = manager_.get();
    // A follow still waiting for the window to start counts as following, so an early save does
    // not turn it into an anchored window.
    if ((window.following() || (opened.follow && !opened.lookApplied)) && gm && gm->ARCamera) {
        const Transform& camera = *gm->ARCamera;
        record.following = true;
        // The reverse of the placement in openInFront: a window turned exactly like the camera is
        // stored with the identity rotation.
        record.pose = {camera.inverseTransformPoint(window.transform().position()),
                       glm::inverse(camera.rotation()) * window.transform().rotation()};
        return record;
    }
    const ar::Pose world{window.transform().position(), window.transform().rotation()};
    if (!tracker_) {
        record.pose = world;
        return record;
    }
    const ar::Pose session = tracker_->toSession(world);
    const ar::TrackedAnchor* anchor =
        opened.anchor == ar::TrackableId{} ? nullptr : tracker_->findAnchor(opened.anchor);
    // An anchor in state None has no pose worth comparing, so it is kept. A window with no anchor
    // counts as moved and gets one even while tracking is limited, since the record needs it.
    const bool moved = !anchor || (anchor->trackingState != ar::TrackingState::None &&
                                   !samePose(anchor->pose, session));
    // While tracking is limited the device's pose is off: the old anchor stays.
    if (moved && (trackingNormally(tracker_) || !anchor)) {
        if (anchor) tracker_->removeAnchor(opened.anchor);
        opened.anchor = tracker_->addAnchor(session);
        // Looked up again because the earlier pointer belonged to the removed anchor or was null.
        anchor = tracker_->findAnchor(opened.anchor);
    }
    record.anchor = opened.anchor;
    // The pose in the room's frame is saved, not the session's, because the layout is read in a
    // later session.
    record.pose = anchor->roomPose;
    return record;
}

void WindowLayoutKeeper::syncOpened() {
    // Windows the user placed join in the order they registered, after the kept ones.
    if (GameManager* gm = manager_.get()) {
        for (const Ref<core::BrowserWindow>& entry : gm->windows) {
            auto* window = dynamic_cast<WindowController*>(entry.get());
            if (!window || window->disabledOnInit) continue;
            const bool known = std::any_of(opened_.begin(), opened_.end(), [&](const Opened& o) {
                return o.window.get() == window;
            });
            if (!known) {
                // lookApplied starts true because this window's own sliders are already right. The
                // order number puts it after everything from the stored layout.
                opened_.push_back(
                    {Ref<WindowController>(window), {}, {}, true, false, nextOrder_++});
            }
        }
    }
    std::erase_if(opened_, [&](const Opened& opened) {
        if (opened.window) return false;
        // Without this the anchor of a closed window would stay in the session.
        if (tracker_ && opened.anchor != ar::TrackableId{}) tracker_->removeAnchor(opened.anchor);
        return true;
    });
    // Entries can arrive out of order: a following window with order 1 opens before the anchored
    // ones with 0 and 2.
    std::stable_sort(opened_.begin(), opened_.end(),
                     [](const Opened& a, const Opened& b) { return a.order < b.order; });
}

WindowLayout WindowLayoutKeeper::captureLayout() {
    syncOpened();
    std::vector<Sought> all;
    // Not a plain read: recordOf may replace anchors in the tracker.
    for (Opened& opened : opened_) all.push_back({recordOf(opened), opened.order});
    // Not found yet: kept as they were, so a run that never finds them loses nothing.
    all.insert(all.end(), sought_.begin(), sought_.end());
    // With orders 0 and 2 open and 1 still sought, the layout is saved as 0, 1, 2.
    std::stable_sort(all.begin(), all.end(),
                     [](const Sought& a, const Sought& b) { return a.order < b.order; });
    WindowLayout layout;
    layout.room = room_;
    for (Sought& s : all) layout.windows.push_back(std::move(s.record));
    return layout;
}

void WindowLayoutKeeper::SaveLayout() {
    // Reset for each save, so one made by a button also restarts the interval.
    sinceSave_ = 0;
    if (!store_) return;
    store_->save(captureLayout());
}

void WindowLayoutKeeper::onApplicationQuit() {
    if (!store_) return;
    SaveLayout();
    // Comes after the save so that the last layout is included.
    store_->flush();
}

}  // namespace hw::windows
