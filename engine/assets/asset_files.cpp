/*
 * Turns asset names into real paths under the search roots and reads the files, either at once or
 * on a worker thread. The named reads go through resolve(), which returns an empty path for a name
 * it refuses or cannot find. Changing the roots bumps a generation number, which is what makes
 * AssetCache drop its entries. Asynchronous reads hand their result to MainQueue and are counted
 * in one shared Pending, so the tick can wait for them before it runs the queue.
 */
#include "engine/assets/asset_files.h"

#include "engine/core/log.h"

#include <sys/stat.h>

#include <condition_variable>
#include <fstream>
#include <mutex>
#include <sstream>
#include <thread>

#include "engine/core/main_queue.h"

namespace ge {

AssetFiles& AssetFiles::get() {
    static AssetFiles files;
    return files;
}

// Missing assets are reported once per pack: another pack may lack other things.
void AssetFiles::setSearchPaths(std::vector<std::string> roots) {
    roots_ = std::move(roots);
    ++generation_;
    forgetReports();
}

void AssetFiles::addSearchPath(const std::string& root) {
    roots_.push_back(root);
    ++generation_;
    forgetReports();
}

// Slashes are collapsed before "./" is stripped, and the order matters: ".//a.png" becomes
// "./a.png" and then "a.png", whereas stripping first would leave the absolute "/a.png".
// Backslashes count as slashes.
std::string AssetFiles::normalise(const std::string& name) {
    std::string out;
    out.reserve(name.size());
    for (char c : name) {
        char ch = c == '\\' ? '/' : c;
        if (ch == '/' && !out.empty() && out.back() == '/') continue;
        out.push_back(ch);
    }
    while (out.rfind("./", 0) == 0) out.erase(0, 2);
    return out;
}

namespace {
bool isRegularFile(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Compares whole segments, so "a/../b" is refused while "a..b/c" passes.
bool climbsOut(const std::string& name) {
    std::size_t start = 0;
    while (start <= name.size()) {
        std::size_t end = name.find('/', start);
        if (end == std::string::npos) end = name.size();
        if (name.compare(start, end - start, "..") == 0 && end - start == 2) return true;
        start = end + 1;
    }
    return false;
}
}  // namespace

std::string AssetFiles::resolve(const std::string& raw) const {
    if (raw.empty()) return {};
    std::string name = normalise(raw);
    if (name.empty()) return {};
    if (name.front() == '/') return isRegularFile(name) ? name : std::string();
    if (climbsOut(name)) return {};
    for (const std::string& root : roots_) {
        // An empty root leaves the name relative to the working directory.
        std::string path = root.empty() ? name : root + (root.back() == '/' ? "" : "/") + name;
        if (isRegularFile(path)) return path;
    }
    return {};
}

bool AssetFiles::readPath(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    return true;
}

bool AssetFiles::read(const std::string& name, std::string& out) const {
    std::string path = resolve(name);
    if (path.empty()) return false;
    return readPath(path, out);
}

bool AssetFiles::readPrefix(const std::string& name, std::size_t maxBytes, std::string& out) const {
    std::string path = resolve(name);
    if (path.empty()) return false;
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    // The buffer is sized for the largest case, then cut to what was read. A shorter file sets eof
    // and fail but not bad, so it still counts as success.
    out.resize(maxBytes);
    in.read(out.data(), static_cast<std::streamsize>(maxBytes));
    out.resize(static_cast<std::size_t>(in.gcount()));
    return !in.bad();
}

std::string AssetFiles::readText(const std::string& name) const {
    std::string out;
    if (!read(name, out)) out.clear();
    return out;
}

std::vector<std::uint8_t> AssetFiles::readBytes(const std::string& name) const {
    std::string s = readText(name);
    return {s.begin(), s.end()};
}

struct AssetFiles::Pending {
    std::mutex mutex;
    std::condition_variable changed;
    int inFlight = 0;
};

AssetFiles::Pending& AssetFiles::pending() const {
    static Pending p;
    return p;
}

void AssetFiles::readAsync(const std::string& name,
                           std::function<void(bool, std::string)> done) const {
    // Resolved on the calling thread, so the worker never touches the search paths. A missing file
    // still starts a worker, and done gets false with an empty string.
    std::string path = resolve(name);
    Pending& p = pending();
    {
        std::lock_guard<std::mutex> lock(p.mutex);
        // Counted before the thread starts, so a wait that follows at once cannot miss this read.
        ++p.inFlight;
    }
    std::thread([path, done = std::move(done), &p]() mutable {
        std::string content;
        bool ok = !path.empty() && readPath(path, content);
        MainQueue::get().post([ok, content = std::move(content), done = std::move(done)]() mutable {
            done(ok, std::move(content));
        });
        // The count drops only after the post; the other way round, a waiter could wake before the
        // completion was queued.
        std::lock_guard<std::mutex> lock(p.mutex);
        --p.inFlight;
        p.changed.notify_all();
    }).detach();
}

void AssetFiles::waitForPendingReads() const {
    Pending& p = pending();
    std::unique_lock<std::mutex> lock(p.mutex);
    p.changed.wait(lock, [&p] { return p.inFlight == 0; });
}

}  // namespace ge
