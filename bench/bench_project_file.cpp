// The project file reader and writer: a 250-system project read in load mode and
// written, and files of blank note lines of growing length, read in one pass whose time
// grows with the file and no faster (the reader stays linear up to the 64 MB a file
// may have).
#include <QByteArray>
#include <benchmark/benchmark.h>
#include <numeric>
#include <vector>

#include "project/Messages.h"
#include "project/ProjectFile.h"
#include "project/Workspace.h"
#include "tests/common/LargeProject.h"
#include "tests/common/ScriptedUserInterface.h"

using namespace quorvane;

namespace {

std::vector<int> fillProject(project::Workspace& w) {
    tests::FillLargeProject(w, w.systems.capacity());
    std::vector<int> order(static_cast<std::size_t>(w.systems.capacity()));
    std::iota(order.begin(), order.end(), 1);
    return order;
}

void write250(benchmark::State& state) {
    project::Workspace w;
    const std::vector<int> order = fillProject(w);
    for (auto _ : state)
        benchmark::DoNotOptimize(project::ProjectFileData(w.project, order));
}
BENCHMARK(write250)->Unit(benchmark::kMillisecond);

void read250(benchmark::State& state) {
    project::Workspace source;
    const QByteArray data = project::ProjectFileData(source.project, fillProject(source));
    project::Workspace target;
    tests::ScriptedUserInterface silent;
    for (auto _ : state)
        benchmark::DoNotOptimize(
            project::ReadProjectData(data, project::ReadMode::Load, target.project, silent).ok);
    state.SetBytesProcessed(state.iterations() * data.size());
}
BENCHMARK(read250)->Unit(benchmark::kMillisecond);

void readBlankNotes(benchmark::State& state) {
    QByteArray data = "[NOTES]\r\n";
    data += QByteArray("\r\n").repeated(static_cast<qsizetype>(state.range(0)));
    project::Workspace target;
    tests::ScriptedUserInterface silent;
    for (auto _ : state)
        benchmark::DoNotOptimize(
            project::ReadProjectData(data, project::ReadMode::Load, target.project, silent).ok);
    state.SetBytesProcessed(state.iterations() * data.size());
    state.SetComplexityN(state.range(0));
}
BENCHMARK(readBlankNotes)
    ->RangeMultiplier(8)
    ->Range(1 << 12, 1 << 21)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

}  // namespace

BENCHMARK_MAIN();
