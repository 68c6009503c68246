// Runs a fuzz target over files without libFuzzer: every argument is a file or a folder
// of files, each fed to the target once. CI uses it to replay the seed corpora and a
// stream of derived inputs under the sanitizers of the ordinary test build.
//
// `--derived N` (before the files) sets how many prefixes and how many changed positions
// are derived from each file (default 64 and 16); targets that are slow per input (a
// whole level played) replay fewer.

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {
void feed(const std::string& bytes) {
    LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

std::size_t g_prefixes = 64;
std::size_t g_positions = 16;

void runFile(const std::string& path, int& count) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    std::string bytes = ss.str();
    feed(bytes);
    ++count;
    // Every prefix and a few single-byte changes: truncations and stray bytes are the
    // usual shapes of a damaged file.
    for (std::size_t n = 0; n < bytes.size(); n += 1 + bytes.size() / g_prefixes) {
        feed(bytes.substr(0, n));
        ++count;
    }
    for (std::size_t i = 0; i < bytes.size(); i += 1 + bytes.size() / g_positions) {
        for (char c : {'\0', '"', '{', ']', '9', '-', ','}) {
            std::string changed = bytes;
            changed[i] = c;
            feed(changed);
            ++count;
        }
    }
}
}  // namespace

int main(int argc, char** argv) {
    int count = 0;
    int first = 1;
    if (argc > 2 && std::string(argv[1]) == "--derived") {
        g_prefixes = g_positions = static_cast<std::size_t>(std::max(1, std::atoi(argv[2])));
        first = 3;
    }
    for (int i = first; i < argc; ++i) {
        std::string arg = argv[i];
        struct stat st {};
        if (stat(arg.c_str(), &st) != 0) continue;
        if (S_ISDIR(st.st_mode)) {
            if (DIR* d = opendir(arg.c_str())) {
                while (dirent* e = readdir(d)) {
                    std::string name = e->d_name;
                    if (name == "." || name == "..") continue;
                    runFile(arg + "/" + name, count);
                }
                closedir(d);
            }
        } else {
            runFile(arg, count);
        }
    }
    feed("");
    std::printf("replayed %d inputs\n", count + 1);
    return 0;
}
