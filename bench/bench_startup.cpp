// Start-up cost as the user meets it: `tavrel-cli rate` of one model as a whole process (start,
// load the catalogue, bind the refrigerants, build what the rating needs of the property tables,
// rate, print, exit), on the build's program folder. Models of a near-azeotrope (R404A), a pure
// fluid (R134a) and a blend with glide (R449A). Wall time of the process, spawned without a shell, output discarded.
#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

extern char** environ;

namespace {

std::string cliPath() {
    if (const char* cli = std::getenv("TAVREL_CLI")) return cli;
    return TAVREL_BENCH_CLI;
}

// Runs the command once; the wall time in seconds (and the process's CPU time, user and system,
// which a busy machine inflates less), negative when it could not run or failed.
double runOnce(const std::vector<std::string>& arguments, double& cpuSeconds) {
    std::vector<char*> argv;
    for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", 1 /* O_WRONLY */, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", 1 /* O_WRONLY */, 0);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return -1.0;
    int status = 0;
    struct rusage usage {};
    if (wait4(pid, &status, 0, &usage) != pid) return -1.0;
    const auto end = std::chrono::steady_clock::now();
    cpuSeconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                 1e-6 * static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1.0;
    return std::chrono::duration<double>(end - start).count();
}

void rateProcess(benchmark::State& state, const std::string& model) {
    const std::vector<std::string> command = {cliPath(), "rate", "--model", model, "--evap", "-10", "--cond", "45",
                                              "--return-gas", "20"};
    double cpu = 0.0;
    for (auto _ : state) {
        double cpuOnce = 0.0;
        const double seconds = runOnce(command, cpuOnce);
        if (seconds < 0.0) {
            state.SkipWithError("tavrel-cli rate did not run");
            return;
        }
        state.SetIterationTime(seconds);
        cpu += cpuOnce;
    }
    // The process's own CPU time per run, ms.
    state.counters["process_cpu_ms"] = 1000.0 * cpu / static_cast<double>(state.iterations());
}

const int registered = [] {
    for (const char* model : {"QR021A-405", "QR007M-405", "QR007N-405"}) {
        benchmark::RegisterBenchmark((std::string("Startup/CliRateProcess/") + model).c_str(),
                                     [model = std::string(model)](benchmark::State& s) { rateProcess(s, model); })
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->Iterations(5);
    }
    return 0;
}();

}  // namespace
