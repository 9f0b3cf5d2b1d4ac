#pragma once
// Shortest paths over a section's unlocked parcels. Entering a parcel costs 100 plus its
// weight. The queue sorts its live part anew for every extraction (sections hold a few dozen
// parcels); its exact order decides which of several equal paths a search returns, so every
// run of the game walks the same way.
#include <optional>
#include <vector>

class Parcel;

namespace Dijkstra {

// The search's working distance before a node is reached.
inline constexpr int Unreached = 2147483647;

class PriorityQueue {
public:
    explicit PriorityQueue(const std::vector<Parcel*>& nodes)
        : heapSize(static_cast<int>(nodes.size())), nodeList(nodes), _keys(nodes.size()) {}

    // The live entry of least distance; none when the queue is empty.
    Parcel* extractMin();
    void heapify(int i);
    void buildHeap();
    void heapSort();
    void exchange(int a, int b);
    int size() const { return heapSize; }
    Parcel* elementAt(int i) const { return nodeList[static_cast<size_t>(i)]; }
    const std::vector<Parcel*>& NodeList() const { return nodeList; }
    // Position of the first live entry with the node's id; -1 when none.
    int find(const Parcel& node) const { return heapSearch(node); }
    int heapSearch(const Parcel& node) const;

    int heapSize;
    std::vector<Parcel*> nodeList;

private:
    // The sort compares copies of the live entries' distances, taken when it starts: the
    // distances only change between extractions, and the copies sit side by side.
    void loadKeys();
    void siftDown(int i);
    void build();
    int distance(int i) const { return _keys[static_cast<size_t>(i)]; }
    std::vector<int> _keys;
};

struct DijkstraAlgorithm {
    // Fills the predecessor array from the source; answers the nodes in the order taken.
    static std::vector<Parcel*> Dijkstra(std::vector<int>& pi, const std::vector<Parcel*>& nodes, int source);
    static void InitializeSingleSource(std::vector<int>& pi, const std::vector<Parcel*>& nodes, int source);
    static void Relax(std::vector<int>& pi, Parcel& u, Parcel& v);
    // The parcels after the source up to the target; none when the walk back does not end.
    static std::optional<std::vector<Parcel*>> ResolvePath(int target, const std::vector<Parcel*>& nodes,
                                                           const std::vector<int>& pi);
};

}  // namespace Dijkstra
