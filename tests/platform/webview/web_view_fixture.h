/*
 * Runs web view tests against simulated pages, with time moving only when a test steps the engine,
 * a sixtieth of a second per frame. A test usually takes a view from readyView, then calls load,
 * which asks for an address and steps until the page has committed it. Tests that click or type
 * call step or settle themselves before they look at the result.
 */
#pragma once
// An engine with the sim web backend on tests/platform/web/data/site.json.

#include "platform/engine/engine.h"
#include "platform/io/engine_with.h"
#include "platform/web/dispatcher.h"
#include "platform/web/sim/sim_backend.h"
#include "platform/web/web_platform.h"
#include "platform/webview/register_module.h"
#include "platform/webview/web_view.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

namespace hw::webview::testing {

inline std::filesystem::path dataFile(const std::string& name) {
    return std::filesystem::path(HW_WEB_TEST_DATA) / name;
}

class WebFixture : public ::testing::Test {
protected:
    WebFixture() {
        engine.log().setConsole(false);
        auto backend = web::sim::SimBackend::fromFile(dataFile("site.json"));
        // Taken before the move below hands the backend over; this pointer owns nothing.
        sim = backend.get();
        web::installWebPlatform(engine, std::move(backend));
    }

    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine.step(1.0f / 60);
    }

    WebView& readyView(float width = 1.0584f, float height = 0.6615f) {
        WebView& view = WebView::instantiate(engine, width, height);
        // Bounded, so a page that never initializes fails the test instead of hanging it.
        for (int i = 0; i < 10 && !view.isInitialized(); ++i) step();
        EXPECT_TRUE(view.isInitialized());
        return view;
    }

    // Needs a view that has a page; the reference cast throws std::bad_cast if that page is not a
    // simulated one.
    static web::sim::SimPage& pageOf(const WebView& view) {
        return dynamic_cast<web::sim::SimPage&>(*view.page());
    }

    // Steps until the page has committed what it was asked to do.
    void settle(const WebView& view) {
        for (int i = 0; i < 10 && pageOf(view).loading(); ++i) step();
        step();  // the drain that delivers the commit's notifications
    }

    void load(WebView& view, const std::string& url) {
        view.loadUrl(url);
        settle(view);
    }

    io::EngineWith<webview::registerModule> engine;
    web::sim::SimBackend* sim = nullptr;
};

}  // namespace hw::webview::testing
