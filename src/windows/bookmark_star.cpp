/*
 * Runs the star button that shows and toggles the bookmark of the current page. awake() records
 * the original layout and colour, refresh() brings visibility, glyph and spacing in line with the
 * page and the library, and a click goes through toggle(), which ends in refresh() so the star
 * changes at once.
 */
#include "windows/bookmark_star.h"

#include "platform/engine/transform.h"
#include "platform/io/reflection.h"
#include "platform/ui/button.h"
#include "platform/ui/input_field.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/webview/web_view.h"
#include "profile/library.h"
#include "windows/register_module.h"

namespace hw::windows {

namespace {

// Between the field's text and the star, canvas units.
constexpr float kGap = 4;

}  // namespace

void registerBookmarkStar(io::Registry& registry) {
    io::registerComponent<BookmarkStar>(registry, "BookmarkStar")
        .field("addressField", &BookmarkStar::addressField)
        .field("label", &BookmarkStar::label)
        .field("makeRoomIn", &BookmarkStar::makeRoomIn);
}

bool keepsPage(const std::string& url) {
    return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
}

void BookmarkStar::awake() {
    if (label) notStarredColor_ = label->color;
    if (auto* rect = gameObject().getComponent<ui::RectTransform>()) room_ = rect->width() + kGap;
    // Each area's original width and x position are kept as a Vec2, x for the width and y for the
    // position; makeRoom() works from these.
    for (const Ref<ui::RectTransform>& area : makeRoomIn) {
        if (area)
            areas_.emplace_back(area, Vec2(area->width(), area->transform().localPosition().x));
    }
    if (auto* button = gameObject().getComponent<ui::Button>()) {
        click_ = button->onClick.subscribe([this] { toggle(); });
    }
}

void BookmarkStar::refresh() {
    const profile::Library& library = profile::Library::of(engine());
    const std::string url = page_ ? page_->url() : std::string();
    // The star gives way while the address field has focus, and the start page can't be
    // bookmarked.
    const bool shown =
        keepsPage(url) && !library.isStartPage(url) && !(addressField && addressField->isFocused());
    if (gameObject().activeSelf() != shown) gameObject().setActive(shown);
    makeRoom(shown);
    if (!shown) return;
    starred_ = library.bookmarks().contains(url);
    if (label) {
        label->text = starred_ ? kStarred : kNotStarred;
        label->color = starred_ ? kStarredColor : notStarredColor_;
    }
}

void BookmarkStar::toggle() {
    // Checked again here, since the page may have changed since the last refresh().
    if (!page_ || !keepsPage(page_->url())) return;
    profile::Library& library = profile::Library::of(engine());
    if (library.isStartPage(page_->url())) return;
    library.bookmarks().toggle(page_->url(), page_->title(), profile::nowSeconds());
    refresh();
}

void BookmarkStar::makeRoom(bool shown) {
    // Acts only on a change of state, so repeated refreshes leave the layout alone.
    if (shown == roomMade_) return;
    roomMade_ = shown;
    for (auto& [area, original] : areas_) {
        if (!area) continue;
        // Computed from the saved originals, so repeated showing and hiding adds up no error. With
        // a star 24 wide, room_ is 28: an area 200 wide at x 10 becomes 172 wide at x -4. Moving
        // by half the room keeps the left edge in place when the pivot is centred.
        area->sizeDelta.x = shown ? original.x - room_ : original.x;
        Vec3 position = area->transform().localPosition();
        position.x = shown ? original.y - room_ / 2 : original.y;
        area->transform().setLocalPosition(position);
    }
}

}  // namespace hw::windows
