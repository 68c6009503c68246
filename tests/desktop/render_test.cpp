// The SDL renderer, checked pixel by pixel: pictures land where the engine's transforms
// put them, with their tint and opacity; frames, text, discs and clip groups draw what
// they should and nothing where they should not. Every case runs on SDL's software
// renderer, and again, when HEXBREW_ACCELERATED_TESTS is set, on an accelerated one
// (the window's renderer, drawing into a texture that is read back; this needs a
// display). The same cases check the in-memory Cairo canvas of the shared library
// (engine/raster), which must draw what the desktop draws.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/app/app.h"
#include "engine/gfx/frames.h"
#include "engine/gfx/image_info.h"
#include "engine/graph/clipping.h"
#include "engine/graph/labels.h"
#include "engine/graph/picture.h"
#include "engine/graph/stage.h"
#include "engine/raster/raster_canvas.h"
#include "engine/render/draw_list.h"
#include "engine/sdl/offscreen.h"
#include "engine/testkit/harness.h"
#include "test_pictures.h"

namespace {

using ge::Pt2;
using ge::Rect;
using ge::Rgba8;

// The palette is fully opaque. The dark grey kBackground is what SetUp lays under each test's
// stage, so "nothing was drawn here" is checked as (30, 30, 30), which can't be mistaken for the
// zeroes of an empty buffer.
constexpr Rgba8 kRed{255, 0, 0, 255};
constexpr Rgba8 kGreen{0, 255, 0, 255};
constexpr Rgba8 kBlue{0, 0, 255, 255};
constexpr Rgba8 kYellow{255, 255, 0, 255};
constexpr Rgba8 kMagenta{255, 0, 255, 255};
constexpr Rgba8 kWhite{255, 255, 255, 255};
constexpr Rgba8 kBackground{30, 30, 30, 255};

// Sixteen characters of punctuation and digits per channel would be too many: four channels of up
// to three digits fit well inside the 48 bytes, and snprintf cuts rather than overruns if that
// ever changes.
std::string show(Rgba8 c) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "(%d, %d, %d, %d)", c.r, c.g, c.b, c.a);
    return buf;
}

::testing::AssertionResult near(Rgba8 got, Rgba8 want, int tolerance = 3) {
    auto off = [&](int a, int b) { return std::abs(a - b) > tolerance; };
    if (off(got.r, want.r) || off(got.g, want.g) || off(got.b, want.b))
        return ::testing::AssertionFailure() << "got " << show(got) << ", want " << show(want);
    return ::testing::AssertionSuccess();
}

/// A solid rectangle of the element's size (the engine has no such element itself).
class Box : public ge::Element {
public:
    // The colour's alpha goes in as the element's opacity, so it takes the same route as a
    // picture's opacity and comes back through draw's opacity argument.
    Box(Rect r, Rgba8 c) : r_(r) {
        setColour({c.r, c.g, c.b});
        setOpacity(c.a);
    }
    // Uses the opacity and colour handed in, not the ones set in the constructor, so whatever the
    // caller has worked out for this element ends up in the command. The rectangle stays in local
    // units and the transform travels beside it.
    void draw(ge::DrawList& out, const ge::Affine2& world, std::uint8_t opacity, ge::Rgb8 colour) const override {
        ge::DrawCommand c;
        c.kind = ge::DrawCommand::Kind::fill;
        c.transform = world;
        c.rect = r_;
        c.colour = {colour.r, colour.g, colour.b, opacity};
        out.push(c);
    }

private:
    Rect r_;
};

// A filled circle in the element's own space, sent to the renderer as a single disc command.
class Disc : public ge::Element {
public:
    Disc(Pt2 centre, float radius, Rgba8 c) : centre_(centre), radius_(radius) {
        setColour({c.r, c.g, c.b});
        setOpacity(c.a);
    }
    void draw(ge::DrawList& out, const ge::Affine2& world, std::uint8_t opacity, ge::Rgb8 colour) const override {
        ge::DrawCommand c;
        c.kind = ge::DrawCommand::Kind::disc;
        c.transform = world;
        // A disc command has no fields of its own for the circle: the rect's x and y carry the
        // centre and its w the radius, with the height left at 0.
        c.rect = {centre_.x, centre_.y, radius_, 0};
        c.colour = {colour.r, colour.g, colour.b, opacity};
        out.push(c);
    }

private:
    Pt2 centre_;
    float radius_;
};

/// Its children clipped: to a rectangle, to a disc (centre r.x, r.y, radius r.w), or
/// everywhere but a disc (inverted).
class ClipGroup : public ge::Element {
public:
    enum Stencil { rectangle, disc, hole };
    // A hole is stored as inverted with disc_ false, and a plain rectangle has both flags false.
    // Ids are chosen by the caller; groups that are open together in one tree are given different
    // ones in these tests.
    ClipGroup(Rect r, Stencil s, int id) : r_(r), inverted_(s == hole), disc_(s == disc), id_(id) {}
    // Opens the group. The tint and opacity are left unnamed because a clip only limits its
    // children and paints nothing itself.
    void draw(ge::DrawList& out, const ge::Affine2& world, std::uint8_t, ge::Rgb8) const override {
        ge::DrawCommand c;
        c.kind = ge::DrawCommand::Kind::clipBegin;
        c.transform = world;
        c.rect = r_;
        c.inverted = inverted_;
        c.discStencil = disc_;
        c.clipId = id_;
        out.push(c);
    }
    // Closes the group once the children have pushed their commands. The end must carry the same
    // id as the begin, since that is what ties the two together.
    void drawAfterChildren(ge::DrawList& out, const ge::Affine2& world) const override {
        ge::DrawCommand c;
        c.kind = ge::DrawCommand::Kind::clipEnd;
        c.transform = world;
        c.clipId = id_;
        out.push(c);
    }

private:
    Rect r_;
    bool inverted_;
    bool disc_;
    int id_;
};

/// Where a test draws, 200 x 200 pixels.
class Canvas {
public:
    virtual ~Canvas() = default;
    /// What the last draw did.
    struct Stats {
        int images = 0, texts = 0, groups = 0, skipped = 0;
    };
    // Counts are those of the latest draw only, not a running total, so read them before drawing
    // again.
    virtual Stats stats() const = 0;
    virtual void drawFrame(const ge::Element* root) = 0;
    virtual void draw(const ge::DrawList& list) = 0;
    // Coordinates are in frame pixels with row 0 at the top, whereas the tests think in world
    // points with y going up; atWorld converts between them.
    virtual Rgba8 pixel(int x, int y) const = 0;
    // Goes through pixel(), so it works the same for each backend. It is only an aid for looking
    // at frames: if the surface can't be made it returns quietly, and alpha is written as 255.
    void savePng(const std::string& path) const {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kSize, kSize, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!s) return;
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) {
                Rgba8 c = pixel(x, y);
                // The pitch is in bytes and may include padding, so it is divided by 4 to step
                // through 32-bit pixels.
                static_cast<Uint32*>(s->pixels)[y * s->pitch / 4 + x] = SDL_MapRGBA(s->format, c.r, c.g, c.b, 255);
            }
        IMG_SavePNG(s, path.c_str());
        SDL_FreeSurface(s);
    }
    // Must agree with the 200 x 200 frame set in SetUp and with the loops that scan the whole
    // canvas, otherwise world points and pixels no longer line up.
    static constexpr int kSize = 200;
};

// The backends report their counts in types of their own; this copies the four counters by name,
// so it accepts any type that has them.
template <class S>
Canvas::Stats statsOf(const S& s) {
    return {s.images, s.texts, s.groups, s.skipped};
}

// The SDL software path: forwards each call to the engine's offscreen canvas, whose pixels can be
// read without a window or a display.
class SoftwareCanvas : public Canvas {
public:
    SoftwareCanvas() : canvas_(kSize, kSize) {}
    bool ok() const { return canvas_.ok(); }
    // This method is const but needs the canvas's renderer, so the const is cast off; only the
    // counters are read through it.
    Stats stats() const override { return statsOf(const_cast<ge::OffscreenCanvas&>(canvas_).renderer()->lastStats()); }
    void drawFrame(const ge::Element* root) override { canvas_.drawFrame(root); }
    void draw(const ge::DrawList& list) override { canvas_.draw(list); }
    Rgba8 pixel(int x, int y) const override { return canvas_.pixel(x, y); }

private:
    ge::OffscreenCanvas canvas_;
};

/// An accelerated renderer of a hidden window, drawing into a texture.
class AcceleratedCanvas : public Canvas {
public:
    /// Empty when there is no display or no accelerated renderer (the reason in `why`).
    static std::unique_ptr<AcceleratedCanvas> open(std::string& why) {
        // Checked before SDL is touched, so a machine without a display gets a clear reason
        // instead of an SDL video error.
        const char* display = std::getenv("DISPLAY");
        if (!display || !*display) {
            why = "no display";
            return nullptr;
        }
        // Plain new, because the constructor is private and make_unique could not reach it. From
        // here on each early return destroys the half-built object, and the destructor releases
        // just the parts that were made.
        std::unique_ptr<AcceleratedCanvas> c(new AcceleratedCanvas());
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            why = std::string("no video: ") + SDL_GetError();
            return nullptr;
        }
        // Set only after the subsystem has started, so that the destructor's quit is matched by a
        // successful init.
        c->video_ = true;
        c->window_ = SDL_CreateWindow("render test", 0, 0, kSize, kSize, SDL_WINDOW_HIDDEN);
        if (c->window_)
            c->sdl_ = SDL_CreateRenderer(c->window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
        // Info starts zeroed and the flag is tested again after creation, so a renderer that
        // doesn't report itself as accelerated is refused rather than letting the tests run on the
        // wrong one.
        SDL_RendererInfo info{};
        if (!c->sdl_ || SDL_GetRendererInfo(c->sdl_, &info) != 0 || !(info.flags & SDL_RENDERER_ACCELERATED)) {
            // The error text is copied into why before the return, and so before the destructor
            // makes further SDL calls.
            why = std::string("no accelerated renderer: ") + SDL_GetError();
            return nullptr;
        }
        c->target_ = SDL_CreateTexture(c->sdl_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, kSize, kSize);
        // The texture becomes the render target before the engine's renderer is made and stays so,
        // which sends the drawing there and lets readBack take its pixels from it instead of from
        // a hidden window.
        if (!c->target_ || SDL_SetRenderTarget(c->sdl_, c->target_) != 0) {
            why = std::string("no target texture: ") + SDL_GetError();
            return nullptr;
        }
        c->renderer_ = std::make_unique<ge::SdlRenderer>(c->sdl_);
        return c;
    }
    // Takes things down in the reverse order of open: the engine's renderer uses sdl_, the texture
    // belongs to sdl_, and sdl_ belongs to the window. Each step is guarded because open may have
    // stopped halfway.
    ~AcceleratedCanvas() override {
        renderer_.reset();
        if (target_) SDL_DestroyTexture(target_);
        if (sdl_) SDL_DestroyRenderer(sdl_);
        if (window_) SDL_DestroyWindow(window_);
        if (video_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    Stats stats() const override { return statsOf(renderer_->lastStats()); }
    // Reads the pixels back right after drawing, so pixel() is a cheap lookup and the tests can
    // scan all 40,000 pixels without asking the graphics card again.
    void drawFrame(const ge::Element* root) override {
        renderer_->drawFrame(root);
        readBack();
    }
    void draw(const ge::DrawList& list) override {
        renderer_->draw(list);
        readBack();
    }
    Rgba8 pixel(int x, int y) const override {
        // Points off the canvas give transparent black instead of reading outside the vector. A
        // sample that misses the frame therefore fails a check against the background.
        if (x < 0 || y < 0 || x >= kSize || y >= kSize) return {0, 0, 0, 0};
        std::uint32_t p = pixels_[static_cast<std::size_t>(y * kSize + x)];
        // ARGB8888 packs alpha in the top byte and blue in the lowest: 0xFFFF0000 becomes (255, 0,
        // 0, 255). The casts keep the low eight bits of each shift.
        return {static_cast<std::uint8_t>(p >> 16), static_cast<std::uint8_t>(p >> 8), static_cast<std::uint8_t>(p),
                static_cast<std::uint8_t>(p >> 24)};
    }

private:
    AcceleratedCanvas() = default;
    // Clears the buffer first, so if SDL can't read the target the tests see zeroes and not the
    // previous frame. Rows are packed without padding, 200 * 4 = 800 bytes each, as pixel()
    // expects.
    void readBack() {
        pixels_.assign(static_cast<std::size_t>(kSize * kSize), 0);
        SDL_RenderReadPixels(sdl_, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels_.data(), kSize * 4);
    }

    bool video_ = false;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* sdl_ = nullptr;
    SDL_Texture* target_ = nullptr;
    std::unique_ptr<ge::SdlRenderer> renderer_;
    std::vector<std::uint32_t> pixels_;
};

/// The shared library's canvas: Cairo, no SDL.
class RasterCanvas : public Canvas {
public:
    RasterCanvas() : canvas_(kSize, kSize) {}
    bool ok() const { return canvas_.ok(); }
    Stats stats() const override { return statsOf(canvas_.lastStats()); }
    void drawFrame(const ge::Element* root) override { canvas_.drawFrame(root); }
    void draw(const ge::DrawList& list) override { canvas_.draw(list); }
    Rgba8 pixel(int x, int y) const override { return canvas_.pixel(x, y); }

private:
    ge::RasterCanvas canvas_;
};

// The test parameter: SetUp picks the Canvas to build from it, and the tests then work through the
// base class alone.
enum class Backend { software, accelerated, raster };

// GoogleTest finds this by its name and argument type when it prints a parameter. The same words
// become the ends of the test names through backendName, so they must stay plain letters.
void PrintTo(Backend b, std::ostream* os) {
    *os << (b == Backend::software ? "software" : b == Backend::raster ? "raster" : "accelerated");
}

// The fixture shared by all cases: one directory of test pictures per suite, and for each test a
// new harness, stage and canvas. The usual course is to add elements to stage_, call drawStage,
// then sample colours with at or atWorld.
class DesktopRender : public ::testing::TestWithParam<Backend> {
protected:
    static void SetUpTestSuite() {
        // Written once per suite, since the tests only read these pictures. The pointer is static
        // and raw, so TearDownTestSuite has to delete it, and that removes its owner before the
        // next backend's suite makes another.
        dir_ = new testpics::TempDir("render");
        const std::string& d = dir_->path();
        ASSERT_TRUE(testpics::writePng(d + "/red.png", 20, 20, {{0, 0, 20, 20, kRed}}));
        ASSERT_TRUE(testpics::writePng(d + "/white.png", 20, 20, {{0, 0, 20, 20, kWhite}}));
        // Quadrants, top-left origin: red, green / blue, yellow.
        ASSERT_TRUE(testpics::writePng(d + "/quad.png", 20, 20,
                                       {{0, 0, 10, 10, kRed}, {10, 0, 10, 10, kGreen},
                                        {0, 10, 10, 10, kBlue}, {10, 10, 10, 10, kYellow}}));
        // A sheet on magenta: a 20 x 10 quadrant picture upright at (20, 30), and the same
        // picture turned 90 degrees clockwise (10 x 20) at (10, 5).
        ASSERT_TRUE(testpics::writePng(
            d + "/sheet.png", 40, 40,
            {{0, 0, 40, 40, kMagenta},
             {20, 30, 10, 5, kRed}, {30, 30, 10, 5, kGreen}, {20, 35, 10, 5, kBlue}, {30, 35, 10, 5, kYellow},
             {10, 5, 5, 10, kBlue}, {15, 5, 5, 10, kRed}, {10, 15, 5, 10, kYellow}, {15, 15, 5, 10, kGreen}}));
        // A PNG header that promises a picture, then garbage.
        static const char header[] = "\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\0\x10\0\0\0\x10\x08\x06\0\0\0";
        // The length is given explicitly because the header contains zero bytes; built from the
        // pointer alone, the string would end at the first of them. The minus one drops the
        // literal's terminator.
        std::string broken(header, sizeof header - 1);
        testpics::writeBytes(d + "/broken.png", broken + std::string(64, '\x5a'));
    }
    static void TearDownTestSuite() {
        delete dir_;
        dir_ = nullptr;
    }

    void SetUp() override {
        // The image cache and the frame registry are global and outlive a test, so both are
        // emptied before anything is loaded.
        ge::ImageInfo::clearCache();
        ge::FrameRegistry::get().clear();
        // The picture directory is passed to the harness, which lets the tests name files as plain
        // "red.png".
        harness_ = std::make_unique<ge::Harness>(std::vector<std::string>{dir_->path()});
        // Frame and design size are equal, so the scale is 1: one world unit is one pixel, and
        // distances in the tests can be read as pixels.
        ge::App::get().setFrameSize({200, 200});
        ge::App::get().setDesignResolution({200, 200}, ge::FitPolicy::fixedHeight);
        stage_ = harness_->stage();
        // Placed at -10 to lie under everything, including the full-size boxes that some tests add
        // at -5.
        stage_->addChild(ge::ColourLayer::create(kBackground), -10);
        if (GetParam() == Backend::software) {
            auto soft = std::make_unique<SoftwareCanvas>();
            ASSERT_TRUE(soft->ok());
            canvas_ = std::move(soft);
        } else if (GetParam() == Backend::raster) {
            auto raster = std::make_unique<RasterCanvas>();
            ASSERT_TRUE(raster->ok());
            canvas_ = std::move(raster);
        } else {
            // Graphics drivers keep memory to the end of the process, so these run only
            // when asked for, with leak checks off (ctest's desktop.render.accelerated).
            if (!std::getenv("HEXBREW_ACCELERATED_TESTS"))
                GTEST_SKIP() << "the accelerated renderer is tested with HEXBREW_ACCELERATED_TESTS=1";
            std::string why;
            canvas_ = AcceleratedCanvas::open(why);
            ASSERT_TRUE(canvas_) << why;
        }
    }
    // The canvas goes while the harness is still there, and frames registered by the test are
    // dropped so that their names can't reach the next one.
    void TearDown() override {
        canvas_.reset();
        harness_.reset();
        ge::FrameRegistry::get().clear();
    }

    /// Draws the stage; with HEXBREW_TEST_FRAMES set to a directory the frame is kept
    /// there as a PNG to look at.
    void drawStage() {
        canvas_->drawFrame(stage_);
        if (const char* keep = std::getenv("HEXBREW_TEST_FRAMES")) {
            const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
            std::string name = std::string(info->test_suite_name()) + "." + info->name();
            // Names of parameterised tests contain slashes, which would be taken for directories.
            // "Software/DesktopRender.X/software" becomes
            // "Software_DesktopRender.X_software-1.png"; the number rises with each draw, as many
            // tests draw more than once.
            for (char& ch : name)
                if (ch == '/') ch = '_';
            canvas_->savePng(std::string(keep) + "/" + name + "-" + std::to_string(++shots_) + ".png");
        }
    }

    /// Pixels within half a pixel of a circle (world units, the frame's scale is 1) whose
    /// green (or blue) lies strictly between lo and hi: the soft rim of a disc stencil.
    int softRimPixels(Pt2 centre, float radius, int lo, int hi, bool blue = false) const {
        int soft = 0;
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 200; ++x) {
                Pt2 w = ge::App::get().frameToDesign({static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f});
                float d = w.distance(centre);
                Rgba8 c = canvas_->pixel(x, y);
                int v = blue ? c.b : c.g;
                if (d > radius - 0.5f && d < radius + 0.5f && v > lo && v < hi) ++soft;
            }
        return soft;
    }

    /// The canvas pixel under a world (design) point.
    Rgba8 atWorld(Pt2 world) const {
        Pt2 px = ge::App::get().designToFrame(world);
        // Floor picks the pixel that contains the point. A bare cast would round -0.5 up to 0 and
        // sample a pixel inside the frame for a point outside it.
        return canvas_->pixel(static_cast<int>(std::floor(px.x)), static_cast<int>(std::floor(px.y)));
    }
    /// The canvas pixel under a point of an element's own space.
    Rgba8 at(const ge::Element* e, Pt2 local) const { return atWorld(e->toWorld(local)); }

    static testpics::TempDir* dir_;
    std::unique_ptr<ge::Harness> harness_;
    ge::Stage* stage_ = nullptr;
    std::unique_ptr<Canvas> canvas_;
    int shots_ = 0;
};

testpics::TempDir* DesktopRender::dir_ = nullptr;

TEST_P(DesktopRender, PicturesShowTheirColourTintOpacityAndVisibility) {
    struct Case {
        const char* name;
        const char* file;
        // Changes the picture or its parent after both are on the stage, so what is tested is a
        // change to a live tree, not just the initial values.
        std::function<void(ge::Picture*, ge::Element* parent)> set;
        Rgba8 want;
    };
    const Case cases[] = {
        {"plain", "red.png", [](ge::Picture*, ge::Element*) {}, kRed},
        {"hidden", "red.png", [](ge::Picture* p, ge::Element*) { p->setVisible(false); }, kBackground},
        {"hidden parent", "red.png", [](ge::Picture*, ge::Element* parent) { parent->setVisible(false); }, kBackground},
        {"tinted", "white.png", [](ge::Picture* p, ge::Element*) { p->setColour({40, 200, 90}); }, {40, 200, 90, 255}},
        {"tint on red", "red.png", [](ge::Picture* p, ge::Element*) { p->setColour({128, 255, 255}); }, {128, 0, 0, 255}},
        // 255 * 128/255 + 30 * 127/255
        {"half opaque", "red.png", [](ge::Picture* p, ge::Element*) { p->setOpacity(128); }, {143, 15, 15, 255}},
        {"transparent", "red.png", [](ge::Picture* p, ge::Element*) { p->setOpacity(0); }, kBackground},
        {"opacity from parent", "red.png",
         [](ge::Picture*, ge::Element* parent) {
             // The picture keeps its own full opacity here; the result matches "half opaque" only
             // if the parent's 128 is handed down.
             parent->setCascadeOpacity(true);
             parent->setOpacity(128);
         },
         {143, 15, 15, 255}},
        {"tint from parent", "white.png",
         [](ge::Picture*, ge::Element* parent) {
             parent->setCascadeColour(true);
             parent->setColour({0, 0, 255});
         },
         kBlue},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ge::Element* parent = ge::Element::create();
        ge::Picture* p = ge::Picture::fromFile(c.file);
        p->setPosition(100, 100);
        // At double size a point 3 units outside the picture is 6 pixels away from it, and (1, 19)
        // is 2 pixels inside the top left corner, clear of softened edges.
        p->setScale(2);
        parent->addChild(p);
        stage_->addChild(parent);
        c.set(p, parent);
        drawStage();
        EXPECT_TRUE(near(at(p, {10, 10}), c.want));
        EXPECT_TRUE(near(at(p, {1, 19}), c.want));
        EXPECT_TRUE(near(at(p, {-3, 10}), kBackground)) << "left of the picture";
        EXPECT_TRUE(near(at(p, {10, 23}), kBackground)) << "above the picture";
        // The next case must start from the bare background, or this picture would show through
        // the hidden and transparent ones.
        parent->removeFromParent();
    }
}

TEST_P(DesktopRender, TurnsMirrorsAndShearsFollowTheTransform) {
    // Quadrant centres of quad.png in its node space (y up) and their colours.
    const std::pair<Pt2, Rgba8> quadrants[] = {{{5, 15}, kRed}, {{15, 15}, kGreen}, {{5, 5}, kBlue}, {{15, 5}, kYellow}};
    struct Case {
        const char* name;
        float rotation, sx, sy;
        float parentSx, parentSy;  // a parent's non-uniform scale shears a turned child
    };
    // Columns are rotation in degrees, the picture's own scale in x and y, then the parent's. A
    // negative scale mirrors. The last two cases combine a turn with an uneven parent scale, which
    // no rotation and scale of the picture alone would give.
    const Case cases[] = {
        {"upright", 0, 1, 1, 1, 1},           {"quarter turn", 90, 1, 1, 1, 1},
        {"half turn", 180, 1, 1, 1, 1},       {"quarter back", -90, 1, 1, 1, 1},
        {"thirty degrees", 30, 1, 1, 1, 1},   {"mirrored in x", 0, -1, 1, 1, 1},
        {"mirrored in y", 0, 1, -1, 1, 1},    {"both mirrors", 0, -1, -1, 1, 1},
        {"turned mirror", 45, -1, 1, 1, 1},   {"stretched", 0, 1.5f, 0.75f, 1, 1},
        {"sheared", 30, 1, 1, 1.6f, 0.8f},    {"sheared mirror", -50, -1, 1, 0.7f, 1.3f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ge::Element* parent = ge::Element::create();
        parent->setPosition(100, 100);
        parent->setScale(c.parentSx, c.parentSy);
        ge::Picture* p = ge::Picture::fromFile("quad.png");
        p->setRotation(c.rotation);
        // The base scale of 3 keeps the sample points clear of the seams: the strongest squeeze is
        // 3 * 0.7 = 2.1, so a point 5 units from its quadrant's edge is still at least 10.5 pixels
        // away.
        p->setScale(3 * c.sx, 3 * c.sy);
        parent->addChild(p);
        stage_->addChild(parent);
        drawStage();
        for (const auto& [point, colour] : quadrants) EXPECT_TRUE(near(at(p, point), colour, 8));
        EXPECT_TRUE(near(at(p, {-6, 10}), kBackground)) << "beside the picture";
        EXPECT_TRUE(near(at(p, {10, 26}), kBackground)) << "beyond its top";
        parent->removeFromParent();
    }
}

TEST_P(DesktopRender, SheetFramesDrawUprightWhetherStoredTurnedOrNot) {
    // Both frames describe the same 20 x 10 picture. The turned one has a 10 x 20 area on the
    // sheet but the same logical size, and its last field tells the renderer to turn it back.
    ge::FrameRegistry::get().addFrame("upright", {"sheet.png", {20, 30, 20, 10}, {20, 10}, {0, 0}, false});
    ge::FrameRegistry::get().addFrame("turned", {"sheet.png", {10, 5, 10, 20}, {20, 10}, {0, 0}, true});
    for (const char* name : {"upright", "turned"}) {
        SCOPED_TRACE(name);
        ge::Picture* p = ge::Picture::fromFrame(name);
        // Stops here if the stored size leaked through: the sample points below are only
        // meaningful in a 20 x 10 space.
        ASSERT_EQ(p->size(), (ge::Extent{20, 10}));
        p->setPosition(100, 100);
        p->setScale(4);
        stage_->addChild(p);
        drawStage();
        // The four quadrant centres with y going up, so the red and green top row is at 7.5. A
        // missing or reversed turn would put the wrong colour at these points.
        EXPECT_TRUE(near(at(p, {5, 7.5f}), kRed, 8));
        EXPECT_TRUE(near(at(p, {15, 7.5f}), kGreen, 8));
        EXPECT_TRUE(near(at(p, {5, 2.5f}), kBlue, 8));
        EXPECT_TRUE(near(at(p, {15, 2.5f}), kYellow, 8));
        // Nothing of the sheet around the frame shows.
        for (Pt2 edge : {Pt2{0.5f, 5}, Pt2{19.5f, 5}, Pt2{10, 0.5f}, Pt2{10, 9.5f}})
            EXPECT_NE(at(p, edge), kMagenta) << edge.x << ", " << edge.y;
        p->removeFromParent();
    }
}

TEST_P(DesktopRender, DiscsAreRoundSolidAndSeamless) {
    auto* d = ge::make<Disc>(Pt2{100, 100}, 40.0f, Rgba8{0, 0, 255, 128});
    stage_->addChild(d);
    drawStage();
    // 255 * 128/255 over the background: one blend everywhere inside, no seams where
    // the fan's triangles meet.
    Rgba8 want{15, 15, 143, 255};
    // Samples every 15 degrees at several radii. Pixels covered by two triangles would be blended
    // twice and come out near (7, 7, 199) instead of (15, 15, 143), far beyond the tolerance of 2.
    // Radius 37 and 43 stay 3 pixels off the rim on either side.
    for (int i = 0; i < 24; ++i) {
        float t = 2 * ge::kPi * static_cast<float>(i) / 24;
        for (float r : {0.0f, 12.0f, 30.0f, 37.0f}) {
            Pt2 p{100 + r * std::cos(t), 100 + r * std::sin(t)};
            EXPECT_TRUE(near(atWorld(p), want, 2)) << "radius " << r << " angle " << i * 15;
        }
        EXPECT_TRUE(near(atWorld({100 + 43 * std::cos(t), 100 + 43 * std::sin(t)}), kBackground, 2));
    }
}

TEST_P(DesktopRender, TextIsDrawnInItsTintInsideItsBox) {
    auto* label = ge::TextLabel::create("Hexbrew", 40);
    label->setPosition(100, 100);
    label->setColour({255, 200, 0});
    stage_->addChild(label);
    drawStage();
    EXPECT_EQ(canvas_->stats().texts, 1);
    Rect box = label->worldBoundingBox();
    int inked = 0, outside = 0;
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 200; ++x) {
            Rgba8 c = canvas_->pixel(x, y);
            // Whatever differs from the background counts as drawn, faint glyph edges included.
            if (near(c, kBackground, 4)) continue;
            Pt2 w = ge::App::get().frameToDesign({static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f});
            // The box is widened by 8 units on each side, leaving room for glyphs that reach a
            // little past their measured bounds.
            bool in = w.x >= box.x - 8 && w.x <= box.maxX() + 8 && w.y >= box.y - 8 && w.y <= box.maxY() + 8;
            if (!in) ++outside;
            // Softened edge pixels are a mix of tint and background, so inside the box they count
            // neither as inked nor as outside.
            if (in && near(c, {255, 200, 0, 255}, 6)) ++inked;
        }
    }
    EXPECT_GT(inked, 150) << "solid glyph pixels in the tint";
    EXPECT_EQ(outside, 0) << "pixels drawn away from the label";
}

TEST_P(DesktopRender, UnknownFontFallsBackWithAWarning) {
    auto* label = ge::TextLabel::create("Brew", 30, "fonts/no-such-font.ttf");
    label->setPosition(100, 100);
    stage_->addChild(label);
    drawStage();
    EXPECT_EQ(canvas_->stats().texts, 1);
    bool warned = false;
    // One mention of the missing file among the warnings is enough; other warnings don't matter.
    for (const std::string& w : harness_->warnings()) warned |= w.find("no-such-font.ttf") != std::string::npos;
    EXPECT_TRUE(warned);
}

TEST_P(DesktopRender, ADiscHoleShowsWhatIsBelowAndDimsTheRest) {
    stage_->addChild(ge::make<Box>(Rect{0, 0, 200, 200}, Rgba8{0, 200, 0, 255}), -5);
    // The clip sits at (20, 10): the hole's centre (80, 90) is (100, 100) on screen.
    ge::ClipNode* clip = ge::ClipNode::create();
    clip->setInverted(true);
    clip->setStencilDisc({80, 90}, 40);
    clip->setPosition(20, 10);
    // The offset of (-20, -10) undoes the clip's position, so the box covers the whole canvas. Its
    // opacity of 153 / 255 = 0.6 dims the green from 200 to 200 * 0.4 = 80.
    clip->addChild(ge::make<Box>(Rect{-20, -10, 200, 200}, Rgba8{0, 0, 0, 153}));
    // Covers world 0 to 50 in both directions. Over the dimmed green it gives red 128 and green 80
    // * 127 / 255 = 40, and it stays clear of the hole, which begins at 60.
    clip->addChild(ge::make<Box>(Rect{-20, -10, 50, 50}, Rgba8{255, 0, 0, 128}));
    stage_->addChild(clip);
    drawStage();
    EXPECT_TRUE(near(atWorld({100, 100}), {0, 200, 0, 255})) << "the hole's centre";
    EXPECT_TRUE(near(atWorld({100, 135}), {0, 200, 0, 255})) << "inside its rim";
    EXPECT_TRUE(near(atWorld({100, 145}), {0, 80, 0, 255})) << "outside its rim";
    EXPECT_TRUE(near(atWorld({180, 20}), {0, 80, 0, 255})) << "far from the hole";
    // Translucent red over the veil, laid over green once: (128, 40, 0).
    EXPECT_TRUE(near(atWorld({15, 15}), {128, 40, 0, 255})) << "layered translucent content";
    // The rim is soft: pixels on the circle are between dimmed and clear.
    EXPECT_GT(softRimPixels({100, 100}, 40, 90, 190), 60);
}

TEST_P(DesktopRender, ADiscStencilShowsItsGroupOnlyInside) {
    stage_->addChild(ge::make<Box>(Rect{0, 0, 200, 200}, Rgba8{0, 200, 0, 255}), -5);
    // Turned and scaled: the disc of radius 20 about the group's origin is one of radius
    // 40 at (100, 100) on screen.
    auto* group = ge::make<ClipGroup>(Rect{0, 0, 20, 0}, ClipGroup::disc, 4);
    group->setPosition(100, 100);
    group->setScale(2);
    group->setRotation(30);
    // Reaches 200 units from the centre once scaled, enough to cover the canvas even when turned.
    // Any green left on screen is therefore the stencil's doing and not the end of the box.
    group->addChild(ge::make<Box>(Rect{-100, -100, 200, 200}, kBlue));
    stage_->addChild(group);
    drawStage();
    EXPECT_TRUE(near(atWorld({100, 100}), kBlue)) << "the centre";
    EXPECT_TRUE(near(atWorld({100, 135}), kBlue)) << "inside the rim";
    EXPECT_TRUE(near(atWorld({135, 100}), kBlue)) << "inside the rim";
    EXPECT_TRUE(near(atWorld({100, 145}), {0, 200, 0, 255})) << "outside the rim";
    // The point is 30 * sqrt(2) = 42.4 from the centre, outside the disc but inside the square
    // around it. Clipping to the disc's bounding square would show blue here.
    EXPECT_TRUE(near(atWorld({70, 70}), {0, 200, 0, 255})) << "the box's corner";
    EXPECT_TRUE(near(atWorld({20, 180}), {0, 200, 0, 255})) << "far away";
    // Counts by blue, which goes from 255 inside to 0 outside.
    EXPECT_GT(softRimPixels({100, 100}, 40, 20, 180, true), 60);
}

TEST_P(DesktopRender, RectangleClipsNestAndHoldHoles) {
    stage_->addChild(ge::make<Box>(Rect{0, 0, 200, 200}, Rgba8{0, 200, 0, 255}), -5);
    // The outer clip spans 40 to 160. The hole and the inner rectangle are its children, so both
    // are limited by it as well as by their own shapes.
    auto* clip = ge::make<ClipGroup>(Rect{40, 40, 120, 120}, ClipGroup::rectangle, 1);
    auto* hole = ge::make<ClipGroup>(Rect{100, 100, 30, 0}, ClipGroup::hole, 2);
    hole->addChild(ge::make<Box>(Rect{0, 0, 200, 200}, Rgba8{0, 0, 0, 153}));
    clip->addChild(hole);
    // Spans 140 to 240, so only the overlap with the outer clip, 140 to 160, may show blue. (150,
    // 150) lies in it; (170, 170) is in this rectangle alone and must stay green.
    auto* inner = ge::make<ClipGroup>(Rect{140, 140, 100, 100}, ClipGroup::rectangle, 3);
    inner->addChild(ge::make<Box>(Rect{0, 0, 200, 200}, kBlue));
    clip->addChild(inner);
    stage_->addChild(clip);
    drawStage();
    EXPECT_TRUE(near(atWorld({100, 100}), {0, 200, 0, 255})) << "in the hole";
    EXPECT_TRUE(near(atWorld({50, 100}), {0, 80, 0, 255})) << "in the clip, out of the hole";
    EXPECT_TRUE(near(atWorld({20, 100}), {0, 200, 0, 255})) << "outside the clip";
    EXPECT_TRUE(near(atWorld({150, 150}), kBlue)) << "in both rectangles";
    EXPECT_TRUE(near(atWorld({170, 170}), {0, 200, 0, 255})) << "in the inner one only";
    EXPECT_TRUE(near(atWorld({150, 30}), {0, 200, 0, 255})) << "below the outer one";
}

TEST_P(DesktopRender, UnbalancedGroupsAreClosedOrIgnored) {
    // These commands go straight to the canvas, without a stage, because a tree of elements pairs
    // its begins and ends. The first fill therefore has to provide the green background itself.
    auto fill = [](Rect r, Rgba8 c) {
        ge::DrawCommand d;
        d.kind = ge::DrawCommand::Kind::fill;
        d.rect = r;
        d.colour = c;
        return d;
    };
    ge::DrawList list;
    list.push(fill({0, 0, 200, 200}, {0, 200, 0, 255}));
    ge::DrawCommand stray;
    stray.kind = ge::DrawCommand::Kind::clipEnd;
    stray.clipId = 99;
    list.push(stray);  // closes nothing
    ge::DrawCommand begin;
    begin.kind = ge::DrawCommand::Kind::clipBegin;
    begin.inverted = true;
    begin.clipId = 5;
    begin.rect = {100, 100, 30, 0};
    list.push(begin);
    list.push(fill({0, 0, 200, 200}, {0, 0, 0, 255}));  // never closed
    canvas_->draw(list);
    // The stray end must not count as a group, and the open one must still be finished at the end
    // of the list: otherwise its black fill would never reach the frame.
    EXPECT_EQ(canvas_->stats().groups, 1);
    EXPECT_TRUE(near(atWorld({100, 100}), {0, 200, 0, 255}));
    EXPECT_TRUE(near(atWorld({20, 20}), {0, 0, 0, 255}));
}

TEST_P(DesktopRender, BrokenPicturesAndFramesDrawNothingAndWarn) {
    auto* broken = ge::Picture::fromFile("broken.png");
    ASSERT_FALSE(broken->isEmpty()) << "the header alone gives the picture a size";
    broken->setPosition(60, 100);
    stage_->addChild(broken);
    // A frame reaching past its sheet's edge is cut to the sheet.
    ge::FrameRegistry::get().addFrame("overhang", {"red.png", {10, 10, 40, 40}, {40, 40}, {0, 0}, false});
    auto* overhang = ge::Picture::fromFrame("overhang");
    overhang->setPosition(140, 100);
    stage_->addChild(overhang);
    drawStage();
    // The second draw is there for the warning count. The harness collects warnings over both
    // frames, whereas the stats checked below describe the last one only.
    drawStage();
    EXPECT_TRUE(near(atWorld({60, 100}), kBackground));
    EXPECT_EQ(canvas_->stats().skipped, 1);
    EXPECT_EQ(canvas_->stats().images, 1);
    int warnings = 0;
    for (const std::string& w : harness_->warnings()) warnings += w.find("broken.png") != std::string::npos;
    EXPECT_EQ(warnings, 1) << "warned once, not once a frame";
}

TEST_P(DesktopRender, RunawayTransformsDrawNothingAndBreakNothing) {
    const float nan = std::nanf("");
    const float huge = 1e30f;
    struct Case {
        const char* name;
        // Elements are made one at a time, just before their frame. The lambdas hold nan and huge
        // by reference, which is fine as they are called within this function.
        std::function<ge::Element*()> make;
    };
    const Case cases[] = {
        {"picture at no position",
         [&] {
             ge::Picture* p = ge::Picture::fromFile("red.png");
             p->setPosition(nan, 100);
             return p;
         }},
        {"picture scaled beyond reach",
         [&] {
             ge::Picture* p = ge::Picture::fromFile("red.png");
             p->setPosition(100, 100);
             p->setScale(huge);
             return p;
         }},
        {"box turned by infinity",
         [&] {
             auto* b = ge::make<Box>(Rect{0, 0, 50, 50}, kBlue);
             b->setRotation(std::numeric_limits<float>::infinity());
             return b;
         }},
        {"disc of enormous radius", [&] { return ge::make<Disc>(Pt2{100, 100}, huge, kBlue); }},
        {"hole with no centre",
         [&] {
             // With no usable centre the group must show nothing at all; ignoring the clip instead
             // would flood the canvas with blue.
             auto* g = ge::make<ClipGroup>(Rect{nan, 0, 30, 0}, ClipGroup::hole, 8);
             g->addChild(ge::make<Box>(Rect{0, 0, 200, 200}, kBlue));
             return g;
         }},
        {"hole bigger than everything",
         [&] {
             // Here the hole takes in the whole canvas, so the box has nowhere left to show.
             auto* g = ge::make<ClipGroup>(Rect{100, 100, huge, 0}, ClipGroup::hole, 9);
             g->addChild(ge::make<Box>(Rect{0, 0, 200, 200}, kBlue));
             return g;
         }},
        {"text of no size",
         [&] {
             auto* t = ge::TextLabel::create("Brew", huge);
             t->setPosition(100, 100);
             return t;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ge::Element* e = c.make();
        stage_->addChild(e);
        drawStage();
        EXPECT_TRUE(near(atWorld({100, 100}), kBackground));
        EXPECT_TRUE(near(atWorld({10, 190}), kBackground));
        e->removeFromParent();
    }
    // And the renderer draws on as before.
    ge::Picture* p = ge::Picture::fromFile("red.png");
    p->setPosition(100, 100);
    stage_->addChild(p);
    drawStage();
    EXPECT_TRUE(near(atWorld({100, 100}), kRed));
}

TEST_P(DesktopRender, ScreenshotIsAPngOfTheFrameSize) {
    if (GetParam() != Backend::software) GTEST_SKIP() << "the program's screenshots are drawn by the software renderer";
    // Neither side is 200, and they differ from each other, so a fixed size or swapped width and
    // height would show in the checks below.
    ge::App::get().setFrameSize({150, 240});
    ge::App::get().setDesignResolution({150, 240}, ge::FitPolicy::fixedHeight);
    ge::Picture* p = ge::Picture::fromFile("red.png");
    p->setPosition(75, 120);
    stage_->addChild(p);
    std::string file = dir_->file("shot.png");
    std::string error;
    ASSERT_TRUE(ge::saveScreenshot(file, &error)) << error;
    SDL_Surface* s = IMG_Load(file.c_str());
    ASSERT_NE(s, nullptr) << IMG_GetError();
    // The file may load in another pixel layout. Converting to a 32-bit format is what makes the
    // indexing by Uint32 in the lambda below valid.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ABGR8888, 0);
    // Freed before the next assertion, which could leave the function early.
    SDL_FreeSurface(s);
    ASSERT_NE(rgba, nullptr);
    EXPECT_EQ(rgba->w, 150);
    EXPECT_EQ(rgba->h, 240);
    auto pixel = [&](int x, int y) {
        Rgba8 c;
        SDL_GetRGBA(static_cast<const Uint32*>(rgba->pixels)[y * rgba->pitch / 4 + x], rgba->format, &c.r, &c.g,
                    &c.b, &c.a);
        return c;
    };
    EXPECT_TRUE(near(pixel(75, 120), kRed));
    EXPECT_TRUE(near(pixel(5, 230), kBackground));
    // Needs its own check, as near() does not look at alpha.
    EXPECT_EQ(pixel(5, 230).a, 255) << "screenshots are opaque";
    SDL_FreeSurface(rgba);
    // The directory doesn't exist, so saving must fail with a message that names the path.
    EXPECT_FALSE(ge::saveScreenshot(dir_->file("no/such/dir/shot.png"), &error));
    EXPECT_NE(error.find("no/such/dir"), std::string::npos) << error;
}

// Gives each test a readable ending such as "/software" in place of GoogleTest's default index.
std::string backendName(const ::testing::TestParamInfo<Backend>& info) {
    std::ostringstream name;
    PrintTo(info.param, &name);
    return name.str();
}
INSTANTIATE_TEST_SUITE_P(Software, DesktopRender, ::testing::Values(Backend::software), backendName);
INSTANTIATE_TEST_SUITE_P(Accelerated, DesktopRender, ::testing::Values(Backend::accelerated), backendName);
INSTANTIATE_TEST_SUITE_P(Raster, DesktopRender, ::testing::Values(Backend::raster), backendName);

}  // namespace
