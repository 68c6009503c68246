// The small costs the game pays over and over: the offer count-down every frame, a
// particle effect made from its file, a picture's size, and what the default headless
// sound player keeps of every call.

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "engine/assets/asset_files.h"
#include "engine/core/log.h"
#include "engine/core/release_pool.h"
#include "engine/gfx/image_info.h"
#include "engine/graph/emitter.h"
#include "engine/sound/sound_port.h"
#include "engine/store/key_store.h"
#include "engine/testkit/harness.h"
#include "progress/data_manager.h"
#include "progress/ud_manager.h"

namespace {

namespace fs = std::filesystem;

// One frame of the offers' count-down on a real save file, with both offers running (as
// on every frame of the map and of a level on the day's first start).
void BM_OfferCountDownPerFrame(benchmark::State& state) {
    ge::setLogLevel(ge::LogLevel::error);
    std::string dir = (fs::temp_directory_path() / "hot_spots_bench.XXXXXX").string();
    if (!mkdtemp(dir.data())) {
        state.SkipWithError("no temporary folder");
        return;
    }
    ge::KeyStore::installShared(ge::KeyStore::open(dir + "/save.db"));
    DataManager* dm = DataManager::createInstance();
    dm->SetPreGameItemIndex(4);
    dm->SetInGameItemIndex(1);
    dm->setMPreGameItemTime(1e9f);
    dm->setMInGameItemTime(1e9f);
    for (auto _ : state) dm->countDown(1.0f / 60.0f);
    DataManager::deleteInstance();
    UDManager::deleteInstance();
    ge::KeyStore::installShared(nullptr);
    std::error_code ec;
    fs::remove_all(dir, ec);
}
BENCHMARK(BM_OfferCountDownPerFrame);

// A busy level makes the same few effects again and again.
void BM_EmitterFromFile(benchmark::State& state) {
    ge::setLogLevel(ge::LogLevel::error);
    ge::Harness h({HEXBREW_ASSET_DIR, HEXBREW_GENERATED_ASSET_DIR});
    int made = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(ge::Emitter::create("XC_QPZ_Effect.plist"));
        // The frame's release pool frees them at the end of a tick, as in the game.
        if (++made % 64 == 0) ge::ReleasePool::current().drain();
    }
}
BENCHMARK(BM_EmitterFromFile);

// The size of a full-screen picture asked for the first time (the cache forgotten).
void BM_PictureSizeFirstAsk(benchmark::State& state) {
    ge::setLogLevel(ge::LogLevel::error);
    ge::AssetFiles::get().setSearchPaths({HEXBREW_ASSET_DIR, HEXBREW_GENERATED_ASSET_DIR});
    const std::string name = "UI/GameUI/gameBg(0).jpg";
    state.counters["file_bytes"] = static_cast<double>(fs::file_size(ge::AssetFiles::get().resolve(name)));
    for (auto _ : state) {
        ge::ImageInfo::clearCache();
        benchmark::DoNotOptimize(ge::ImageInfo::size(name));
    }
    ge::AssetFiles::get().setSearchPaths({});
}
BENCHMARK(BM_PictureSizeFirstAsk);

// The sound player a headless run gets when nobody installs one: heap it still holds
// after a level's worth of calls (a busy level plays some 3000 effects).
void BM_DefaultSoundPortHeap(benchmark::State& state) {
    ge::SoundPort::install(nullptr);
    const std::string effect = "sound/effect_12.ogg";
    double held = 0;
    for (auto _ : state) {
        const std::size_t before = mallinfo2().uordblks;
        for (int i = 0; i < 3000; ++i) ge::SoundPort::get().playEffect(effect, false, 1, 0, 1);
        held += static_cast<double>(mallinfo2().uordblks) - static_cast<double>(before);
    }
    state.counters["heap_bytes_per_level"] = benchmark::Counter(held, benchmark::Counter::kAvgIterations);
    ge::SoundPort::install(nullptr);
}
BENCHMARK(BM_DefaultSoundPortHeap)->Iterations(20);

}  // namespace
