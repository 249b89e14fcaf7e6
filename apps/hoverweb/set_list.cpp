/*
 * Writes each entry of a scenario's set list into one component field, in list order, so a later
 * entry for the same field wins. The target is looked up in the live scenes first and only then as
 * a template file. The first wrong entry throws, and fields written before it keep their new
 * values.
 */
#include "apps/hoverweb/set_list.h"

#include "platform/engine/engine.h"
#include "platform/io/asset_store.h"
#include "platform/io/scene_file.h"
#include "platform/io/state_dump.h"

#include <filesystem>
#include <memory>

namespace hw::app {

SceneObject* findInLiveScenes(Engine& engine, const std::string& path) {
    // If two scenes hold the same path, the one listed first in liveScenes() wins.
    for (Scene* s : engine.liveScenes()) {
        if (SceneObject* o = s->find(path)) return o;
    }
    return nullptr;
}

void applySetList(Engine& engine, const Scenario& scenario) {
    const std::string file = scenario.file.string();
    for (const SetEntry& e : scenario.set) {
        SceneObject* target = findInLiveScenes(engine, e.target);
        if (!target) {
            std::error_code ec;
            try {
                // With `ec`, a missing file reads as false instead of throwing, so it is reported
                // as an unknown target.
                if (!std::filesystem::is_regular_file(io::AssetStore::of(engine).resolve(e.target),
                                                      ec)) {
                    throw io::FileError(
                        file, e.jsonPath + ".target",
                        "no scene object or template at " + io::quotedText(e.target));
                }
            } catch (const std::invalid_argument& ex) {
                // A template path that leaves the asset root ("../../etc/passwd").
                throw io::FileError(file, e.jsonPath + ".target", ex.what());
            }
            // A template that is there but malformed reports its own file, path and reason.
            target = &io::loadTemplate(engine, e.target);
        }
        Component* component = nullptr;
        // There is no break, so a later match replaces an earlier one.
        for (const auto& c : target->components()) {
            if (c->typeName() == e.component) component = c.get();
        }
        if (!component) {
            throw io::FileError(file, e.jsonPath + ".component",
                                "\"" + e.target + "\" has no " + e.component);
        }
        // The reader takes a shared document and a pointer to its root, so the value is copied
        // into a document of its own.
        const auto doc = std::make_shared<const io::Json>(e.value);
        try {
            io::setField(*component, e.field,
                         io::JsonReader(doc, doc.get(), file, e.jsonPath + ".value"));
        } catch (const std::invalid_argument& ex) {
            throw io::FileError(file, e.jsonPath + ".field", ex.what());
        }
    }
}

}  // namespace hw::app
