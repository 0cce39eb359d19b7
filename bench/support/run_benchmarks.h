#pragma once
// The start of every benchmark program's main: runs the benchmarks the command
// line selects. The program prints its own summary afterwards.

#include <benchmark/benchmark.h>

namespace lx::bench {

// False when the command line holds an argument the library does not know.
inline bool runBenchmarks(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return false;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return true;
}

} // namespace lx::bench
