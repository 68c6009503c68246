// assetgen: draws the generated half of the asset pack (pictures, sprite sheets and
// bitmap fonts) into one folder.
//
//   assetgen <output folder> [--jobs N]
//
// The output depends on nothing but this program: no clock, no environment, and every
// random choice comes from a fixed-seed generator owned by the picture that uses it. Jobs
// run on a few threads; each writes its own files, so the order they finish in does not
// matter.

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include "output.h"

int main(int argc, char** argv) {
    std::string root;
    unsigned threads = std::max(1u, std::min(8u, std::thread::hardware_concurrency()));
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--jobs" && i + 1 < argc) {
            threads = static_cast<unsigned>(std::max(1, std::atoi(argv[++i])));
        } else if (root.empty() && !a.empty() && a[0] != '-') {
            root = a;
        } else {
            std::fprintf(stderr, "usage: assetgen <output folder> [--jobs N]\n");
            return 2;
        }
    }
    if (root.empty()) {
        std::fprintf(stderr, "usage: assetgen <output folder> [--jobs N]\n");
        return 2;
    }

    std::vector<ag::Job> jobs;
    ag::addBubbleJobs(jobs);
    ag::addSheetJobs(jobs);
    ag::addScreenJobs(jobs);
    ag::addPictureJobs(jobs);
    ag::addFontJobs(jobs);
    ag::addTitleJobs(jobs);
    ag::addKitJobs(jobs);
    ag::addRigJobs(jobs);

    auto start = std::chrono::steady_clock::now();
    ag::Output out(root);
    std::atomic<std::size_t> nextJob{0};
    std::mutex errorMutex;
    std::vector<std::string> errors;
    auto worker = [&] {
        for (;;) {
            std::size_t i = nextJob.fetch_add(1);
            if (i >= jobs.size()) return;
            try {
                jobs[i].run(out);
            } catch (const std::exception& e) {
                std::lock_guard<std::mutex> lock(errorMutex);
                errors.push_back(jobs[i].name + ": " + e.what());
            }
        }
    };
    std::vector<std::thread> pool;
    for (unsigned t = 0; t < threads; ++t) pool.emplace_back(worker);
    for (auto& t : pool) t.join();

    for (const auto& e : errors) std::fprintf(stderr, "assetgen: %s\n", e.c_str());
    double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("assetgen: %zu files from %zu jobs in %.1f s\n", out.count(), jobs.size(), secs);
    // Hand back the font caches, so that leak checkers see a clean exit.
    cairo_debug_reset_static_data();
    FcFini();
    return errors.empty() ? 0 : 1;
}
