// The controls: button switching, slider value and drag, input field editing, event trigger.
#include "platform/io/engine_with.h"
#include "platform/text/text_system.h"
#include "platform/ui/button.h"
#include "platform/ui/button_click.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/event_trigger.h"
#include "platform/ui/input_field.h"
#include "platform/ui/register_module.h"
#include "platform/ui/selection_keeper.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_service.h"
#include "ui_fixture.h"

namespace hw::ui::test {
namespace {

// --- Button ---

struct ButtonCase {
    const char* name;
    // Runs after the listeners are subscribed and before the tap.
    std::function<void(Button&)> setup;
    // Expected count for onClick and onPointerDown alike: a button that is off must raise neither.
    int clicks;
};

class ButtonSwitching : public UiTest, public ::testing::WithParamInterface<ButtonCase> {};

TEST_P(ButtonSwitching, TapRaisesClickAndPointerDownOnceOrNothing) {
    auto& o = image("Button", *canvasObject);
    auto& button = o.addComponent<Button>();
    int clicks = 0, downs = 0;
    // The connection is kept in a named local because the subscription lasts only as long as it
    // does. Declared after the counters, it also ends before they go.
    const Connection connection = button.onClick.subscribe([&] { ++clicks; });
    const Connection connection2 = button.onPointerDown.subscribe([&] { ++downs; });
    GetParam().setup(button);
    tap(kCentre);
    EXPECT_EQ(clicks, GetParam().clicks);
    EXPECT_EQ(downs, GetParam().clicks);
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, ButtonSwitching,
    ::testing::Values(
        ButtonCase{"On", [](Button&) {}, 1},
        ButtonCase{"SwitchedOff", [](Button& b) { b.setEnabled(false); }, 0},
        ButtonCase{"NotInteractable", [](Button& b) { b.interactable = false; }, 0},
        ButtonCase{"ClickComponentOff", [](Button& b) { b.buttonClick->setEnabled(false); }, 0},
        ButtonCase{"ClickComponentNotInteractable",
                   [](Button& b) { b.buttonClick->interactable = false; }, 0},
        ButtonCase{
            "GroupNotInteractable",
            [](Button& b) { b.gameObject().addComponent<CanvasGroup>().interactable = false; }, 0},
        ButtonCase{"FullyOffThenOnAgain",
                   [](Button& b) {
                       // Every switch goes off in the first pass and on in the second, so a flag
                       // that failed to recover would show as a missing click.
                       for (bool on : {false, true}) {
                           b.interactable = on;
                           b.buttonClick->setEnabled(on);
                           b.setEnabled(on);
                       }
                   },
                   1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UiTest, ButtonFindsItsClickComponentAndImageAndSurvivesThrowingListeners) {
    auto& o = image("Button", *canvasObject);
    // Added before the Button, which must adopt this one. In the ButtonSwitching cases only a
    // Button is added and buttonClick is still usable, so there the Button provides its own.
    auto& click = o.addComponent<ButtonClick>();
    auto& button = o.addComponent<Button>();
    EXPECT_EQ(button.buttonClick.get(), &click);
    EXPECT_EQ(button.image(), o.getComponent<Image>());
    int after = 0;
    // Subscribed ahead of the counting listener: the count of 1 shows that the exception did not
    // stop the remaining listeners, and the log entry shows that it was caught and reported once.
    const Connection connection3 =
        button.onClick.subscribe([] { throw std::runtime_error("listener failed"); });
    const Connection connection4 = button.onClick.subscribe([&] { ++after; });
    tap(kCentre);
    EXPECT_EQ(after, 1);
    EXPECT_EQ(engine.log().countContaining("listener failed"), 1u);
}

TEST_F(UiTest, ClickComponentTintsItsImageWithoutTouchingItsColour) {
    auto& o = image("Button", *canvasObject);
    auto& click = o.addComponent<ButtonClick>();
    // With no fade the tint reaches its target at once; otherwise the checks below could read a
    // colour partway between two states.
    click.colors.fadeDuration = 0;
    Image& img = *click.image();
    img.color = Color::gray();
    moveMouse(kCentre);
    EXPECT_EQ(img.transitionTint(), click.colors.highlightedColor);
    EXPECT_EQ(img.color, Color::gray());
    // This is a plain field, so the component notices the change only in the next step. setEnabled
    // is a call and shows its tint without one.
    click.interactable = false;
    step();
    EXPECT_EQ(img.transitionTint(), click.colors.disabledColor);
    click.interactable = true;
    click.setEnabled(false);  // switched off, as a disabled button is: it looks disabled
    EXPECT_EQ(img.transitionTint(), click.colors.disabledColor);
    click.setEnabled(true);
    // The pointer has not moved off the button, yet the tint is the normal one and not the
    // highlighted one: switching off forgets the hover.
    EXPECT_EQ(img.transitionTint(), click.colors.normalColor);
}

// Selectables and graphics keep the canvas groups above them until the hierarchy changes:
// every change of the groups, their settings or the parents must still show.
TEST_F(UiTest, CanvasGroupsFollowParentsComponentsAndSettings) {
    auto& panel = image("Panel", *canvasObject);
    auto& o = image("Button", panel);
    auto& button = o.addComponent<ButtonClick>();
    Image& img = *button.image();
    EXPECT_TRUE(button.isInteractable());

    auto& group = panel.addComponent<CanvasGroup>();  // a new group above
    group.interactable = false;
    group.alpha = 0.5f;
    EXPECT_FALSE(button.isInteractable());
    // The group's alpha multiplies the image's own: 1 x 0.5.
    EXPECT_FLOAT_EQ(img.drawColor().a, 0.5f);

    group.interactable = true;  // a setting, not the hierarchy
    EXPECT_TRUE(button.isInteractable());
    // Blocks the button again, so that leaving the group below has a visible effect.
    group.interactable = false;

    o.transform().setParent(&canvasObject->transform());  // out from under the group
    EXPECT_TRUE(button.isInteractable());
    EXPECT_FLOAT_EQ(img.drawColor().a, 1);
    o.transform().setParent(&panel.transform());
    EXPECT_FALSE(button.isInteractable());

    // Its own interactable keeps the default, true, and the panel's group is no longer reached, so
    // the button works.
    auto& own = o.addComponent<CanvasGroup>();  // stops the walk at the button
    own.ignoreParentGroups = true;
    EXPECT_TRUE(button.isInteractable());
    // A disabled group neither counts nor stops the walk, so the panel's group applies again.
    own.setEnabled(false);
    EXPECT_FALSE(button.isInteractable());
    // Nothing visible changes here, but the kept groups must let go of the destroyed component.
    engine.destroyImmediate(own);
    EXPECT_FALSE(button.isInteractable());

    engine.destroyImmediate(group);
    EXPECT_TRUE(button.isInteractable());
    EXPECT_FLOAT_EQ(img.drawColor().a, 1);
    // The tap goes through the real event path, which has to agree with what isInteractable()
    // reports.
    tap(kCentre);
    EXPECT_TRUE(button.hasSelection());
}

// --- Slider ---

TEST_F(UiTest, SliderClampsRoundsAndNotifiesOnChangeOnly) {
    auto& o = image("Slider", *canvasObject, {0, 0}, {100, 20});
    auto& slider = o.addComponent<Slider>();
    slider.minValue = 0;
    slider.maxValue = 10;
    std::vector<float> seen;
    const Connection connection5 =
        slider.onValueChanged.subscribe([&](float v) { seen.push_back(v); });
    // Notifications in order: 12 clamps to 10, -3 clamps to 0, -1 clamps to 0 again and is silent,
    // and 6.6 rounds to 7. That gives 10, 0, 7.
    slider.setValue(12);
    slider.setValue(-3);
    slider.setValue(-1);  // clamps to the same value: no notification
    // Changes the value without a listener call, so 4 must not appear in the recorded list.
    slider.setValueWithoutNotify(4);
    slider.wholeNumbers = true;
    slider.setValue(6.6f);
    EXPECT_EQ(seen, (std::vector<float>{10, 0, 7}));
    EXPECT_FLOAT_EQ(slider.value(), 7);
    EXPECT_FLOAT_EQ(slider.normalizedValue(), 0.7f);
}

TEST_F(UiTest, PressingAndDraggingTheSliderSetsTheValue) {
    // Slider area 100 x 20 with a fill and a 10 x 20 handle.
    auto& o = engine.createObject("Slider", &canvasObject->transform());
    // Adds a RectTransform only if the new object has none. Both branches are void because the
    // expression is used as a statement.
    rectTransformOf(o) ? void() : void(o.addComponent<RectTransform>());
    rectTransformOf(o)->sizeDelta = {100, 20};
    auto& background = image("Background", o, {0, 0}, {100, 20});
    // The width of 0 is only a start: the slider sets the fill's width from its value.
    auto& fill = image("Fill", background, {0, 0}, {0, 20});
    auto& handle = image("Handle", background, {0, 0}, {10, 20});
    auto& slider = o.addComponent<Slider>();
    slider.fillRect = rectTransformOf(fill);
    slider.handleRect = rectTransformOf(handle);
    slider.targetGraphic = handle.getComponent<Image>();
    // Half of the default range 0 to 1 puts the handle in the middle of the track, at x = 0, and
    // makes the fill 50 of 100 units wide.
    slider.setValue(0.5f);
    EXPECT_NEAR(handle.transform().localPosition().x, 0, 1e-4);
    EXPECT_NEAR(rectTransformOf(fill)->sizeDelta.x, 50, 1e-4);

    // The track runs from x = -50 to 50, so -25 lies at (-25 + 50) / 100 = 0.25. The next move, to
    // 30, gives 0.8 in the same way.
    press(screenOf({-25, 0}));  // on the track: jumps to the pointer
    EXPECT_NEAR(slider.value(), 0.25f, 0.01f);
    moveMouse(screenOf({30, 0}));  // drags without threshold
    EXPECT_NEAR(slider.value(), 0.8f, 0.01f);
    moveMouse(screenOf({300, 0}));  // beyond the end: clamped
    EXPECT_FLOAT_EQ(slider.value(), 1);
    release(screenOf({300, 0}));
    EXPECT_NEAR(handle.transform().localPosition().x, 50, 1e-3);

    // Grabbing the handle off-centre keeps the value until the pointer moves.
    press(screenOf({52, 0}));
    // At value 1 the handle is centred on 50 and covers 45 to 55, so the press at 52 hits it 2
    // units right of its centre.
    EXPECT_FLOAT_EQ(slider.value(), 1);
    // The 2-unit grab offset is kept: the pointer at 2 puts the handle's centre at 0, which is
    // 0.5. Without the offset the value would be 0.52, outside the tolerance.
    moveMouse(screenOf({2, 0}));
    EXPECT_NEAR(slider.value(), 0.5f, 0.01f);
    release(screenOf({2, 0}));
}

// --- InputField ---

class InputFieldTest : public UiTest {
protected:
    // Builds a field at the canvas centre, so that tap(kCentre) focuses it, with a separate label
    // object as its text component. Both listeners only record the text they are given, which lets
    // the tests check how often and with what they were called.
    InputFieldTest() {
        auto& o = image("Url", *canvasObject, {0, 0}, {160, 30});
        auto& label = engine.createObject("Label", &o.transform());
        text = &label.addComponent<Text>();
        text->wrap = false;
        field = &o.addComponent<InputField>();
        field->textComponent = text;
        endEdit = field->onEndEdit.subscribe([this](const std::string& t) { ended.push_back(t); });
        submit =
            field->onSubmit.subscribe([this](const std::string& t) { submitted.push_back(t); });
        // Lies 60 units from the field, clear of its 30-unit height. Its ButtonClick makes it
        // selectable, so a tap on it takes the selection from the field.
        other = &image("Other", *canvasObject, {0, 60}, {40, 20});
        other->addComponent<ButtonClick>();
    }
    // Goes through the engine's input queue and needs a step to be delivered, whereas
    // field->typeKey() acts on the field at once.
    void typeText(std::string_view s) {
        engine.input().queueText(s);
        step();
    }
    // Press and release get a step each, so two calls with the same code count as two strokes.
    void key(KeyCode code) {
        engine.input().queueKey(code, true);
        step();
        engine.input().queueKey(code, false);
        step();
    }
    InputField* field = nullptr;
    Text* text = nullptr;
    SceneObject* other = nullptr;
    std::vector<std::string> ended;
    std::vector<std::string> submitted;
    // Go before the vectors: the edit that engine teardown ends then reaches no listener.
    Connection endEdit;
    Connection submit;
};

TEST_F(InputFieldTest, ClickFocusesAndKeysEditUntilEnter) {
    field->setText("cat");
    EXPECT_FALSE(field->isFocused());
    // The result tells whether the field used the key; without focus it uses none.
    EXPECT_FALSE(field->typeKey("x"));  // not focused: ignored
    tap(kCentre);
    ASSERT_TRUE(field->isFocused());
    EXPECT_EQ(eventSystem->selected(), &field->gameObject());

    typeText(" vid");
    // typeKey() takes either the name of a key, such as "Home", or text to insert, which may be
    // longer than one character.
    field->typeKey("é");
    field->typeKey("os");
    EXPECT_EQ(field->text(), "cat vidéos");
    // From the end, two steps left pass "os" and leave the caret right behind the é.
    key(KeyCode::LeftArrow);
    key(KeyCode::LeftArrow);
    key(KeyCode::Backspace);  // removes the two-byte é as one character
    EXPECT_EQ(field->text(), "cat vidos");
    // Home and Delete take the leading "c", then End and "!" append, which turns "cat vidos" into
    // "at vidos!".
    field->typeKey("Home");
    field->typeKey("Delete");
    field->typeKey("End");
    field->typeKey("!");
    // Named keys that do not edit and control characters are refused, and must not end up in the
    // text as letters.
    EXPECT_FALSE(field->typeKey("Shift"));
    EXPECT_FALSE(field->typeKey("\x1b"));
    EXPECT_EQ(field->text(), "at vidos!");
    EXPECT_EQ(text->text, "at vidos!");
    // caretX is optional and holds a value only during editing, so it is asserted before it is
    // dereferenced.
    ASSERT_TRUE(text->caretX);  // the caret shows while editing
    const float atEnd = *text->caretX;
    field->typeKey("ArrowLeft");
    ASSERT_TRUE(text->caretX);
    EXPECT_LT(*text->caretX, atEnd);
    EXPECT_TRUE(ended.empty());
    EXPECT_TRUE(submitted.empty());

    key(KeyCode::Return);
    // Enter raises both events, each once and with the final text. Losing the focus raises only
    // onEndEdit.
    EXPECT_EQ(ended, (std::vector<std::string>{"at vidos!"}));
    EXPECT_EQ(submitted, (std::vector<std::string>{"at vidos!"}));
    EXPECT_EQ(text->text, "at vidos!");
    EXPECT_FALSE(text->caretX);
    EXPECT_FALSE(field->isFocused());
    typeText("more");  // no longer editing
    EXPECT_EQ(field->text(), "at vidos!");
}

TEST_F(InputFieldTest, LosingFocusEndsEditingOnceAndEscapeRestores) {
    tap(kCentre);
    field->typeKey("a");
    tap(screenOf({0, 60}));  // another control takes the selection
    EXPECT_EQ(ended, (std::vector<std::string>{"a"}));
    EXPECT_TRUE(submitted.empty());  // leaving the field submits nothing
    EXPECT_FALSE(field->isFocused());
    // The edit has already ended, so clearing the selection must not report it a second time.
    eventSystem->setSelected(nullptr);
    EXPECT_EQ(ended.size(), 1u);

    tap(kCentre);
    field->typeKey("bc");
    // Goes back to the text the field had when it gained focus: "abc" becomes "a" again. onEndEdit
    // is still raised, with the restored text, hence the second "a".
    field->typeKey("Escape");
    EXPECT_EQ(ended, (std::vector<std::string>{"a", "a"}));
    EXPECT_EQ(field->text(), "a");
}

TEST(InputFieldTeardown, TearingTheEngineDownEndsAnEditInProgress) {
    std::vector<std::string> ended;  // outlives the engine, as a listener's state must
    Connection endEdit;
    {
        io::EngineWith<ui::registerModule> engine;
        engine.log().setConsole(false);
        auto& field = engine.createObject("Url").addComponent<InputField>();
        endEdit = field.onEndEdit.subscribe([&](const std::string& t) { ended.push_back(t); });
        field.activateInputField();
        field.typeKey("a");
        EXPECT_TRUE(ended.empty());
    }
    EXPECT_EQ(ended, (std::vector<std::string>{"a"}));
}

TEST_F(InputFieldTest, TextFromCodeRaisesNoEndOfEditing) {
    std::vector<std::string> values;
    const Connection connection7 =
        field->onValueChanged.subscribe([&](const std::string& t) { values.push_back(t); });
    field->setText("https://example.org/");
    tap(kCentre);
    field->typeKey("x");
    field->setText("https://example.org/redirected");  // a redirect while typing
    EXPECT_TRUE(field->isFocused());
    // Setting the text puts the caret at its end: the earlier 20 characters plus the 10 of the
    // last word.
    EXPECT_EQ(field->caretPosition(), 30);
    EXPECT_TRUE(ended.empty());
    // One call for each change, whether typed or set from code: the first text, the "x" and the
    // redirect.
    EXPECT_EQ(values.size(), 3u);
    field->typeKey("Enter");
    EXPECT_EQ(ended, (std::vector<std::string>{"https://example.org/redirected"}));
}

TEST_F(InputFieldTest, FocusSelectsAllSoTypingReplacesAndCaretKeysEndTheSelection) {
    auto& highlight = image("Selection", *canvasObject, {0, 0}, {150, 20});
    Image* shown = highlight.getComponent<Image>();
    // The field switches this image on while everything is selected and off as soon as the
    // selection ends.
    field->selection = shown;
    field->onFocusSelectAll = true;
    field->setText("https://example.org/");
    tap(kCentre);
    EXPECT_TRUE(field->isAllSelected());
    EXPECT_TRUE(shown->enabled());
    field->typeKey("c");
    EXPECT_EQ(field->text(), "c");
    EXPECT_FALSE(shown->enabled());
    // Brings back the text from before the focus, so the next tap again finds the full address to
    // select.
    field->typeKey("Escape");

    tap(kCentre);
    field->typeKey("Backspace");
    EXPECT_EQ(field->text(), "");
    // Restores the deleted text too; the last part relies on it when it expects "x" in front of
    // the whole address.
    field->typeKey("Escape");

    tap(kCentre);
    field->typeKey("ArrowLeft");  // the caret goes to the start, the text stays
    field->typeKey("x");
    EXPECT_EQ(field->text(), "xhttps://example.org/");
    field->typeKey("Enter");  // the recorders go before the engine: end the editing first
}

TEST_F(InputFieldTest, ALongTextScrollsByMeasuredWidthsToKeepTheCaretInView) {
    // The width must equal the 160 used in caretShown below.
    text->rectTransform().sizeDelta = {160, 30};
    // The caret in view: inside the rect once the text is shifted.
    const auto caretShown = [&] {
        // caretX is measured along the whole unshifted line, so scrollX is taken off to get the
        // place inside the rect.
        return text->caretX && *text->caretX - text->scrollX >= 0 &&
               *text->caretX - text->scrollX <= 160;
    };
    const std::string longText = "https://example.org/a/very/long/path/to/a/page.html";
    field->setText(longText);
    tap(kCentre);
    field->typeKey("End");
    EXPECT_EQ(text->text, longText);  // the whole text, shifted
    EXPECT_GT(text->scrollX, 0);
    EXPECT_TRUE(caretShown());
    // Moving to the start must undo the shift fully, not just far enough to show the caret.
    field->typeKey("Home");
    EXPECT_EQ(text->scrollX, 0);
    EXPECT_EQ(*text->caretX, 0);
    // Walks right from the unshifted start, so the scroll has to follow the caret step by step and
    // not only on a jump to the end.
    for (int i = 0; i < 30; ++i) field->typeKey("ArrowRight");
    EXPECT_TRUE(caretShown());
    field->typeKey("Enter");
    // Ending the edit shows the text from its start again.
    EXPECT_EQ(text->scrollX, 0);

    // Forty narrow letters fit where forty average ones would not: nothing scrolls.
    field->setText(std::string(40, 'i'));
    tap(kCentre);
    field->typeKey("End");
    EXPECT_EQ(text->scrollX, 0);
    // Guards against passing for the wrong reason: the line really is more than 100 units long and
    // still fits in 160.
    EXPECT_GT(*text->caretX, 100);
    field->typeKey("Enter");
}

TEST_F(InputFieldTest, RightToLeftTextTypedAtTheEndOfALongAddressIsInView) {
    // Typed after "?q=", Hebrew shows right to left from the caret on: the caret stays at the
    // word's left end while the word grows to its right, and the field scrolls to show it.
    text->rectTransform().sizeDelta = {160, 30};
    const std::string address = "https://example.org/search/with/a/long/path?q=";
    const auto hebrewShown = [&] {
        text::TextSystem& system = *UiService::of(engine).text();
        system.glyphs().collect(true);
        const auto line = system.layouts().layout(field->text(), float(text->fontSize));
        for (const text::PositionedGlyph& g : line->glyphs) {
            if (g.cluster < address.size()) continue;
            EXPECT_GE(g.left - text->scrollX, -0.5f) << field->text();
            EXPECT_LE(g.left + g.width - text->scrollX, 160.5f) << field->text();
        }
        EXPECT_GE(*text->caretX - text->scrollX, 0);
    };
    field->setText(address);
    tap(kCentre);
    field->typeKey("End");
    for (const std::string letter : {"\u05E9", "\u05DC", "\u05D5", "\u05DD"}) {
        field->typeKey(letter);
        hebrewShown();
    }
    // Typed in one go, address and all: the Hebrew word is what stays in view.
    field->setText("");
    field->typeKey(address + "\u05E9\u05DC\u05D5\u05DD");
    hebrewShown();
    // Moving the caret keeps it in view and lets the rest go.
    field->typeKey("Home");
    EXPECT_EQ(text->scrollX, 0);
    field->typeKey("Enter");
}

TEST_F(InputFieldTest, ATapPutsTheCaretWhereItLandsOnTheShownText) {
    text->rectTransform().sizeDelta = {160, 30};
    // Lays the string out with the canvas's own text service and the label's font size, so the
    // measured carets match those of the field. The offset is in bytes and has to be a cluster
    // boundary, since the search result is dereferenced unchecked.
    const auto caretAt = [&](const std::string& s, std::size_t offset) {
        const auto line = UiService::of(engine).text()->layouts().layout(s, float(text->fontSize));
        return std::find_if(line->logicalCarets.begin(), line->logicalCarets.end(),
                            [&](const text::Caret& c) { return c.offset == offset; })
            ->x;
    };
    // Left-aligned in a 160-unit rect centred on the canvas: the text starts at x = -80.
    const auto tapAtLineX = [&](float x) { tap(screenOf({-80 + x, 0})); };

    field->setText("hello world");
    tapAtLineX(caretAt("hello world", 5) + 1);  // the tap that focuses places the caret too
    ASSERT_TRUE(field->isFocused());
    EXPECT_EQ(field->caretPosition(), 5);
    // One unit left of caret 2 is still over the second letter, but the nearest boundary wins, so
    // the caret goes to 2 and not 1.
    tapAtLineX(caretAt("hello world", 2) - 1);
    EXPECT_EQ(field->caretPosition(), 2);
    field->typeKey("X");
    EXPECT_EQ(field->text(), "heXllo world");
    // Beyond the last letter the caret goes to the end, which is 12 now that "X" has been
    // inserted.
    tapAtLineX(150);  // past the end of the text
    EXPECT_EQ(field->caretPosition(), 12);
    // Ends the edit so that the next tap is a focusing one again.
    field->typeKey("Enter");

    // A select-all field: the focusing tap selects everything, the next one places the caret.
    field->onFocusSelectAll = true;
    tapAtLineX(caretAt("heXllo world", 3));
    EXPECT_TRUE(field->isAllSelected());
    tapAtLineX(caretAt("heXllo world", 3));
    EXPECT_FALSE(field->isAllSelected());
    EXPECT_EQ(field->caretPosition(), 3);
    field->typeKey("Enter");

    // Scrolled to its end, a long text is shifted: a tap at the field's left edge lands on
    // what is shown there, not on the text's start.
    field->onFocusSelectAll = false;
    field->setText("https://example.org/a/very/long/path/to/a/page.html");
    tap(kCentre);
    field->typeKey("End");
    // Ensures a clear shift; with no scroll the tap below would land near the text's start and
    // prove nothing.
    ASSERT_GT(text->scrollX, 20);
    tapAtLineX(2);
    EXPECT_GT(field->caretPosition(), 0);
    // The caret snaps to the nearest cluster boundary, so it may stand a little off the tapped x;
    // one font size is the allowance.
    EXPECT_NEAR(*text->caretX - text->scrollX, 2, float(text->fontSize));
    field->typeKey("Enter");
}

TEST_F(InputFieldTest, TheCaretBlinksAndShowsAgainOnEveryEditOrMove) {
    field->setText("abc");
    tap(kCentre);
    std::string seen;  // the caret over 1.2 s, one letter per tenth of a second
    for (int tenth = 0; tenth < 12; ++tenth) {
        // Six steps make a tenth of a second, at 60 steps a second. The samples at 0.1 to 0.5 s
        // see the caret, those at 0.6 to 1.0 s do not, and from 1.06 s it shows again.
        step(6);
        seen += text->caretShown ? 'S' : '-';
    }
    EXPECT_EQ(seen, "SSSSS-----SS");  // 0.53 s shown, 0.53 s hidden
    // Moves on to about 1.7 s, inside the second hidden phase, so that the edit below has to bring
    // the caret back.
    step(30);
    ASSERT_FALSE(text->caretShown);
    field->typeKey("d");
    EXPECT_TRUE(text->caretShown);
    step(30);
    field->typeKey("ArrowLeft");
    EXPECT_TRUE(text->caretShown);
    // 31 steps are about 0.52 s since the move, just short of 0.53, and two more pass it. Had the
    // move not restarted the blink, 61 steps since the edit would already fall in the hidden
    // phase.
    step(31);
    EXPECT_TRUE(text->caretShown);
    step(2);
    EXPECT_FALSE(text->caretShown);
    field->typeKey("Enter");
}

TEST_F(InputFieldTest, ArrowsMoveTheCaretInVisualOrderThroughMixedDirections) {
    // "ab אבג cd": the Hebrew run shows right to left between the Latin ones.
    field->setText("ab אבג cd");
    tap(kCentre);
    field->typeKey("Home");
    std::vector<int> positions;
    float x = *text->caretX;
    for (int i = 0; i < 9; ++i) {
        field->typeKey("ArrowRight");
        positions.push_back(field->caretPosition());
        EXPECT_GT(*text->caretX, x) << "step " << i;  // always moving right on the screen
        x = *text->caretX;
    }
    // Logically: into the run at its far (left) end, through it backwards, out at its start.
    EXPECT_EQ(positions, (std::vector<int>{1, 2, 3, 5, 4, 3, 7, 8, 9}));
    positions.clear();
    for (int i = 0; i < 9; ++i) {
        field->typeKey("ArrowLeft");
        positions.push_back(field->caretPosition());
        EXPECT_LT(*text->caretX, x) << "step " << i;
        x = *text->caretX;
    }
    // Moving left over the space after the run, the caret stands after its last letter (6),
    // where the directions meet; moving right over its first letter, before that letter (3).
    EXPECT_EQ(positions, (std::vector<int>{8, 7, 6, 4, 5, 6, 2, 1, 0}));
    // Backspace still removes the cluster before the caret in the text.
    for (int i = 0; i < 4; ++i) field->typeKey("ArrowRight");
    field->typeKey("Backspace");
    EXPECT_EQ(field->text(), "ab אג cd");
    field->typeKey("Enter");
}

TEST_F(InputFieldTest, TappingAKeyboardKeepsTheFocus) {
    auto& keyboard = image("Keyboard", *canvasObject, {0, -60}, {100, 30});
    // Without this component the tap would select the keyboard, as it does with the "Other"
    // button, and the field would end its edit.
    keyboard.addComponent<SelectionKeeper>();
    // The listener types while the click is being handled, so the field must still be focused
    // then: an unfocused field ignores typeKey().
    const Connection typing =
        keyboard.addComponent<ButtonClick>().onClick.subscribe([this] { field->typeKey("k"); });
    tap(kCentre);
    tap(screenOf({0, -60}));
    EXPECT_TRUE(field->isFocused());
    EXPECT_EQ(field->text(), "k");
    EXPECT_TRUE(ended.empty());
}

TEST_F(InputFieldTest, CharacterLimitAndReadOnly) {
    field->characterLimit = 3;
    tap(kCentre);
    field->typeKey("ab");
    // Only the part that fits is inserted: "c" makes three characters and "d" is dropped.
    field->typeKey("cd");
    EXPECT_EQ(field->text(), "abc");
    field->readOnly = true;
    field->typeKey("Backspace");
    EXPECT_EQ(field->text(), "abc");
}

// Editing goes by grapheme cluster: what a user sees as one character moves, deletes and
// counts as one.
struct EditCase {
    const char* name;
    std::string text;
    // Passed to typeKey() one after another, so an entry is either a key name or text to insert.
    std::vector<std::string> keys;
    std::string expected;
    int caret;  // in code points
    // 0 means no limit.
    int limit = 0;
};

class InputFieldEditing : public InputFieldTest, public ::testing::WithParamInterface<EditCase> {};

TEST_P(InputFieldEditing, KeysEditWholeClusters) {
    const EditCase& c = GetParam();
    tap(kCentre);
    // Set after the tap, so the caret stands at the end of the text when the first key arrives;
    // cases that need the start begin with "Home".
    field->setText(c.text);
    field->characterLimit = c.limit;
    for (const std::string& k : c.keys) field->typeKey(k);
    EXPECT_EQ(field->text(), c.expected);
    EXPECT_EQ(field->caretPosition(), c.caret);
}

// Seven code points, four people and three joiners, but a single cluster.
const std::string kFamily = "\U0001F468\u200D\U0001F469\u200D\U0001F467\u200D\U0001F466";
// Two code points in one cluster, so the caret moves by 2 when it passes a flag: in
// TypedTextBetweenClusters "x", the flag and "y" add up to 4.
const std::string kFlag = "\U0001F1EB\U0001F1F7";

INSTANTIATE_TEST_SUITE_P(
    Graphemes, InputFieldEditing,
    ::testing::Values(
        EditCase{"BackspaceTakesTheAccentWithItsLetter", "cafe\u0301", {"Backspace"}, "caf", 3},
        EditCase{"DeleteTakesTheAccentWithItsLetter", "e\u0301x", {"Home", "Delete"}, "x", 0},
        EditCase{"ArrowsStepOverAFlag",
                 "a" + kFlag + "b",
                 {"ArrowLeft", "ArrowLeft", "Backspace"},
                 kFlag + "b",
                 0},
        EditCase{"DeleteTakesAWholeFamily",
                 "x" + kFamily + "y",
                 {"Home", "ArrowRight", "Delete"},
                 "xy",
                 1},
        EditCase{"BackspaceTakesAWholeFamily", kFamily, {"Backspace"}, "", 0},
        EditCase{"BackspaceTakesAConjunct", "\u0915\u094D\u0937", {"Backspace"}, "", 0},
        EditCase{"ArrowsStepOverConjuncts",
                 "\u0928\u092E\u0938\u094D\u0924\u0947",
                 {"Home", "ArrowRight", "ArrowRight", "ArrowRight", "ArrowLeft"},
                 "\u0928\u092E\u0938\u094D\u0924\u0947",
                 2},
        EditCase{
            "TypedTextBetweenClusters", kFlag, {"Home", "x", "End", "y"}, "x" + kFlag + "y", 4},
        // The limit counts clusters: a flag is one, an accent adds none, a cluster that does
        // not fit is left out whole.
        EditCase{"LimitCountsFlagsAsOne",
                 "",
                 {"\U0001F1EB\U0001F1F7\U0001F1E9\U0001F1EA\U0001F1EE\U0001F1F9"},
                 "\U0001F1EB\U0001F1F7\U0001F1E9\U0001F1EA",
                 4,
                 2},
        EditCase{"LimitLetsAnAccentJoinItsLetter",
                 "ab",
                 {"c\u0301d", "\u0301"},
                 "abc\u0301\u0301",
                 5,
                 3}),
    [](const auto& info) { return std::string(info.param.name); });

// Where two directions meet, one place on the screen is two places in the text: the edit
// happens where the caret is shown. Backspace takes the cluster the caret last moved over,
// typed text goes in beside the cluster of its own direction.
const std::string kRtlField = "مرحبا abc";      // shown "abc ابحرم"
const std::string kHebrewInside = "ab אבג cd";  // shown "ab גבא cd"
const std::vector<std::string> kPastTheRun = {
    "Home", "ArrowRight", "ArrowRight", "ArrowRight", "ArrowRight", "ArrowRight", "ArrowRight"};
std::vector<std::string> keysThen(std::vector<std::string> keys, std::string last) {
    keys.push_back(std::move(last));
    return keys;
}

INSTANTIATE_TEST_SUITE_P(
    DirectionBoundaries, InputFieldEditing,
    ::testing::Values(EditCase{"BackspaceAfterTheLatinEndOfARightToLeftField",
                               kRtlField,
                               {"End", "ArrowLeft", "ArrowRight", "Backspace"},
                               "مرحبا ab",
                               8},
                      EditCase{"LatinTypedAfterTheLatinEndOfARightToLeftField",
                               kRtlField,
                               {"End", "ArrowLeft", "ArrowRight", "d"},
                               kRtlField + "d",
                               10},
                      EditCase{"ArabicTypedThereGoesBetweenTheLatinWordAndTheSpace",
                               kRtlField,
                               {"End", "ب"},
                               "مرحبا بabc",
                               7},
                      EditCase{"LatinTypedRightOfAHebrewRun", kHebrewInside,
                               keysThen(kPastTheRun, "x"), "ab אבגx cd", 7},
                      EditCase{"HebrewTypedRightOfAHebrewRun", kHebrewInside,
                               keysThen(kPastTheRun, "ש"), "ab שאבג cd", 4},
                      EditCase{"LatinTypedThereComingFromTheRight",
                               kHebrewInside,
                               {"End", "ArrowLeft", "ArrowLeft", "ArrowLeft", "x"},
                               "ab אבגx cd",
                               7}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(InputFieldTest, CaretSetInsideAClusterGoesToItsStart) {
    // The accented letter covers code points 0 to 2 and the flag 2 to 4, so 1 and 3 both fall
    // inside a cluster.
    field->setText("e\u0301" + kFlag);
    field->setCaretPosition(1);
    EXPECT_EQ(field->caretPosition(), 0);
    field->setCaretPosition(3);
    EXPECT_EQ(field->caretPosition(), 2);
    // Past the end, the position is clamped to the text's length of 4.
    field->setCaretPosition(9);
    EXPECT_EQ(field->caretPosition(), 4);
}

// --- EventTrigger ---

TEST_F(UiTest, EventTriggerRunsMatchingEntriesAndPassesOtherKindsUp) {
    auto& parent = image("Parent", *canvasObject, {0, 0}, {200, 200});
    auto& child = image("Child", parent);
    // Notes the events that reach the parent, to be read back through take() as "Parent." and the
    // event's name.
    recorder(parent);
    auto& trigger = EventTrigger::findOrAdd(child);
    EXPECT_EQ(&EventTrigger::findOrAdd(child), &trigger);
    Trace runs;
    const Connection connection8 =
        trigger.entry(EventKind::PointerClick).callback.subscribe([&](BaseEventData&) {
            runs.push_back("click 1");
        });
    // addEntry() makes a second entry for the same kind. Its listener throws, and the other
    // entry's listeners must run all the same.
    const Connection connection9 =
        trigger.addEntry(EventKind::PointerClick).callback.subscribe([&](BaseEventData&) {
            throw std::runtime_error("trigger listener failed");
        });
    // A listener added to the existing entry later.
    const Connection connection10 =
        trigger.entry(EventKind::PointerClick).callback.subscribe([&](BaseEventData&) {
            // entry() finds the entry made earlier instead of a new one, so this runs right after
            // "click 1".
            runs.push_back("click 1b");
        });
    tap(kCentre);
    EXPECT_EQ(runs, (Trace{"click 1", "click 1b"}));
    EXPECT_EQ(engine.log().countContaining("trigger listener failed"), 1u);
    // The trigger has no down or drag entry, so those went to the parent.
    const Trace t = take();
    EXPECT_NE(std::find(t.begin(), t.end(), "Parent.PointerDown"), t.end());
    EXPECT_NE(std::find(t.begin(), t.end(), "Parent.InitializePotentialDrag"), t.end());
    // The trigger has click entries, so the click is handled at the child and must not go further
    // up.
    EXPECT_EQ(std::find(t.begin(), t.end(), "Parent.PointerClick"), t.end());
}

}  // namespace
}  // namespace hw::ui::test

namespace hw::ui::test {
namespace {

// The canvas keeps its graphics list between frames; every change of what it holds shows.
TEST_F(UiTest, TheGraphicsListFollowsEveryChangeOfTheHierarchy) {
    // Asks the canvas afresh on each call, so every check below compares the list right after one
    // kind of change.
    auto names = [&] {
        std::vector<std::string> out;
        for (const Graphic* g : canvas->graphicsInDrawOrder())
            out.push_back(g->gameObject().name());
        return out;
    };
    SceneObject& a = image("A", *canvasObject);
    SceneObject& b = image("B", *canvasObject);
    EXPECT_EQ(names(), (std::vector<std::string>{"A", "B"}));
    // The first sibling is drawn first, so B moves ahead of A.
    b.transform().setSiblingIndex(0);
    EXPECT_EQ(names(), (std::vector<std::string>{"B", "A"}));
    a.setActive(false);
    EXPECT_EQ(names(), (std::vector<std::string>{"B"}));
    a.setActive(true);
    // Here only the component is off while its object stays active; that alone takes B out of the
    // list.
    b.getComponent<Image>()->setEnabled(false);
    EXPECT_EQ(names(), (std::vector<std::string>{"A"}));
    SceneObject& elsewhere = engine.createObject("Elsewhere");
    // The new parent is outside the canvas, so A leaves the list. B is still disabled, which
    // leaves it empty.
    a.transform().setParent(&elsewhere.transform());
    EXPECT_EQ(names(), (std::vector<std::string>{}));
    SceneObject& c = image("C", *canvasObject);
    // The list is not read between the creation of C and its destruction, and must hold no pointer
    // to the destroyed graphic afterwards.
    engine.destroyImmediate(c);
    EXPECT_EQ(names(), (std::vector<std::string>{}));
}

}  // namespace
}  // namespace hw::ui::test
