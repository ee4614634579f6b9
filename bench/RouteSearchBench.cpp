// Route search on k x k street grids (k = 10, 16, 20, 30) with and without
// roadside bombs: the network's own depth-first relaxation against a binary-
// heap Dijkstra over the same nodes and links (their ratio is the figure),
// and a spread over the whole network from one corner. Building a network
// is measured too, since a path follower builds one for each turn.
#include "StreetGrid.h"

#include "routing/DijkstraNetwork.h"
#include "routing/RoadsideBomb.h"
#include "routing/Street.h"

#include <benchmark/benchmark.h>

#include <cfloat>
#include <functional>
#include <queue>
#include <utility>
#include <vector>

namespace {

// Each benchmark lays out the streets, then builds a network over them, outside the timed loop
// except where building is what is measured. The layout has to come first, because both the
// network and Corners start from CStreet::GetFirst(). HeapDijkstra reads the nodes of that network
// but keeps its costs in a vector of its own, so it leaves the network as it found it.
void LayOut(int k, bool bBombs) { LayOutStreetGrid(k, bBombs); }

// Returns the lowest cost from start to target, both indexes into GetNodes(), or FLT_MAX if the
// queue runs dry first. A node is pushed again when its cost drops, instead of being moved within
// the heap.
float HeapDijkstra(CDijkstraNetwork* network, int start, int target)
{
    DIJKSTRANODE* nodes = network->GetNodes();
    std::vector<float> cost(size_t(network->GetNodeCount()), FLT_MAX);
    using Entry = std::pair<float, int>;
    std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> open;
    cost[size_t(start)] = 0;
    open.push({0.0f, start});
    while (!open.empty()) {
        const auto [c, n] = open.top();
        open.pop();
        // As long as no link cost is negative, the first pop of the target carries its final cost.
        if (n == target)
            return c;
        // Drops outdated entries: a node pushed at 9 and later at 7 is expanded at 7, and the 9 is
        // skipped here.
        if (c > cost[size_t(n)])
            continue;
        const DIJKSTRANODE& node = nodes[n];
        for (int k = 0; k < node.nNeighbors; ++k) {
            const int m = int(node.pNeighbors[k] - nodes);
            const float next = c + node.fLengths[k] * node.fCostFactors[k];
            if (next < cost[size_t(m)]) {
                cost[size_t(m)] = next;
                open.push({next, m});
            }
        }
    }
    return FLT_MAX;
}

// Corner to opposite corner.
struct Search {
    CStreet* pFirst;
    CStreet* pLast;
    int nLast;
};

// Takes k - 1 steps along the street list, nine for k = 10, so the list must hold at least k
// streets.
Search Corners(int k)
{
    CStreet* first = CStreet::GetFirst();
    CStreet* last = first;
    for (int i = 1; i < k; ++i)
        last = last->GetNextStreet();
    return {first, last, last->GetIntersectionCount() - 1};
}

void BM_RouteSearch(benchmark::State& state)
{
    const int k = int(state.range(0));
    LayOut(k, state.range(1) != 0);
    CDijkstraNetwork network(CStreet::GetFirst());
    const Search s = Corners(k);
    for (auto _ : state) {
        network.FindPath(s.pFirst, 0, s.pLast, s.nLast);
        benchmark::DoNotOptimize(network.GetNodes()[0].fBestCost);
    }
    state.counters["nodes"] = network.GetNodeCount();
}

void BM_HeapDijkstra(benchmark::State& state)
{
    const int k = int(state.range(0));
    LayOut(k, state.range(1) != 0);
    CDijkstraNetwork network(CStreet::GetFirst());
    const Search s = Corners(k);
    // Both ends are looked up before the loop, so the timing covers the search alone.
    const int start = int(network.FindNode(s.pFirst, 0) - network.GetNodes());
    const int target = int(network.FindNode(s.pLast, s.nLast) - network.GetNodes());
    for (auto _ : state)
        benchmark::DoNotOptimize(HeapDijkstra(&network, start, target));
}

void BM_Spread(benchmark::State& state)
{
    const int k = int(state.range(0));
    LayOut(k, state.range(1) != 0);
    CDijkstraNetwork network(CStreet::GetFirst());
    for (auto _ : state) {
        network.SpreadFrom(CStreet::GetFirst(), 0);
        benchmark::DoNotOptimize(network.GetHighestCost());
    }
}

void BM_BuildNetwork(benchmark::State& state)
{
    const int k = int(state.range(0));
    LayOut(k, state.range(1) != 0);
    for (auto _ : state) {
        // The network is also destroyed in each iteration, so the time includes its teardown.
        CDijkstraNetwork network(CStreet::GetFirst());
        benchmark::DoNotOptimize(network.GetNodeCount());
    }
}

void Grids(benchmark::internal::Benchmark* b)
{
    // Gives eight runs per benchmark, {10, 0} to {30, 1}; the benchmarks read k as range(0) and
    // bombs as range(1).
    for (int k : {10, 16, 20, 30})
        for (int bombs : {0, 1})
            b->Args({k, bombs});
    b->ArgNames({"k", "bombs"})->Unit(benchmark::kMicrosecond);
}

} // namespace

BENCHMARK(BM_RouteSearch)->Apply(Grids);
BENCHMARK(BM_HeapDijkstra)->Apply(Grids);
BENCHMARK(BM_Spread)->Apply(Grids);
BENCHMARK(BM_BuildNetwork)->Apply(Grids);

BENCHMARK_MAIN();
