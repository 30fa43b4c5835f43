// The cost of filling one folder of a folder tree, for n = 10,000 and n = 100,000: n dataset
// records (Folder::AddFile), and apart from them n child folders, each made and adopted in turn
// (Folder::AddSubFolder), each with its own id. The folder is told the count first, as the tree
// builder tells it from the answer. A figure is the filling alone: the folder is released after
// the clock stops.
// Growth is linear enough when the 100,000 round takes at most 15 times the 10,000 one. The
// sizes take turns within each round, the order alternating, so that load from elsewhere on the
// machine falls on both alike; the figures are the medians of the rounds with their spread
// (lowest to highest), the ratio the median of the rounds' ratios.
//
//   FolderTreeBench [rounds]

#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "DatasetInfo.h"
#include "TransferBenchSupport.h"
#include "project/Folder.h"

namespace {

using zel::bench::Figures;
using zel::bench::Spread;

constexpr int kSmall = 10000;
constexpr int kLarge = 100000;
constexpr double kTargetRatio = 15.0;

// Stops the run when an add was refused: the ids were not distinct, so the figure would not
// measure growth.
void ExpectKept(int kept, int n) {
    if (kept != n) {
        std::fprintf(stderr, "only %d of %d adds kept\n", kept, n);
        std::exit(1);
    }
}

// Milliseconds `fill` takes to fill a fresh folder; the folder is released after the clock
// stops.
template <typename Fill>
double Milliseconds(Fill&& fill) {
    zel::Folder folder(L"top", L"顶层", L"Process", L"t1");
    const auto start = std::chrono::steady_clock::now();
    fill(folder);
    const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
    return took.count();
}

double AddRecords(int n) {
    return Milliseconds([n](zel::Folder& folder) {
        zel::DatasetInfo record;
        record.name = L"模型";
        folder.ReserveFiles(n);
        int kept = 0;
        for (int i = 0; i < n; ++i) {
            record.id = "d" + std::to_string(i);
            kept += folder.AddFile(record) ? 1 : 0;
        }
        ExpectKept(kept, n);
    });
}

double AddChildFolders(int n) {
    return Milliseconds([n](zel::Folder& folder) {
        int kept = 0;
        folder.ReserveSubFolders(n);
        for (int i = 0; i < n; ++i) {
            const std::wstring id = L"f" + std::to_wstring(i);
            kept +=
                folder.AddSubFolder(std::make_shared<zel::Folder>(id, id, L"Process", L"")) ? 1 : 0;
        }
        ExpectKept(kept, n);
    });
}

void PrintFigures(const char* label, const Figures& figures, const char* unit) {
    std::printf("  %-10s %10.2f %s  (%.2f .. %.2f)\n", label, figures.median, unit, figures.low,
                figures.high);
}

struct Series {
    std::vector<double> small;
    std::vector<double> large;
    std::vector<double> ratios;
};

// One round of both sizes, in the order of `smallFirst`.
void Round(double (*fill)(int), bool smallFirst, Series& series) {
    double smallTime = 0;
    double largeTime = 0;
    if (smallFirst) {
        smallTime = fill(kSmall);
        largeTime = fill(kLarge);
    } else {
        largeTime = fill(kLarge);
        smallTime = fill(kSmall);
    }
    series.small.push_back(smallTime);
    series.large.push_back(largeTime);
    series.ratios.push_back(largeTime / smallTime);
}

void Print(const char* title, const Series& series) {
    const Figures ratio = Spread(series.ratios);
    std::printf("%s\n", title);
    PrintFigures("n=10,000", Spread(series.small), "ms");
    PrintFigures("n=100,000", Spread(series.large), "ms");
    PrintFigures("ratio", ratio, "x ");
    std::printf("  %-10s <= %.2f x  (linear growth is 10 x)  %s\n", "target", kTargetRatio,
                ratio.median <= kTargetRatio ? "met" : "MISSED");
}

}  // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 9;
    // The heap keeps what it grew to, so that the untimed round below brings it to its working
    // size for every round after it: the allocator neither hands large blocks back to the system
    // nor maps them afresh, and no round pays for page faults the other size does not.
    mallopt(M_MMAP_THRESHOLD, 1 << 30);
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    AddRecords(kLarge);
    AddChildFolders(kLarge);
    Series records;
    Series children;
    for (int round = 0; round < rounds; ++round) {
        Round(&AddRecords, round % 2 == 0, records);
        Round(&AddChildFolders, round % 2 != 0, children);
    }
    std::printf(
        "one folder filled (its release not timed); median of %d interleaved rounds (spread "
        "lowest .. highest)\n",
        rounds);
    Print("dataset records (Folder::AddFile)", records);
    Print("child folders, each made and adopted (Folder::AddSubFolder)", children);
    return 0;
}
