// Every test process gets a save file of its own, new and empty: programs a test starts
// without --save (and anything that opens the default store) use $HEXBREW_SAVE, so no
// test depends on what this machine's per-user save holds, or changes it.

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

struct PrivateSave {
    std::string path;
    PrivateSave() {
        if (std::getenv("HEXBREW_SAVE")) return;  // a run that chose its own keeps it
        path = (std::filesystem::temp_directory_path() / ("hexbrew_test_save_" + std::to_string(getpid()) + ".db"))
                   .string();
        std::error_code ec;
        for (const char* suffix : {"", "-wal", "-shm", "-journal"}) std::filesystem::remove(path + suffix, ec);
        setenv("HEXBREW_SAVE", path.c_str(), 1);
    }
    ~PrivateSave() {
        if (path.empty()) return;
        std::error_code ec;
        for (const char* suffix : {"", "-wal", "-shm", "-journal"}) std::filesystem::remove(path + suffix, ec);
    }
};

const PrivateSave privateSave;

}  // namespace
