/*
 * Finds out which text field of a page has the focus and what it holds, through a script that runs
 * in the page. fieldScript() defines a function on the window, takeFieldExpression() calls it, and
 * parseField() checks the answer and turns it into a PageField. The function remembers the last
 * state it returned and gives null while nothing changed, so each answer has to be used: it is not
 * repeated. Password text is replaced by bullets inside the page, so the value itself is not in
 * the answer.
 */
#include "platform/web/chromium/internal/field_script.h"

#include <cmath>

namespace hw::web::chromium {

namespace {

// Input types that take typed text (the others are buttons, pickers or boxes to tick).
constexpr const char* kScript = R"JS((() => {
  if (Object.prototype.hasOwnProperty.call(window, "__hoverwebField")) return;
  const TYPED = ["text", "search", "email", "url", "tel", "number", "password"];
  const LIMIT = 1000;
  let last = "";
  // The focused element, through open shadow roots and same-origin frames, with the offset of
  // the frames it lies in.
  const focused = () => {
    let doc = document, el = document.activeElement, dx = 0, dy = 0;
    for (;;) {
      while (el && el.shadowRoot && el.shadowRoot.activeElement) el = el.shadowRoot.activeElement;
      if (!el || el.tagName !== "IFRAME") break;
      let inner = null;
      try { inner = el.contentDocument; } catch (e) { inner = null; }
      if (!inner) break;
      const r = el.getBoundingClientRect();
      dx += r.left + el.clientLeft; dy += r.top + el.clientTop;
      doc = inner; el = inner.activeElement;
    }
    return {el, dx, dy};
  };
  const typed = (el) => el && !el.disabled && !el.readOnly &&
      (el.tagName === "TEXTAREA" || (el.tagName === "INPUT" && TYPED.includes(el.type)));
  const take = () => {
    const {el, dx, dy} = focused();
    let state = {focused: false};
    if (typed(el)) {
      const value = String(el.value);
      // Fields without a selection API (email, number) report the caret at the end.
      let start = value.length, end = value.length;
      try {
        if (el.selectionStart !== null) { start = el.selectionStart; end = el.selectionEnd; }
      } catch (e) { /* no selection on this type */ }
      const shown = el.type === "password" ? "\u2022".repeat(value.length) : value;
      const r = el.getBoundingClientRect();
      const vv = window.visualViewport;
      const scale = vv ? vv.scale : 1;
      const ox = vv ? vv.offsetLeft : 0, oy = vv ? vv.offsetTop : 0;
      state = {
        focused: true,
        type: el.tagName === "TEXTAREA" ? "textarea" : el.type,
        inputMode: (el.getAttribute("inputmode") || "").trim().toLowerCase(),
        before: shown.slice(Math.max(0, start - LIMIT), start),
        selected: shown.slice(start, Math.min(end, start + LIMIT)),
        after: shown.slice(end, end + LIMIT),
        rect: [(r.left + dx - ox) * scale, (r.top + dy - oy) * scale,
               r.width * scale, r.height * scale],
      };
    }
    const key = JSON.stringify(state);
    if (key === last) return null;
    last = key;
    return state;
  };
  Object.defineProperty(window, "__hoverwebField", {value: take});
})();)JS";

// Gives null, the same as "nothing changed", in a document where the script has not run.
constexpr const char* kTake =
    "(typeof window.__hoverwebField === 'function') ? window.__hoverwebField() : null";

// A string member of at most `limit` bytes, or nullopt.
std::optional<std::string> text(const Json& value, const char* name, std::size_t limit) {
    const auto it = value.find(name);
    if (it == value.end() || !it->is_string()) return std::nullopt;
    // Taken by reference, so an oversized string is refused before it is copied.
    const std::string& s = it->get_ref<const std::string&>();
    if (s.size() > limit) return std::nullopt;
    return s;
}

}  // namespace

const std::string& fieldScript() {
    static const std::string script = kScript;
    return script;
}

const std::string& takeFieldExpression() {
    static const std::string expression = kTake;
    return expression;
}

// The two optionals tell three cases apart. An empty outer one means no news: null from the
// script, or an answer that fails a check. A set outer one with an empty inner one means that no
// text field has the focus now. With both set, the field is described.
std::optional<std::optional<PageField>> parseField(const Json& value) {
    if (!value.is_object()) return std::nullopt;
    const auto focused = value.find("focused");
    if (focused == value.end() || !focused->is_boolean()) return std::nullopt;
    if (!focused->get<bool>()) return std::optional<PageField>();
    // Each side of the caret holds at most kFieldTextLimit UTF-16 units: 3 bytes each in UTF-8.
    constexpr std::size_t kTextBytes = kFieldTextLimit * 3;
    constexpr std::size_t kNameBytes = 32;
    PageField field;
    // For "hello" with "el" selected, the script sends before "h", selected "el" and after "lo";
    // with a bare caret, selected is empty.
    auto type = text(value, "type", kNameBytes);
    auto inputMode = text(value, "inputMode", kNameBytes);
    auto before = text(value, "before", kTextBytes);
    auto selected = text(value, "selected", kTextBytes);
    auto after = text(value, "after", kTextBytes);
    // One missing or oversized member refuses the whole answer, so a field is never reported in
    // part.
    if (!type || !inputMode || !before || !selected || !after) return std::nullopt;
    // Left, top, width and height, already mapped by the script to the zoomed view. A field at 100
    // in a frame offset by 30, with the view scrolled by 40 at scale 2, has its left edge at (100
    // + 30 - 40) * 2 = 180.
    const auto rect = value.find("rect");
    if (rect == value.end() || !rect->is_array() || rect->size() != 4) return std::nullopt;
    float r[4];
    for (int i = 0; i < 4; ++i) {
        if (!(*rect)[i].is_number()) return std::nullopt;
        const double v = (*rect)[i].get<double>();
        // Checked as a double, before narrowing to float, so the stored values are finite and of
        // bounded size.
        if (!std::isfinite(v) || std::abs(v) > 1e7) return std::nullopt;
        r[i] = static_cast<float>(v);
    }
    // Only the size must not be negative; a position may be, when the field is scrolled out past
    // the top or left edge.
    if (r[2] < 0 || r[3] < 0) return std::nullopt;
    field.type = std::move(*type);
    field.inputMode = std::move(*inputMode);
    field.before = std::move(*before);
    field.selected = std::move(*selected);
    field.after = std::move(*after);
    field.position = Vec2(r[0], r[1]);
    field.size = Vec2(r[2], r[3]);
    return std::optional<PageField>(std::move(field));
}

}  // namespace hw::web::chromium
