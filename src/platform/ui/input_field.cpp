#include "platform/ui/input_field.h"

#include "platform/engine/engine.h"
#include "platform/engine/key_string.h"
#include "platform/engine/utf8.h"
#include "platform/ui/event_system.h"
#include "platform/ui/graphic.h"
#include "platform/ui/notify.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/register_module.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_service.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <vector>
#include "platform/io/reflection.h"
#include "platform/text/bidi.h"
#include "platform/text/grapheme.h"
#include "platform/text/text_system.h"

namespace hw::ui {
namespace {

// The room a caret takes at the right end of the field, in em.
constexpr float kCaretRoom = 0.1f;
// The caret blinks, shown and hidden this long each (seconds of unscaled time); every edit
// and caret move shows it again and restarts the blinking.
constexpr double kCaretBlink = 0.53;

// The index of the caret place nearest to `x` on the line (the first of equally near ones),
// among those that are `offset` on one side when it is given.
int nearestStop(const std::vector<text::CaretPlace>& stops, float x,
                std::optional<std::size_t> offset = std::nullopt) {
    int index = -1;
    for (std::size_t i = 0; i < stops.size(); ++i) {
        if (offset && stops[i].left != *offset && stops[i].right != *offset) continue;
        if (index < 0 || std::abs(stops[i].x - x) < std::abs(stops[std::size_t(index)].x - x)) {
            index = int(i);
        }
    }
    return std::max(index, 0);
}

bool isAt(const text::CaretPlace& place, std::size_t offset) {
    return place.left == offset || place.right == offset;
}

enum class EditKey { None, Backspace, Delete, Left, Right, Home, End, Enter, Escape };

EditKey editKeyFromName(std::string_view key) {
    if (key == "Backspace") return EditKey::Backspace;
    if (key == "Delete") return EditKey::Delete;
    if (key == "ArrowLeft") return EditKey::Left;
    if (key == "ArrowRight") return EditKey::Right;
    if (key == "Home") return EditKey::Home;
    if (key == "End") return EditKey::End;
    if (key == "Enter") return EditKey::Enter;
    if (key == "Escape") return EditKey::Escape;
    return EditKey::None;
}

// The key string of an engine key that edits text, or "".
std::string_view editKeyName(KeyCode code) {
    const std::string_view name = namedKeyFor(code);
    return editKeyFromName(name) == EditKey::None ? std::string_view() : name;
}

// Key names are words ("Shift", "ArrowUp", "F5"); typed text is anything else.
bool looksLikeKeyName(std::string_view key) {
    if (key.size() < 2 || !std::isupper(static_cast<unsigned char>(key[0]))) return false;
    return std::all_of(key.begin(), key.end(),
                       [](char c) { return std::isalnum(static_cast<unsigned char>(c)); });
}

bool hasControlCharacter(std::string_view s) {
    return std::any_of(s.begin(), s.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u < 0x20 || u == 0x7F;
    });
}

// The caret stops of a text: the code point index of every grapheme cluster boundary, so
// that the caret never lands inside what a user sees as one character.
std::vector<int> caretStops(std::string_view s) {
    std::vector<int> stops;
    std::size_t last = 0;
    int index = 0;
    for (const std::size_t b : text::graphemeBoundaries(s)) {
        index += static_cast<int>(utf8::codePointCount(s.substr(last, b - last)));
        last = b;
        stops.push_back(index);
    }
    return stops;
}

// The stop at `caret` or the last one before it.
int snapToStop(const std::vector<int>& stops, int caret) {
    const auto it = std::upper_bound(stops.begin(), stops.end(), caret);
    return it == stops.begin() ? stops.front() : *std::prev(it);
}

// Printable part of typed text: control characters dropped.
std::string printable(std::string_view s) {
    std::string out;
    for (char c : s) {
        const auto u = static_cast<unsigned char>(c);
        if (u >= 0x20 && u != 0x7F) out += c;
    }
    return out;
}
}  // namespace

void registerInputField(io::Registry& registry) {
    io::registerComponent<InputField>(registry, "InputField")
        .base<Selectable>()
        .field("textComponent", &InputField::textComponent)
        .field("placeholder", &InputField::placeholder)
        .field("selection", &InputField::selection)
        .field("clearButton", &InputField::clearButton)
        .field("characterLimit", &InputField::characterLimit)
        .field("readOnly", &InputField::readOnly)
        .field("onFocusSelectAll", &InputField::onFocusSelectAll)
        .property("text", &InputField::text, &InputField::setText);
}

void InputField::setText(std::string text) {
    text = utf8::sanitize(text);
    if (text == text_) return;
    setTextWithoutNotify(std::move(text));
    onValueChanged.invokeEach(listenerErrors(*this, "onValueChanged listener"), text_);
}

void InputField::setTextWithoutNotify(std::string text) {
    text_ = utf8::sanitize(text);
    visualStop_ = -1;
    typedFrom_.reset();
    const int length = static_cast<int>(utf8::codePointCount(text_));
    caret_ = focused_ ? length : snapToStop(caretStops(text_), std::min(caret_, length));
    // Text from code is the new starting point of the current editing; it is not selected.
    if (focused_) textAtStart_ = text_;
    allSelected_ = false;
    updateVisuals();
}

void InputField::setCaretPosition(int position) {
    caret_ = snapToStop(caretStops(text_), position);
    visualStop_ = -1;
    typedFrom_.reset();
    updateVisuals();
}

void InputField::activateInputField() {
    if (!isInteractable()) return;
    EventSystem* system = EventSystem::current();
    if (system && system->selected() != &gameObject() && !system->alreadySelecting()) {
        system->setSelected(&gameObject());  // selecting activates (handleSelect)
        if (focused_) return;
    }
    if (focused_) return;
    focused_ = true;
    visualStop_ = -1;
    textAtStart_ = text_;
    caret_ = static_cast<int>(utf8::codePointCount(text_));
    allSelected_ = onFocusSelectAll && !text_.empty();
    updateVisuals();
}

void InputField::deactivateInputField() {
    endEdit(false);
}

void InputField::endEdit(bool cancel) {
    if (!focused_) return;
    focused_ = false;
    allSelected_ = false;
    scroll_ = 0;
    visualStop_ = -1;
    typedFrom_.reset();
    if (cancel && text_ != textAtStart_) {
        text_ = textAtStart_;
        caret_ = static_cast<int>(utf8::codePointCount(text_));
        changed();
    }
    updateVisuals();
    const std::string finalText = text_;
    onEndEdit.invokeEach(listenerErrors(*this, "onEndEdit listener"), finalText);
}

bool InputField::eraseSelection() {
    if (!allSelected_) return false;
    allSelected_ = false;
    text_.clear();
    caret_ = 0;
    return true;
}

void InputField::insert(std::string_view typed) {
    std::string add = utf8::sanitize(typed);
    if (add.empty()) return;
    if (eraseSelection()) changed();  // typing replaces the selected text
    takeSideFor(add);
    const std::size_t at = utf8::byteOffset(text_, caret_);
    if (characterLimit > 0) {
        // The limit counts what a user sees: an accent typed after its letter adds nothing.
        // Keeps the longest run of whole typed clusters that fits.
        const auto fits = [&](std::size_t bytes) {
            std::string candidate = text_;
            candidate.insert(at, add, 0, bytes);
            return text::graphemeCount(candidate) <= static_cast<std::size_t>(characterLimit);
        };
        const std::vector<std::size_t> cuts = text::graphemeBoundaries(add);
        std::size_t low = 0, high = cuts.size() - 1;
        while (low < high) {
            const std::size_t mid = (low + high + 1) / 2;
            if (fits(cuts[mid])) {
                low = mid;
            } else {
                high = mid - 1;
            }
        }
        add.resize(cuts[low]);
    }
    if (add.empty()) return;
    if (!typedFrom_) typedFrom_ = at;
    text_.insert(at, add);
    caret_ += static_cast<int>(utf8::codePointCount(add));
    changed();
}

bool InputField::typeKey(std::string_view key) {
    if (!focused_ || key.empty()) return false;
    EditKey edit = editKeyFromName(key);
    if (edit == EditKey::None) {
        if (looksLikeKeyName(key) || hasControlCharacter(key)) return false;
        if (!readOnly) insert(key);
        return true;
    }
    if (readOnly && (edit == EditKey::Backspace || edit == EditKey::Delete)) return true;
    if (edit == EditKey::Backspace || edit == EditKey::Delete) {
        if (eraseSelection()) {
            changed();
            return true;
        }
    }
    if (allSelected_ && edit != EditKey::Enter && edit != EditKey::Escape) {
        // A caret key ends the selection at its start (left, Home) or its end.
        allSelected_ = false;
        if (edit == EditKey::Left) caret_ = 0;
        if (edit == EditKey::Left || edit == EditKey::Right) {
            updateVisuals();
            return true;
        }
    }
    if (edit != EditKey::Left && edit != EditKey::Right) visualStop_ = -1;
    if (edit != EditKey::Backspace) typedFrom_.reset();
    const std::size_t at = utf8::byteOffset(text_, caret_);
    switch (edit) {
        case EditKey::Backspace:
            if (!readOnly && at > 0) {
                const std::size_t from = text::graphemeBefore(text_, at);
                text_.erase(from, at - from);
                setCaretOffset(from);
                if (typedFrom_) typedFrom_ = std::min(*typedFrom_, from);
                changed();
            }
            break;
        case EditKey::Delete:
            if (!readOnly && at < text_.size()) {
                text_.erase(at, text::graphemeAfter(text_, at) - at);
                changed();
            }
            break;
        case EditKey::Left:
        case EditKey::Right:
            if (!moveVisually(edit == EditKey::Left ? -1 : 1)) {
                setCaretOffset(edit == EditKey::Left ? text::graphemeBefore(text_, at)
                                                     : text::graphemeAfter(text_, at));
            }
            break;
        case EditKey::Home:
            caret_ = 0;
            break;
        case EditKey::End:
            setCaretOffset(text_.size());
            break;
        case EditKey::Enter: {
            const std::string submitted = text_;
            onSubmit.invokeEach(listenerErrors(*this, "onSubmit listener"), submitted);
            endEdit(false);
            break;
        }
        case EditKey::Escape:
            endEdit(true);
            break;
        case EditKey::None:
            break;
    }
    updateVisuals();
    return true;
}

void InputField::changed() {
    visualStop_ = -1;
    updateVisuals();
    onValueChanged.invokeEach(listenerErrors(*this, "onValueChanged listener"), text_);
}

std::shared_ptr<const text::TextLayout> InputField::layout() {
    const Text* t = textComponent.get();
    text::TextSystem* system = UiService::of(engine()).text();
    if (!t || !system) return nullptr;
    return system->layouts().layout(text_, float(t->fontSize));
}

int InputField::shownPlace(const text::TextLayout& line) const {
    const std::vector<text::CaretPlace>& stops = line.visualCarets;
    const std::size_t at = utf8::byteOffset(text_, caret_);
    if (visualStop_ >= 0 && visualStop_ < int(stops.size()) &&
        isAt(stops[std::size_t(visualStop_)], at)) {
        return visualStop_;
    }
    return nearestStop(stops, caretX(line), at);
}

void InputField::setCaretOffset(std::size_t offset) {
    caret_ = static_cast<int>(utf8::codePointCount(std::string_view(text_).substr(0, offset)));
}

bool InputField::moveVisually(int step) {
    const std::shared_ptr<const text::TextLayout> line = layout();
    if (!line) return false;
    const std::vector<text::CaretPlace>& stops = line->visualCarets;
    visualStop_ = std::clamp(shownPlace(*line) + step, 0, int(stops.size()) - 1);
    // Moving right the caret passed over the cluster on the place's left and stands at its
    // edge; moving left, at the edge of the one on its right.
    const text::CaretPlace& place = stops[std::size_t(visualStop_)];
    setCaretOffset(step > 0 ? place.left : place.right);
    return true;
}

void InputField::takeSideFor(std::string_view typed) {
    const std::shared_ptr<const text::TextLayout> line = layout();
    if (!line) return;
    const text::CaretPlace& place = line->visualCarets[std::size_t(shownPlace(*line))];
    if (place.left == place.right || place.leftRightToLeft == place.rightRightToLeft) return;
    // Where two directions meet, text goes in beside the cluster of its own direction: it
    // shows at the caret either way.
    const std::optional<bool> rightToLeft = text::strongDirection(typed);
    if (!rightToLeft) return;
    setCaretOffset(place.leftRightToLeft == *rightToLeft ? place.left : place.right);
}

float InputField::caretX(const text::TextLayout& line) const {
    const std::size_t at = utf8::byteOffset(text_, caret_);
    if (visualStop_ >= 0 && visualStop_ < int(line.visualCarets.size()) &&
        isAt(line.visualCarets[std::size_t(visualStop_)], at)) {
        return line.visualCarets[std::size_t(visualStop_)].x;
    }
    const auto it = std::find_if(line.logicalCarets.begin(), line.logicalCarets.end(),
                                 [&](const text::Caret& c) { return c.offset >= at; });
    return it == line.logicalCarets.end() ? line.width : it->x;
}

void InputField::updateVisuals() {
    if (Text* t = textComponent.get()) {
        t->text = text_;
        if (focused_) {
            placeCaret(*t);
            t->caretShown = true;
            blinkStart_ = engine().time().unscaledTime;
        } else {
            t->caretX.reset();
            t->scrollX = 0;
        }
    }
    if (Graphic* p = placeholder.get()) p->setEnabled(text_.empty());
    if (SceneObject* c = clearButton.get()) c->setActive(!text_.empty());
    if (Graphic* s = selection.get()) s->setEnabled(allSelected_);
}

void InputField::placeCaret(Text& t) {
    const std::shared_ptr<const text::TextLayout> line = layout();
    const float x = line ? caretX(*line) : 0;
    const float width = line ? line->width : 0;
    const float room = t.rectTransform().rect().width;
    const float caret = float(t.fontSize) * kCaretRoom;
    if (width + caret <= room) {
        scroll_ = 0;
    } else {
        // Scroll just far enough that the text just typed is in view (typed in the other
        // direction it lies beside the caret, not before it), the caret always, and never past
        // either end.
        const int column = text::alignedColumn(t.alignment, line->rightToLeft);
        const float offset = column == 0 ? 0 : column == 1 ? (room - width) * 0.5f : room - width;
        if (typedFrom_) {
            // The typed text of the caret's direction: from the caret back over the runs of
            // the direction of the last letter typed.
            const std::size_t at = utf8::byteOffset(text_, caret_);
            std::size_t from = at;
            const auto runEndingAt = [&](std::size_t end) {
                return std::find_if(line->runs.begin(), line->runs.end(),
                                    [&](const text::GlyphRun& r) { return r.end == end; });
            };
            const auto last = runEndingAt(at);
            for (auto r = last;
                 r != line->runs.end() && r->rightToLeft == last->rightToLeft && from > *typedFrom_;
                 r = runEndingAt(from)) {
                from = std::max(r->begin, *typedFrom_);
            }
            float lo = x, hi = x;
            for (const text::CaretPlace& p : line->visualCarets) {
                const auto typed = [&](std::size_t o) { return o >= from && o <= at; };
                if (!typed(p.left) && !typed(p.right)) continue;
                lo = std::min(lo, p.x);
                hi = std::max(hi, p.x);
            }
            scroll_ = std::max(scroll_, offset + hi + caret - room);
            scroll_ = std::min(scroll_, offset + lo);
        }
        scroll_ = std::clamp(scroll_, offset + x + caret - room, offset + x);
        scroll_ = std::clamp(scroll_, offset, offset + width + caret - room);
    }
    t.caretX = x;
    t.scrollX = scroll_;
}

void InputField::handlePointerClick(PointerEventData& e) {
    if (e.button != InputButton::Left) return;
    // Pressing selects the field, which focuses it: whether it was focused before counts.
    const bool wasFocused = focusedAtPress_.value_or(focused_);
    focusedAtPress_.reset();
    activateInputField();
    // The tap that focuses a select-all field leaves the whole text selected; every other tap
    // puts the caret where it landed.
    if (!focused_ || (!wasFocused && allSelected_)) return;
    placeCaretAt(e.position, e.eventCamera());
}

void InputField::placeCaretAt(const Vec2& screenPoint, const Camera* camera) {
    Text* t = textComponent.get();
    text::TextSystem* system = UiService::of(engine()).text();
    Vec2 local;
    if (!t || !system || !t->rectTransform().screenPointToLocalPoint(screenPoint, camera, local)) {
        return;
    }
    const text::TextBlock& block = t->block(*system);
    if (block.lines.empty() || !block.lines.front().layout) return;
    const text::TextLine& line = block.lines.front();
    const std::vector<text::CaretPlace>& stops = line.layout->visualCarets;
    if (stops.empty()) return;
    const float x = local.x - line.origin.x;
    visualStop_ = nearestStop(stops, x);
    typedFrom_.reset();
    // The caret goes to the edge of the cluster the tap was nearer to.
    const text::CaretPlace& place = stops[std::size_t(visualStop_)];
    setCaretOffset(line.begin + (x < place.x ? place.left : place.right));
    allSelected_ = false;
    updateVisuals();
}

void InputField::handlePointerDown(PointerEventData& e) {
    if (e.button == InputButton::Left) focusedAtPress_ = focused_;
    Selectable::handlePointerDown(e);
}

void InputField::handleSelect(BaseEventData& e) {
    Selectable::handleSelect(e);
    activateInputField();
}

void InputField::handleDeselect(BaseEventData& e) {
    Selectable::handleDeselect(e);
    endEdit(false);
}

void InputField::awake() {
    Selectable::awake();
    text_ = utf8::sanitize(text_);
    updateVisuals();
}

void InputField::onDisable() {
    Selectable::onDisable();
    endEdit(false);
}

void InputField::update() {
    Selectable::update();
    if (!focused_) return;
    const Input& input = engine().input();
    // Typed text first, then the editing keys of the frame in the order they went down.
    if (!readOnly) {
        if (const std::string typed = printable(input.inputString()); !typed.empty()) {
            insert(typed);
        }
    }
    for (KeyCode code : input.keysPressedThisFrame()) {
        if (!focused_) break;
        if (const std::string_view name = editKeyName(code); !name.empty()) typeKey(name);
    }
    if (Text* t = textComponent.get(); t && focused_) {
        const double shown = engine().time().unscaledTime - blinkStart_;
        t->caretShown = std::fmod(shown, 2 * kCaretBlink) < kCaretBlink;
    }
}

}  // namespace hw::ui
