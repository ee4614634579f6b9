// Dijkstra's algorithm with a binary heap over a built network's nodes and
// links, for comparing the network's own search against.
#pragma once

#include "routing/DijkstraNetwork.h"

#include <cfloat>
#include <functional>
#include <queue>
#include <utility>
#include <vector>

namespace routingtest {

// The cheapest cost of every node from the start; FLT_MAX where unreached.
inline std::vector<float> ReferenceCosts(CDijkstraNetwork* network, int start)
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
    return cost;
}

} // namespace routingtest
