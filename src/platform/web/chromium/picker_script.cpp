/*
 * Carries a page's select, date, time, colour and file controls out to the web view and the answer
 * back in. The injected script notes the control a click hit; evaluating takeExpression() fetches
 * and clears that note, and parsePicker() turns the resulting JSON into a typed picker. The id in
 * it then goes into answerExpression(), which makes the script set the control. That order
 * matters, because the script knows a control only by the id it gave out when reporting it.
 */
#include "platform/web/chromium/internal/picker_script.h"

#include <algorithm>

namespace hw::web::chromium {

namespace {

// Runs once per window: a second run finds the property and returns, so ids and listeners are not
// doubled. Both listeners capture, so they run before handlers on the control itself, and
// preventDefault() keeps the browser's own picker closed. One report is pending at a time, and a
// newer one replaces it. Controls are held weakly, so an answer to one collected or removed from
// the document yields "gone". A value the field does not keep as given is undone: "2024-02-30" in
// a date field reads back empty, so the old value returns and the answer is "invalid".
constexpr const char* kScript = R"JS((() => {
  if (Object.prototype.hasOwnProperty.call(window, "__hoverwebPickers")) return;
  const FIELDS = ["date", "time", "datetime-local", "month", "week", "color", "file"];
  const controls = new Map();  // id -> WeakRef of the control
  let nextId = 1;
  let pending = null;
  const labelOf = (el) => {
    const label = el.labels && el.labels.length ? el.labels[0].textContent : "";
    return (label || el.getAttribute("aria-label") || el.title || "").trim();
  };
  const report = (el, kind) => {
    const id = nextId++;
    controls.set(id, new WeakRef(el));
    const picker = {id, kind, label: labelOf(el), multiple: false, options: [], value: ""};
    if (kind === "select") {
      picker.multiple = el.multiple;
      for (const o of el.options) {
        const group = o.parentElement && o.parentElement.tagName === "OPTGROUP"
            ? o.parentElement : null;
        picker.options.push({label: (o.label || o.textContent || "").trim(),
                             group: group ? group.label : "", selected: o.selected,
                             disabled: o.disabled || !!(group && group.disabled)});
      }
    } else if (kind !== "file") {
      picker.value = el.value;
    }
    pending = picker;
  };
  const usable = (el) => el && !el.disabled && !(el.readOnly && el.tagName === "INPUT");
  // A select opens its list on the press; the browser's own list never shows in a headless
  // browser's picture, so the press is the window's.
  document.addEventListener("mousedown", (e) => {
    const el = e.target instanceof Element ? e.target.closest("select") : null;
    if (!usable(el)) return;
    e.preventDefault();
    el.focus();
    report(el, "select");
  }, true);
  // Date, time and colour fields open their pickers, file fields their chooser, on the click.
  document.addEventListener("click", (e) => {
    const el = e.target instanceof Element ? e.target.closest("input") : null;
    if (!usable(el) || !FIELDS.includes(el.type)) return;
    e.preventDefault();
    el.focus();
    report(el, el.type);
  }, true);
  const fire = (el) => {
    el.dispatchEvent(new Event("input", {bubbles: true, composed: true}));
    el.dispatchEvent(new Event("change", {bubbles: true}));
  };
  Object.defineProperty(window, "__hoverwebPickers", {value: Object.freeze({
    take() { const p = pending; pending = null; return p; },
    answer(id, chosen, value) {
      const ref = controls.get(id);
      const el = ref && ref.deref();
      if (!el || !el.isConnected) return "gone";
      if (el.tagName === "SELECT") {
        let changed = false;
        Array.from(el.options).forEach((o, i) => {
          const want = chosen.includes(i);
          if (o.selected !== want && !o.disabled) { o.selected = want; changed = true; }
        });
        if (changed) fire(el);
        return "ok";
      }
      const before = el.value;
      el.value = value;
      if (el.value !== value) { el.value = before; return "invalid"; }
      if (before !== value) fire(el);
      return "ok";
    },
  })});
})();
)JS";

std::string cut(std::string text) {
    if (text.size() <= kMaxPickerLabel) return text;
    // text[end] is the first byte to be dropped. If it continues a character, end steps back to
    // that character's first byte, so a two-byte character straddling the limit goes entirely.
    std::size_t end = kMaxPickerLabel;
    // At a character's start, so the label stays UTF-8.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    text.resize(end);
    return text;
}

// A missing key or a value of another type gives an empty string instead of an exception; longer
// strings are cut to kMaxPickerLabel bytes, field values included.
std::string stringOf(const Json& object, const char* key) {
    const auto it = object.find(key);
    return it != object.end() && it->is_string() ? cut(it->get<std::string>()) : std::string();
}

bool boolOf(const Json& object, const char* key) {
    const auto it = object.find(key);
    return it != object.end() && it->is_boolean() && it->get<bool>();
}

}  // namespace

const std::string& pickerScript() {
    static const std::string script = kScript;
    return script;
}

const std::string& takeExpression() {
    static const std::string expression =
        "window.__hoverwebPickers ? window.__hoverwebPickers.take() : null";
    return expression;
}

// For id 7, nothing chosen and the value 2024-05-01, the call ends in answer(7, [], "2024-05-01").
// The replace handler matters because dump() otherwise throws on invalid UTF-8.
std::string answerExpression(long long id, const PickerAnswer& answer) {
    // Every value goes in as JSON, which is also a JavaScript literal.
    return "window.__hoverwebPickers ? window.__hoverwebPickers.answer(" + std::to_string(id) +
           ", " + Json(answer.chosen).dump() + ", " +
           Json(answer.value).dump(-1, ' ', false, Json::error_handler_t::replace) + ") : \"gone\"";
}

std::optional<ReportedPicker> parsePicker(const Json& value) {
    // Also the ordinary case of no waiting control: take() then returns null, which is not an
    // object.
    if (!value.is_object()) return std::nullopt;
    const auto id = value.find("id");
    if (id == value.end() || !id->is_number_integer()) return std::nullopt;
    const std::optional<PickerKind> kind = pickerKindOf(stringOf(value, "kind"));
    if (!kind) return std::nullopt;
    ReportedPicker reported{id->get<long long>(), {}};
    PagePicker& picker = reported.picker;
    picker.kind = *kind;
    picker.label = stringOf(value, "label");
    picker.multiple = *kind == PickerKind::Select && boolOf(value, "multiple");
    picker.value = stringOf(value, "value");
    if (const auto options = value.find("options"); options != value.end() && options->is_array()) {
        for (const Json& option : *options) {
            // Options past the limit are dropped from the end, so those kept still match the
            // indices the script compares with `chosen`.
            if (picker.options.size() == kMaxPickerOptions) break;
            if (!option.is_object()) {  // kept, so later options keep their indices
                picker.options.push_back({.disabled = true});
                continue;
            }
            picker.options.push_back({stringOf(option, "label"), stringOf(option, "group"),
                                      boolOf(option, "selected"), boolOf(option, "disabled")});
        }
    }
    return reported;
}

}  // namespace hw::web::chromium
