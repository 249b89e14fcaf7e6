#pragma once
// InputField: a single line of editable text (UTF-8).
//
// A click on the field focuses it (and selects its object) and puts the caret where it
// landed; with onFocusSelectAll, the click that focuses selects the whole text instead and
// the next one places the caret, as a phone's address bar does. While focused it edits its text
// from the engine's keyboard input (typed text, then Backspace, Delete, the left and right
// arrows, Home, End, Enter and Escape of this frame) and from key strings handed to
// typeKey() by the on-screen and hardware keyboards. Enter submits: it raises
// onSubmit(final text), then ends editing. Losing focus (the selection moves elsewhere, the
// field is switched off) ends editing without a submission. Every end of editing raises
// onEndEdit(final text). Escape ends editing after restoring the text the editing started
// with, and raises onEndEdit with it. Every change of the text raises onValueChanged.
// setText() replaces the text from code: it raises onValueChanged but never onEndEdit, and
// a focused field stays focused with the caret at the end.
//
// With onFocusSelectAll, focusing selects the whole text: the next typed text replaces it,
// Backspace or Delete empties the field, and a caret key ends the selection. The selection
// graphic (optional) shows while the whole text is selected. While focused, the text
// component shows a caret, blinking except just after an edit or a move, and, when the text is
// wider than the component's rect, scrolls just far enough that the caret stays in view (positions
// from the text's shaped layout).
//
// The caret counts code points and always sits between grapheme clusters (what a user sees as
// one character: "é" as e and an accent, a flag, a family emoji, a Devanagari conjunct): the
// arrows move it over a whole cluster in the order the text is shown (left and right on the
// screen, also through right-to-left runs), Backspace and Delete remove one. A characterLimit above
// 0 caps the number of clusters typed (text set from code is not cut). With readOnly the field can
// be focused but not edited. The textComponent (optional, one line: it should not wrap) shows
// the text; the placeholder (optional) is shown while the text is empty, the clear button
// (optional, an object whose click empties the field) while it is not, so the placeholder may
// take the clear button's room.
//
// An edit still in progress when the field is switched off or destroyed ends as losing focus
// does, and that includes tearing the engine down: onEndEdit then runs from the engine's
// destructor, so what a listener writes to must outlive the engine, or the listener's
// Connection must go first.
//
// Listeners that throw are logged and the others still run. Main thread only.

#include "platform/engine/event.h"
#include "platform/ui/selectable.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace hw::text {
struct TextLayout;
}  // namespace hw::text

namespace hw::ui {

class Text;

class InputField : public Selectable, public PointerClickHandler {
public:
    Ref<Text> textComponent;
    Ref<Graphic> placeholder;
    Ref<Graphic> selection;
    Ref<SceneObject> clearButton;
    int characterLimit = 0;
    bool readOnly = false;
    bool onFocusSelectAll = false;

    Event<InputField, const std::string&> onValueChanged;
    Event<InputField, const std::string&> onSubmit;
    Event<InputField, const std::string&> onEndEdit;

    const std::string& text() const { return text_; }
    void setText(std::string text);
    void setTextWithoutNotify(std::string text);

    bool isFocused() const { return focused_; }
    // Caret position in code points, 0..length, on a cluster boundary (setCaretPosition moves
    // a position inside a cluster to the cluster's start).
    int caretPosition() const { return caret_; }
    void setCaretPosition(int position);
    // The whole text is selected (focused with onFocusSelectAll, nothing typed yet).
    bool isAllSelected() const { return allSelected_; }

    // Starts editing (selects the field when it is not selected yet).
    void activateInputField();
    // Ends editing and raises onEndEdit; nothing when not editing.
    void deactivateInputField();

    // One key from a keyboard while focused: a named key ("Backspace", "Delete",
    // "ArrowLeft", "ArrowRight", "Home", "End", "Enter", "Escape") or printable text.
    // Returns false when the field is not focused or the key string means nothing here
    // (other named keys, control characters).
    bool typeKey(std::string_view key);

    void handlePointerDown(PointerEventData& e) override;
    void handlePointerClick(PointerEventData& e) override;
    void handleSelect(BaseEventData& e) override;
    void handleDeselect(BaseEventData& e) override;

    void awake() override;
    void onDisable() override;
    void update() override;

private:
    void insert(std::string_view utf8);
    // Removes the selected text; false when nothing is selected.
    bool eraseSelection();
    void changed();
    void updateVisuals();
    // The text component's caret and scroll for the caret's place in the text.
    void placeCaret(Text& t);
    // The shaped line of the text at the text component's size; null without a text component
    // or fonts.
    std::shared_ptr<const text::TextLayout> layout();
    // The index of the line's caret place where the caret is shown.
    int shownPlace(const text::TextLayout& line) const;
    void setCaretOffset(std::size_t byteOffset);
    // Moves the caret one place left (-1) or right (1) on the line as shown; false without a
    // layout.
    bool moveVisually(int step);
    // Where two directions meet, puts the caret on the side where `typed` shows at it.
    void takeSideFor(std::string_view typed);
    // Puts the caret at the place between clusters nearest to where the ray through
    // `screenPoint` meets the text, and ends a whole-text selection.
    void placeCaretAt(const Vec2& screenPoint, const Camera* camera);
    // The caret's x on the line, from the line's left end.
    float caretX(const text::TextLayout& line) const;
    void endEdit(bool cancel);

    std::string text_;
    std::string textAtStart_;
    int caret_ = 0;
    // How far the text is shifted left while focused, in canvas units: moves so that the
    // caret stays in view.
    float scroll_ = 0;
    // The place of the caret among the line's visual caret places after an arrow or a tap put
    // it there (an offset where two directions meet has two places on the line); -1 otherwise.
    int visualStop_ = -1;
    // Where the text typed since the caret last moved begins (a byte offset): it is kept in
    // view with the caret.
    std::optional<std::size_t> typedFrom_;
    bool focused_ = false;
    bool allSelected_ = false;
    // When the caret was last shown anew (unscaled seconds); it blinks from there.
    double blinkStart_ = 0;
    // Whether the field was focused when the pointer went down on it, until the click.
    std::optional<bool> focusedAtPress_;
};

}  // namespace hw::ui
