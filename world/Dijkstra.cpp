/*
 * Computes cheapest routes over linked parcels and turns them into walkable paths. Dijkstra resets
 * the distances stored on the parcels, then takes them from the queue nearest first and relaxes
 * their links, and ResolvePath afterwards walks the predecessor array back from a target. That
 * array is filled by PathFindingId but resolved by position in the node list, so the two must
 * agree. The distances live on the parcels themselves, so a new search overwrites the last one's.
 */
#include "world/Dijkstra.h"

#include <utility>

#include "world/Parcel.h"

namespace Dijkstra {

void PriorityQueue::loadKeys() {
    _keys.resize(nodeList.size());
    for (int i = 0; i < heapSize; ++i) _keys[static_cast<size_t>(i)] = nodeList[static_cast<size_t>(i)]->PathFindingDistance;
}

// Node and key move together, so _keys[i] keeps describing nodeList[i] throughout a sort.
void PriorityQueue::exchange(int a, int b) {
    std::swap(nodeList[static_cast<size_t>(a)], nodeList[static_cast<size_t>(b)]);
    std::swap(_keys[static_cast<size_t>(a)], _keys[static_cast<size_t>(b)]);
}

void PriorityQueue::heapify(int i) {
    loadKeys();
    siftDown(i);
}

// Keeps the greatest distance at the root, which makes heapSort leave the live part in ascending
// order. Equal distances do not swap here, and that affects the order of ties.
void PriorityQueue::siftDown(int i) {
    for (;;) {
        const int l = 2 * i + 1;
        const int r = 2 * i + 2;
        int largest = (l < heapSize && distance(i) < distance(l)) ? l : i;
        if (r < heapSize && distance(largest) < distance(r)) largest = r;
        if (largest == i) return;
        exchange(i, largest);
        i = largest;
    }
}

void PriorityQueue::build() {
    for (int i = heapSize / 2; i >= 0; --i) siftDown(i);
}

void PriorityQueue::buildHeap() {
    loadKeys();
    build();
}

void PriorityQueue::heapSort() {
    const int n = heapSize;
    loadKeys();
    build();
    for (int k = n - 1; k >= 1; --k) {
        exchange(0, k);
        --heapSize;
        siftDown(0);
    }
    // The sort shrinks heapSize as its working bound, so the full live count has to be put back.
    heapSize = n;
}

Parcel* PriorityQueue::extractMin() {
    if (heapSize <= 0) return nullptr;
    heapSort();
    // After sorting, the nearest entry is at the front. Swapping it with the last live one and
    // shrinking the heap retires it just past the live part: distances 0, 100, 250 become 250, 100
    // live, with 0 returned.
    exchange(0, heapSize - 1);
    --heapSize;
    return nodeList[static_cast<size_t>(heapSize)];
}

int PriorityQueue::heapSearch(const Parcel& node) const {
    for (int i = 0; i < heapSize; ++i)
        if (nodeList[static_cast<size_t>(i)]->PathFindingId() == node.PathFindingId()) return i;
    return -1;
}

void DijkstraAlgorithm::InitializeSingleSource(std::vector<int>& pi, const std::vector<Parcel*>& nodes, int source) {
    pi.assign(nodes.size(), -1);
    for (Parcel* p : nodes) p->PathFindingDistance = Unreached;
    if (source >= 0 && static_cast<size_t>(source) < nodes.size()) nodes[static_cast<size_t>(source)]->PathFindingDistance = 0;
}

void DijkstraAlgorithm::Relax(std::vector<int>& pi, Parcel& u, Parcel& v) {
    if (u.PathFindingDistance == Unreached) return;
    // Summed in 64 bits so a large distance cannot overflow before the comparison. From distance
    // 100 into a parcel of weight 20 the candidate is 220.
    const long long candidate = static_cast<long long>(u.PathFindingDistance) + 100 + v.pathfindingWeight;
    // Only a strictly shorter way replaces the predecessor, so among equal ways the first one
    // found stays.
    if (candidate < v.PathFindingDistance) {
        v.PathFindingDistance = static_cast<int>(candidate);
        pi[static_cast<size_t>(v.PathFindingId())] = u.PathFindingId();
    }
}

std::vector<Parcel*> DijkstraAlgorithm::Dijkstra(std::vector<int>& pi, const std::vector<Parcel*>& nodes, int source) {
    InitializeSingleSource(pi, nodes, source);
    PriorityQueue queue(nodes);
    std::vector<Parcel*> order;
    order.reserve(nodes.size());
    while (Parcel* u = queue.extractMin()) {
        order.push_back(u);
        for (const auto& link : u->ConnectedParcels()) {
            Parcel* v = link.Get();
            // Links stay inside the section, so every linked parcel is a node of this graph.
            if (v && v->PathFindingId() >= 0 && static_cast<size_t>(v->PathFindingId()) < pi.size()) Relax(pi, *u, *v);
        }
    }
    return order;
}

std::optional<std::vector<Parcel*>> DijkstraAlgorithm::ResolvePath(int target, const std::vector<Parcel*>& nodes,
                                                                   const std::vector<int>& pi) {
    std::vector<Parcel*> path;
    int current = target;
    // A path without a loop has fewer steps than there are nodes, so this bound ends a circular
    // walk.
    while (path.size() < nodes.size()) {
        if (current < 0 || static_cast<size_t>(current) >= nodes.size()) return std::nullopt;
        const int previous = pi[static_cast<size_t>(current)];
        // The source has no predecessor and is left out. With pi {-1, 0, 1} and target 2 the
        // result is parcels 1 and 2. An unreached target also holds -1 and gives an empty path.
        if (previous == -1) return path;
        path.insert(path.begin(), nodes[static_cast<size_t>(current)]);
        current = previous;
    }
    return std::nullopt;
}

}  // namespace Dijkstra
