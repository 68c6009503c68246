// The bot playing one level in the built program, the whole process from start to
// result (start-up, loading everything, the level, shutdown): how many times faster than
// real time. The level's frames come from its trace.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

#ifdef HEXBREW_PROGRAM
long traceFrames(const std::string& path) {
    std::ifstream in(path);
    std::string line, last;
    while (std::getline(in, line))
        if (!line.empty()) last = line;
    const std::size_t at = last.find("\"frames\":");
    return at == std::string::npos ? 0 : std::stol(last.substr(at + 9));
}

// Starts the program itself (no shell in between, so only its own start-up is timed) with
// its output thrown away, and waits for it; the exit status, or -1 when it could not run.
int runProgram(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

void BM_BotLevelWholeProcess(benchmark::State& state) {
    const long level = state.range(0);
    const std::filesystem::path tmp = std::filesystem::temp_directory_path();
    const std::string stem = "process_bench_" + std::to_string(getpid());
    const std::string trace = (tmp / (stem + ".jsonl")).string();
    // Each run starts from a new player's save of its own, never the user's.
    const std::filesystem::path save = tmp / (stem + ".db");
    const auto removeSave = [&save] {
        for (const char* suffix : {"", "-wal", "-shm", "-journal"})
            std::filesystem::remove(save.string() + suffix);
    };
    double seconds = 0;
    long frames = 0;
    for (auto _ : state) {
        removeSave();
        const std::vector<std::string> args = {
            HEXBREW_PROGRAM,       "--headless", "--bot",       "--seed",  "1",  "--level",
            std::to_string(level), "--save",     save.string(), "--trace", trace};
        const auto t0 = std::chrono::steady_clock::now();
        const int status = runProgram(args);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        if (status != 0) {
            state.SkipWithError("the program failed");
            break;
        }
        frames += traceFrames(trace);
    }
    std::filesystem::remove(trace);
    removeSave();
    // Game time over wall time: frames of 1/60 s.
    state.counters["times_real_time"] =
        seconds > 0 ? static_cast<double>(frames) / 60.0 / seconds : 0;
    state.counters["frames_per_level"] =
        benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_BotLevelWholeProcess)
    ->Arg(1)
    ->Arg(10)
    ->Arg(20)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
#endif

}  // namespace
