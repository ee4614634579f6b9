// The demo folder made the working folder while in scope, for the benchmarks
// that read its data. Run from the repository root after a build.
#pragma once

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

class DemoFolder {
public:
    // needed: the demo file the benchmark cannot do without.
    explicit DemoFolder(const char* needed) : m_ok(std::filesystem::exists(std::filesystem::path("data/demo") / needed))
    {
        if (m_ok)
            std::filesystem::current_path("data/demo");
    }
    ~DemoFolder() { std::filesystem::current_path(m_previous); }
    DemoFolder(const DemoFolder&) = delete;
    DemoFolder& operator=(const DemoFolder&) = delete;

    // False, with the benchmark skipped and told what is missing, where the
    // needed file is not there.
    bool Entered(benchmark::State& state, const char* missing) const
    {
        if (!m_ok)
            state.SkipWithError(("no " + std::string(missing) + ": build first, run from the repository root").c_str());
        return m_ok;
    }

private:
    std::filesystem::path m_previous = std::filesystem::current_path();
    bool m_ok;
};
