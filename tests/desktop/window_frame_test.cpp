// The frame in a real window of any shape: drawn at the largest size that fits, centred,
// clipped to its own rectangle, with black bars where the window's shape differs.
// These cases need a display; they run when HEXBREW_WINDOW_TESTS is set (ctest runs
// them on a virtual X display) and are skipped otherwise.

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/app.h"
#include "engine/graph/stage.h"
#include "engine/sdl/sdl_window.h"
#include "engine/testkit/harness.h"

namespace {

struct Pixel {
    int r = 0, g = 0, b = 0;
};

class WindowFrame : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!std::getenv("HEXBREW_WINDOW_TESTS"))
            GTEST_SKIP() << "needs a display (HEXBREW_WINDOW_TESTS)";
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        harness = std::make_unique<ge::Harness>();
        ge::App::get().setFrameSize({622, 1280});
        ge::App::get().setDesignResolution({720, 1280}, ge::FitPolicy::fixedHeight);
        ge::WindowConfig config;
        config.vsync = false;
        std::string error;
        window = ge::SdlWindow::open(config, error);
        ASSERT_NE(window, nullptr) << error;
    }
    void TearDown() override {
        window.reset();
        harness.reset();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    void resize(int w, int h) {
        SDL_SetWindowSize(window->handle(), w, h);
        for (int i = 0; i < 20; ++i) {
            SDL_PumpEvents();
            SDL_Delay(5);
        }
    }

    /// Draws `root` into the window's back buffer and reads it back.
    std::vector<Pixel> draw(const ge::Element* root, int& w, int& h) {
        SDL_Renderer* sdl = window->renderer().sdl();
        SDL_GetRendererOutputSize(sdl, &w, &h);
        window->renderer().setView(window->view());
        window->renderer().drawFrame(root);
        std::vector<Uint32> raw(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
        EXPECT_EQ(SDL_RenderReadPixels(sdl, nullptr, SDL_PIXELFORMAT_ARGB8888, raw.data(), w * 4),
                  0)
            << SDL_GetError();
        std::vector<Pixel> out(raw.size());
        for (std::size_t i = 0; i < raw.size(); ++i)
            out[i] = {static_cast<int>(raw[i] >> 16 & 255), static_cast<int>(raw[i] >> 8 & 255),
                      static_cast<int>(raw[i] & 255)};
        SDL_RenderPresent(sdl);
        return out;
    }

    std::unique_ptr<ge::Harness> harness;
    std::unique_ptr<ge::SdlWindow> window;
};

TEST_F(WindowFrame, TheFrameIsCentredAtTheLargestSizeAndClippedWithBlackBars) {
    // The screen: blue all over, and a red band three times as wide as the frame.
    ge::Stage* stage = harness->stage();
    stage->addChild(ge::ColourLayer::create({0, 0, 255, 255}));
    ge::ColourLayer* band = ge::ColourLayer::create({255, 0, 0, 255});
    band->setSize({3000, 200});
    band->setPosition(-1000, 540);
    stage->addChild(band);

    struct Case {
        int w, h;
    };
    // Landscape windows, the starting window, a square and a tall one.
    for (const Case& c : {Case{373, 768}, Case{1000, 500}, Case{1600, 900}, Case{373, 768},
                          Case{700, 700}, Case{300, 1100}, Case{1000, 500}}) {
        SCOPED_TRACE(testing::Message() << c.w << " x " << c.h);
        resize(c.w, c.h);
        int ow = 0, oh = 0;
        std::vector<Pixel> px = draw(stage, ow, oh);
        ASSERT_EQ(px.size(), static_cast<std::size_t>(ow) * static_cast<std::size_t>(oh));
        auto at = [&](int x, int y) {
            x = std::clamp(x, 0, ow - 1);
            y = std::clamp(y, 0, oh - 1);
            return px[static_cast<std::size_t>(y) * static_cast<std::size_t>(ow) +
                      static_cast<std::size_t>(x)];
        };
        const ge::OutputView v = window->view();
        const float fw = 622 * v.scale, fh = 1280 * v.scale;
        EXPECT_NEAR(v.scale, std::min(ow / 622.0f, oh / 1280.0f), 1e-4)
            << "the largest size that fits";
        EXPECT_NEAR(v.offsetX, (ow - fw) / 2, 0.5) << "centred";
        EXPECT_NEAR(v.offsetY, (oh - fh) / 2, 0.5);
        // Inside the frame: the screen; outside it: black, also where the band reaches.
        const int midX = ow / 2, bandY = static_cast<int>(v.offsetY + (1280 - 640) * v.scale);
        const Pixel inside = at(midX, static_cast<int>(v.offsetY + 100 * v.scale));
        EXPECT_EQ(inside.b, 255);
        EXPECT_EQ(at(midX, bandY).r, 255);
        if (v.offsetX >= 2) {
            const int left = static_cast<int>(v.offsetX) - 2,
                      right = static_cast<int>(v.offsetX + fw) + 2;
            for (int x : {0, left, right, ow - 1}) {
                const Pixel p = at(x, bandY);
                EXPECT_EQ(p.r + p.g + p.b, 0) << "a bar at x " << x;
            }
            EXPECT_EQ(at(left + 4, bandY).r, 255) << "the frame starts right after its bar";
        }
        if (v.offsetY >= 2) {
            const Pixel top = at(midX, 0), bottom = at(midX, oh - 1);
            EXPECT_EQ(top.r + top.g + top.b, 0);
            EXPECT_EQ(bottom.r + bottom.g + bottom.b, 0);
        }
    }
}

TEST_F(WindowFrame, TheMouseGoesThroughTheSameFit) {
    resize(1000, 500);
    const ge::OutputView v = window->view();
    // The frame's corners and centre, there and back.
    for (ge::Pt2 f : {ge::Pt2{0, 0}, ge::Pt2{622, 1280}, ge::Pt2{311, 640}}) {
        const ge::Pt2 w = window->frameToWindow(f);
        const ge::Pt2 back = window->windowToFrame(w);
        EXPECT_NEAR(back.x, f.x, 0.01);
        EXPECT_NEAR(back.y, f.y, 0.01);
    }
    EXPECT_GT(window->frameToWindow({0, 0}).x, 100) << "a bar on the left, scale " << v.scale;
}

}  // namespace
