/*
 * Registers the types that the io tests load and implements the component that logs its callbacks.
 * registerTestTypes ties JSON names to C++ members, so scene files depend on the strings given
 * here. Recorder appends to one shared list, from which a test reads the order of calls.
 */
#include "test_types.h"

#include "platform/engine/scene.h"
#include "platform/engine/scene_object.h"
#include "platform/io/reflection.h"

namespace hw::io::test {

// The list is created on first use and shared by every Recorder. Returning a reference lets a test
// clear it.
std::vector<std::string>& Recorder::events() {
    static std::vector<std::string> e;
    return e;
}

// An unset peer is tested first, so it logs " no-peer" and is never dereferenced.
void Recorder::awake() {
    // The peer (wherever it is in the file or copy) is already set and already live.
    const bool peerReady = peer && peer->gameObject().scene().isLive();
    events().push_back("awake " + gameObject().name() + (peerReady ? " peer" : " no-peer"));
}

void Recorder::onEnable() {
    events().push_back("enable " + gameObject().name());
}

void registerTestTypes(io::Registry& registry) {
    registerAsset<Swatch>(registry, "Swatch", {".swatch.json"},
                          [](const JsonReader& file, AssetStore&) {
                              // The file may hold just this member, and at("color") requires it to
                              // be there.
                              file.expectOnly({"color"});
                              auto s = std::make_unique<Swatch>();
                              s->color = file.at("color").asColor();
                              return s;
                          });
    // Needs no file: the callback makes a grey Swatch that scenes refer to by this name.
    registerBuiltinAsset<Swatch>(registry, "defaultSwatch", [] {
        auto s = std::make_unique<Swatch>();
        s->color = Color::gray();
        return s;
    });
    registerEnum<Mode>(registry, "Mode",
                       {{"Off", Mode::Off}, {"Slow", Mode::Slow}, {"Fast", Mode::Fast}});
    registerRecord<Info>(registry, "Info")
        .field("swatch", &Info::swatch)
        .field("owner", &Info::owner)
        .field("name", &Info::name)
        .field("count", &Info::count);
    // level is a property because level_ is private: loading goes through setLevel, so a written
    // 12 would be stored as 10.
    registerComponent<Probe>(registry, "Probe")
        .field("flag", &Probe::flag)
        .field("count", &Probe::count)
        .field("speed", &Probe::speed)
        .field("label", &Probe::label)
        .field("mode", &Probe::mode)
        .field("size", &Probe::size)
        .field("offset", &Probe::offset)
        .field("turn", &Probe::turn)
        .field("tint", &Probe::tint)
        .field("mask", &Probe::mask)
        .field("key", &Probe::key)
        .field("target", &Probe::target)
        .field("anchor", &Probe::anchor)
        .field("peer", &Probe::peer)
        .field("swatch", &Probe::swatch)
        .field("m_PlacedTemplate", &Probe::m_PlacedTemplate)
        .field("peers", &Probe::peers)
        .field("weights", &Probe::weights)
        .field("infos", &Probe::infos)
        .field("info", &Probe::info)
        .property("level", &Probe::level, &Probe::setLevel);
    registerComponent<Base>(registry, "Base").field("baseValue", &Base::baseValue);
    // Base has to be registered by now, or base<Base>() throws a logic_error.
    registerComponent<Derived>(registry, "Derived").base<Base>().field("extra", &Derived::extra);
    registerComponent<Marker>(registry, "Marker").field("note", &Marker::note);
    // Scene files must spell the type this way, with a small first letter. It has no fields.
    registerComponent<LowerNamed>(registry, "lowerNamed");
    registerComponent<Recorder>(registry, "Recorder").field("peer", &Recorder::peer);
}
}  // namespace hw::io::test
