// Material changer: the ring of buttons, opening and closing the menu, the 0.3 s button
// enable, hover preview and press, and set-ups that make no buttons.
#include "materials/material_changer.h"
#include "materials/material_changer_button.h"
#include "materials/material_changer_menu.h"

#include "materials/register_module.h"
#include "platform/engine/engine.h"
#include "platform/engine/transform.h"
#include "platform/io/engine_with.h"
#include "platform/render/material.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace hw::materials {
namespace {

// Builds a small scene by hand and calls the pointer handlers directly, so no input system is
// involved and each test fixes which events fall into the same frame. The fixture makes a gem with
// a changer plus button and menu templates; opening the menu clones them, and the tests then read
// the clones back by index. Handlers act at once, while start-up, the enable delay, the close
// check and destruction need a step, so where frames() stands in a test matters. With 0.05 s per
// step, the 0.3 s delay is six steps.
constexpr float kDt = 0.05f;

class MaterialMenuTest : public ::testing::Test {
protected:
    MaterialMenuTest() {
        engine.log().setConsole(false);
        // Tests address materials by index: 0 is Ruby, 1 Jade, 2 Sapphire and 3 Gold. The ring
        // case with eight materials uses the whole list.
        for (const char* name :
             {"Ruby", "Jade", "Sapphire", "Gold", "Chalk", "Slate", "Rose", "Mint"}) {
            palette.push_back(render::Material::withShader("Unlit/Color"));
            palette.back()->setName(name);
        }
        // Differs from every palette entry, so a swatch that was never repainted can be told from
        // one that was.
        swatchDefault = render::Material::withShader("Unlit/Color");

        // Objects made under templates() are not found by findObjectsOfType, which is why tests
        // can expect zero buttons or a single menu while the templates exist.
        SceneObject& button = engine.createObjectIn(engine.templates(), "Button");
        button.addComponent<ui::RectTransform>();
        buttonTemplate = &button.addComponent<MaterialChangerButton>();
        SceneObject& swatch = engine.createObject("Swatch", &button.transform());
        swatch.addComponent<render::MeshFilter>();
        swatch.addComponent<render::MeshRenderer>().setSharedMaterial(
            Ref<render::Material>(swatchDefault.get()));
        SceneObject& title = engine.createObject("Title", &button.transform());
        title.addComponent<ui::RectTransform>();
        title.addComponent<ui::Text>();

        SceneObject& menu = engine.createObjectIn(engine.templates(), "Menu");
        menuTemplate = &menu.addComponent<MaterialChangerMenu>();
        menuTemplate->buttonTemplate = Ref<MaterialChangerButton>(buttonTemplate);
        // Must be the menu's first child: the button container is looked up as child 0.
        engine.createObject("Buttons", &menu.transform()).addComponent<ui::RectTransform>();

        gem = &engine.createObject("Gem");
        gem->transform().setPositionAndRotation(Vec3(1, 2, 3), math::euler(0, 30, 0));
        // Created before Model because the changer takes child 0 as its hover area. Swapping the
        // two would make it scale and switch off the model instead.
        hover = &engine.createObject("Hover", &gem->transform());
        // A scale other than 1 and other than the 0.85 of an open menu, so restoring it on close
        // can be checked.
        hover->transform().setLocalScale(Vec3(0.25f));
        SceneObject& model = engine.createObject("Model", &gem->transform());
        model.addComponent<render::MeshFilter>();
        target = &model.addComponent<render::MeshRenderer>();
        // The gem starts as Ruby, so palette[0] means "nothing was applied" in the tests below.
        target->setSharedMaterial(Ref<render::Material>(palette[0].get()));
        changer = &gem->addComponent<MaterialChanger>();
        changer->menuTemplate = Ref<MaterialChangerMenu>(menuTemplate);
        changer->objectToChange = Ref<render::Renderer>(target);
        useMaterials(5);
        engine.step(kDt);  // start: the hover area is taken
    }

    // Replaces the changer's list with the first `count` palette entries. The index is unchecked,
    // so `count` may be at most 8. Call it before the menu is opened.
    void useMaterials(int count) {
        changer->materials.clear();
        for (int i = 0; i < count; ++i) {
            const render::Material& m = *palette[static_cast<std::size_t>(i)];
            changer->materials.push_back(
                {m.name(), Ref<render::Material>(palette[static_cast<std::size_t>(i)].get())});
        }
    }
    void frames(int n = 1) {
        for (int i = 0; i < n; ++i) engine.step(kDt);
    }
    MaterialChangerMenu* menu() const { return changer->currentMenu.get(); }
    // Collects the open menu's buttons in child order, so buttons()[i] belongs to materials[i].
    // Without a menu the list is empty. It goes through container(), so it does not suit a menu
    // whose container was removed. The pointers die with the menu.
    std::vector<MaterialChangerButton*> buttons() const {
        std::vector<MaterialChangerButton*> out;
        if (!menu()) return out;
        for (Transform* t : menu()->container()->children()) {
            out.push_back(t->gameObject().getComponent<MaterialChangerButton>());
        }
        return out;
    }
    render::Material* shown() const { return target->sharedMaterial().get(); }
    // Opens the menu and waits until its buttons are enabled.
    void openEnabled() {
        changer->OnPointerEnter();
        // The first step starts the buttons and the other seven give them 0.35 s, just past the
        // 0.3 s delay.
        frames(8);  // 0.4 s
        // A failed ASSERT here leaves only this helper; the calling test runs on. An empty button
        // list would pass.
        for (auto* b : buttons()) ASSERT_TRUE(b->buttonEnabled);
    }

    // Declared first, so it is destroyed last, after the materials. Those belong to the
    // unique_ptrs below; the scene only refers to them.
    io::EngineWith<materials::registerModule> engine;
    std::vector<std::unique_ptr<render::Material>> palette;
    std::unique_ptr<render::Material> swatchDefault;
    MaterialChangerButton* buttonTemplate = nullptr;
    MaterialChangerMenu* menuTemplate = nullptr;
    SceneObject* gem = nullptr;
    SceneObject* hover = nullptr;
    render::MeshRenderer* target = nullptr;
    MaterialChanger* changer = nullptr;
};

// Compares each component separately. The default tolerance covers the rounding in the slot
// tables, such as 43.3 for 43.301; a tolerance of 0 asks for exact equality.
void expectNear(const Vec3& actual, const Vec3& expected, float tolerance = 0.05f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// One ring layout. With autoSpace the circle is divided by the number of materials and
// numberOfButtons has no effect on the spacing; without it, numberOfButtons sets the division.
struct RingCase {
    const char* name;
    bool autoSpace;
    int numberOfButtons;
    int materials;
    std::vector<Vec3> slots;  // button i sits on slots[i % slots.size()]
};

// The table of the default ring: six slots of radius 50, clockwise from the top.
const std::vector<Vec3> kSixSlots = {{0, 50, 0},  {43.3f, 25, 0},   {43.3f, -25, 0},
                                     {0, -50, 0}, {-43.3f, -25, 0}, {-43.3f, 25, 0}};

class RingTest : public MaterialMenuTest, public ::testing::WithParamInterface<RingCase> {};

// Slot i of n lies at 360 * i / n degrees clockwise from the top, at x = 50 sin and y = 50 cos.
// For i = 1 and n = 6 that is 60 degrees, (43.3, 25); for n = 5 it is 72 degrees, (47.55, 15.45).
TEST_P(RingTest, ButtonsSitOnTheirSlotsClockwiseFromTheTop) {
    const RingCase& c = GetParam();
    // Settings go into the template before opening, because the menu is a clone of it.
    menuTemplate->autoSpaceButtons = c.autoSpace;
    menuTemplate->numberOfButtons = c.numberOfButtons;
    useMaterials(c.materials);
    changer->OnPointerEnter();
    const auto made = buttons();
    ASSERT_EQ(made.size(), static_cast<std::size_t>(c.materials));
    // No step has run, so placing happens inside OnPointerEnter. For autoSpaceEmpty the loop body
    // never runs, which also keeps the modulo from dividing by zero.
    for (std::size_t i = 0; i < made.size(); ++i) {
        SCOPED_TRACE("button " + std::to_string(i));
        expectNear(made[i]->transform().localPosition(), c.slots[i % c.slots.size()]);
    }
}

// Eight materials on six slots put button 6 on slot 0 and button 7 on slot 1. Two materials on six
// slots stay on slots 0 and 1 rather than spreading out. The lambda turns the case name into the
// test name, so names must be unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    Slots, RingTest,
    ::testing::Values(
        RingCase{"sixDefaultSlots", false, 6, 6, kSixSlots},
        // Past numberOfButtons the ring starts again at the top.
        RingCase{"wrapPastTheSlots", false, 6, 8, kSixSlots},
        RingCase{"fewerMaterialsThanSlots", false, 6, 2, kSixSlots},
        RingCase{"autoSpaceFour", true, 6, 4, {{0, 50, 0}, {50, 0, 0}, {0, -50, 0}, {-50, 0, 0}}},
        RingCase{"autoSpaceFive",
                 true,
                 6,
                 5,
                 {{0, 50, 0},
                  {47.55f, 15.45f, 0},
                  {29.39f, -40.45f, 0},
                  {-29.39f, -40.45f, 0},
                  {-47.55f, 15.45f, 0}}},
        RingCase{"autoSpaceEmpty", true, 6, 0, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MaterialMenuTest, EnteringOpensOneMenuAtTheObjectWithAButtonPerMaterial) {
    changer->OnPointerEnter();
    ASSERT_NE(menu(), nullptr);
    EXPECT_TRUE(changer->pointerOverMenu);
    expectNear(menu()->transform().position(), gem->transform().position(), 1e-4f);
    EXPECT_TRUE(math::approxEqual(menu()->transform().rotation(), gem->transform().rotation()));
    // Opening enlarges the hover area from 0.25 to 0.85.
    expectNear(hover->transform().localScale(), Vec3(0.85f), 1e-6f);

    const auto made = buttons();
    ASSERT_EQ(made.size(), 5u);
    for (std::size_t i = 0; i < made.size(); ++i) {
        const MaterialChangerButton& b = *made[i];
        EXPECT_EQ(b.title, palette[i]->name());
        EXPECT_EQ(b.material.get(), palette[i].get());
        EXPECT_EQ(b.obj.get(), changer);
        EXPECT_EQ(b.getComponent<ui::RectTransform>()->sizeDelta, Vec2(50, 50));
        expectNear(b.transform().localScale(), Vec3(1), 1e-6f);
        EXPECT_TRUE(math::approxEqual(b.transform().rotation(), menu()->transform().rotation()));
    }

    // A second enter while the menu is open makes no second menu.
    MaterialChangerMenu* first = menu();
    // Cleared by hand so that the check below proves the second enter sets it again.
    changer->pointerOverMenu = false;
    changer->OnPointerEnter();
    EXPECT_TRUE(changer->pointerOverMenu);
    EXPECT_EQ(menu(), first);
    EXPECT_EQ(engine.findObjectsOfType<MaterialChangerMenu>().size(), 1u);

    // At start-up the container collapses; each button shows its swatch and title.
    frames();
    expectNear(menu()->container()->localScale(), Vec3(0), 0);
    for (std::size_t i = 0; i < made.size(); ++i) {
        EXPECT_EQ(made[i]->childRenderer->sharedMaterial().get(), palette[i].get());
        EXPECT_EQ(made[i]->gameObject().getComponentInChildren<ui::Text>()->text,
                  palette[i]->name());
    }
}

TEST_F(MaterialMenuTest, ForTheFirstTenthsOfASecondOnlyAPressActs) {
    changer->OnPointerEnter();
    frames();  // the buttons start
    MaterialChangerButton& jade = *buttons()[1];
    MaterialChangerButton& gold = *buttons()[3];

    // Moving from the object onto a button: no preview yet.
    changer->OnPointerExit();
    // The button is not enabled yet: entering it records the pointer but leaves the gem's material
    // alone.
    jade.OnPointerEnter();
    frames();
    EXPECT_EQ(shown(), palette[0].get());
    EXPECT_TRUE(changer->pointerOverButton);
    // Leaving it starts no close check: the hover area stays although the pointer is nowhere.
    jade.OnPointerExit();
    frames();
    EXPECT_FALSE(changer->pointerOverButton);
    EXPECT_TRUE(hover->activeSelf());
    // A press applies at once.
    gold.OnPointerDown();
    EXPECT_EQ(shown(), palette[3].get());

    // Two steps had already passed since the start, so this makes seven, or 0.35 s.
    frames(5);  // 0.3 s have passed since the buttons started
    EXPECT_TRUE(jade.buttonEnabled);
    // The earlier enter was ignored, so a new one is needed for a preview. It replaces the pressed
    // Gold: a press does not lock the material.
    jade.OnPointerEnter();
    EXPECT_EQ(shown(), palette[1].get());
}

TEST_F(MaterialMenuTest, LeavingEverythingSwitchesTheHoverAreaOffAtTheEndOfTheFrame) {
    openEnabled();
    MaterialChangerButton& sapphire = *buttons()[2];

    // From the object straight onto a button in one frame: the area stays.
    changer->OnPointerExit();
    // Exit and enter come without a step between them, so the check at the end of the frame
    // already finds the pointer on the button.
    sapphire.OnPointerEnter();
    frames();
    EXPECT_TRUE(hover->activeSelf());
    EXPECT_EQ(shown(), palette[2].get());

    // From the button back onto the object in one frame: the area stays too.
    sapphire.OnPointerExit();
    changer->OnPointerEnter();
    frames();
    EXPECT_TRUE(hover->activeSelf());

    // Onto the button, then off it: the area goes, the preview stays, the menu stays open.
    changer->OnPointerExit();
    sapphire.OnPointerEnter();
    frames();
    sapphire.OnPointerExit();
    EXPECT_TRUE(hover->activeSelf());  // only at the end of the frame
    frames();
    EXPECT_FALSE(hover->activeSelf());
    EXPECT_EQ(shown(), palette[2].get());
    EXPECT_NE(menu(), nullptr);
}

TEST_F(MaterialMenuTest, DestroyMenuRestoresTheHoverAreaAndTheNextEnterOpensANewMenu) {
    openEnabled();
    MaterialChangerButton& gold = *buttons()[3];
    changer->OnPointerExit();
    gold.OnPointerEnter();
    frames();
    // Leaving in a frame of its own is what switches the hover area off, so that DestroyMenu has
    // something to restore.
    gold.OnPointerExit();
    frames();
    ASSERT_FALSE(hover->activeSelf());

    SceneObject* old = &menu()->gameObject();
    // Turns false once the object is destroyed, so the test never has to touch the dangling raw
    // pointer.
    const Ref<SceneObject> oldRef(old);
    // The menu reference, hover area and scale are reset at once; the objects themselves go during
    // the next step.
    changer->DestroyMenu();
    EXPECT_EQ(menu(), nullptr);
    EXPECT_TRUE(hover->activeSelf());
    expectNear(hover->transform().localScale(), Vec3(0.25f), 1e-6f);
    frames();
    EXPECT_FALSE(oldRef);  // the menu and its buttons are gone
    EXPECT_TRUE(engine.findObjectsOfType<MaterialChangerButton>().empty());

    changer->OnPointerEnter();
    ASSERT_NE(menu(), nullptr);
    EXPECT_EQ(buttons().size(), 5u);
    // Gold was only hovered, never pressed, so a preview outlives the menu too.
    EXPECT_EQ(shown(), palette[3].get());  // the chosen material stays
}

TEST_F(MaterialMenuTest, MaterialListWithAGapKeepsTheSlotAndChangesNothing) {
    // Only the material is removed; the entry keeps its name, which the warning quotes.
    changer->materials[1].material = nullptr;
    changer->OnPointerEnter();
    frames(8);
    ASSERT_EQ(buttons().size(), 5u);
    MaterialChangerButton& empty = *buttons()[1];
    empty.OnPointerEnter();
    empty.OnPointerDown();
    EXPECT_EQ(shown(), palette[0].get());
    EXPECT_EQ(empty.childRenderer->sharedMaterial().get(), swatchDefault.get());
    EXPECT_EQ(engine.log().countContaining("MaterialChanger on 'Gem': materials[1] (\"Jade\") has "
                                           "no material; its button changes nothing"),
              1u);
}

struct BadMenuCase {
    const char* name;
    // A plain function pointer, so the lambdas below cannot capture and must reach everything
    // through `menu`.
    void (*breakIt)(MaterialChangerMenu& menu);
    const char* message;
};

class BadMenuTest : public MaterialMenuTest, public ::testing::WithParamInterface<BadMenuCase> {};

TEST_P(BadMenuTest, MakesNoButtonsAndSaysWhy) {
    GetParam().breakIt(*menuTemplate);
    changer->OnPointerEnter();
    frames(8);
    ASSERT_NE(menu(), nullptr);
    // Searches the whole scene instead of calling buttons(), since the noContainer case leaves no
    // container to walk.
    EXPECT_TRUE(engine.findObjectsOfType<MaterialChangerButton>().empty());
    EXPECT_EQ(engine.log().countContaining(std::string("MaterialChangerMenu on 'Menu (Clone)': ") +
                                           GetParam().message + "; no buttons made"),
              1u);

    // The object still opens and closes.
    changer->OnPointerExit();
    frames();
    EXPECT_FALSE(hover->activeSelf());
    changer->DestroyMenu();
    EXPECT_TRUE(hover->activeSelf());
}

INSTANTIATE_TEST_SUITE_P(
    SetUps, BadMenuTest,
    ::testing::Values(
        BadMenuCase{"noContainer",
                    [](MaterialChangerMenu& m) {
                        // Must be immediate: the template is cloned right afterwards, and a child
                        // merely marked for destruction could still be there.
                        m.engine().destroyImmediate(m.transform().child(0)->gameObject());
                    },
                    "no button container (child 0)"},
        BadMenuCase{"noButtonTemplate", [](MaterialChangerMenu& m) { m.buttonTemplate = nullptr; },
                    "no buttonTemplate"},
        BadMenuCase{"zeroButtonSize", [](MaterialChangerMenu& m) { m.buttonSize = 0; },
                    "buttonSize must be above 0, not 0"},
        BadMenuCase{"negativeButtonSize", [](MaterialChangerMenu& m) { m.buttonSize = -5; },
                    "buttonSize must be above 0, not -5"},
        BadMenuCase{"zeroRadius", [](MaterialChangerMenu& m) { m.distanceFromCenter = 0; },
                    "distanceFromCenter must be above 0, not 0"},
        BadMenuCase{"negativeRadius", [](MaterialChangerMenu& m) { m.distanceFromCenter = -2.5f; },
                    "distanceFromCenter must be above 0, not -2.5"},
        BadMenuCase{"noSlots", [](MaterialChangerMenu& m) { m.numberOfButtons = 0; },
                    "numberOfButtons must be above 0, not 0"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MaterialMenuTest, WithoutMenuTemplateOrHoverAreaNothingBreaks) {
    changer->menuTemplate = nullptr;
    changer->OnPointerEnter();
    EXPECT_EQ(menu(), nullptr);
    EXPECT_EQ(engine.log().countContaining("MaterialChanger on 'Gem': no menuTemplate"), 1u);

    SceneObject& bare = engine.createObject("Bare");
    auto& lone = bare.addComponent<MaterialChanger>();
    lone.menuTemplate = Ref<MaterialChangerMenu>(menuTemplate);
    // The missing hover area is reported when the component starts, hence the step before the
    // check.
    frames();
    EXPECT_EQ(engine.log().countContaining("MaterialChanger on 'Bare': no hover area (child 0)"),
              1u);
    // This changer also has no materials and no objectToChange, so the whole open, leave and close
    // sequence runs on an almost empty set-up.
    lone.OnPointerEnter();
    lone.OnPointerExit();
    frames();
    lone.DestroyMenu();
    EXPECT_EQ(lone.currentMenu.get(), nullptr);
}

}  // namespace
}  // namespace hw::materials
