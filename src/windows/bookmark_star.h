#pragma once
// BookmarkStar: the star at the right end of a window's address field. A tap (or a gaze
// click) bookmarks the page shown; another tap removes the bookmark. It shows its state: a
// filled gold star ("★") on a starred page, an outline ("☆") otherwise, and follows changes
// made from another window showing the same page.
//
// It shows only while there is a page to keep: an http or https page that is not the start
// page, while the address field is not being edited (the field then shows what is typed, not
// the page). While it shows, the field's text and selection areas end before it, so the
// address never runs under it; they get the room back when it hides.
//
// On the window template's "Star" object (a Button with an Image and the label as a child).
// The window gives it its page (follow) and refreshes it every frame (refresh). Ownership: the
// window's object owns it. Main thread only.

#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "platform/engine/math.h"
#include "platform/engine/object.h"

#include <cstdint>
#include <string>
#include <vector>

namespace hw::ui {
class Button;
class Image;
class InputField;
class RectTransform;
class Text;
}  // namespace hw::ui
namespace hw::webview {
class WebView;
}  // namespace hw::webview

namespace hw::windows {

class BookmarkStar : public Behaviour {
public:
    static constexpr const char* kStarred = "\u2605";
    static constexpr const char* kNotStarred = "\u2606";
    static constexpr Color kStarredColor{0.93f, 0.63f, 0.07f, 1};

    // --- scene fields ---
    Ref<ui::InputField> addressField;  // the field the star sits in
    Ref<ui::Text> label;               // the star itself
    // The field's areas that end before the star while it shows (text, selection).
    std::vector<Ref<ui::RectTransform>> makeRoomIn;

    // The page the star keeps.
    void follow(webview::WebView& page) { page_ = Ref<webview::WebView>(&page); }
    // Shows or hides the star for the page and the field as they are now, in its state.
    void refresh();
    // Bookmarks the page shown, or removes its bookmark.
    void toggle();
    bool starred() const { return starred_; }

    void awake() override;

private:
    void makeRoom(bool shown);

    Ref<webview::WebView> page_;
    Connection click_;
    Color notStarredColor_{0.35f, 0.37f, 0.42f, 1};
    // (area, its width and x as the template gave them).
    std::vector<std::pair<Ref<ui::RectTransform>, Vec2>> areas_;
    float room_ = 0;  // the star's width and a gap, canvas units
    bool roomMade_ = false;
    bool starred_ = false;
};

// An address worth keeping in bookmarks and history: http or https.
bool keepsPage(const std::string& url);

}  // namespace hw::windows
