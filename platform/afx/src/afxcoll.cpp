#include "afxcoll.h"

#include <mutex>
#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

#if defined(__GLIBC__)
// The C library hands the top of the heap back to the system whenever 128 KB lie free there, and
// moves its threshold for mapping large blocks with every large block freed. A list of a few
// hundred nodes (its blocks below the cache's size) built and emptied in a loop then faults fresh
// pages in every time, fifty times slower than its work, and how slow depends on the sizes run
// before. Fixed thresholds keep up to 64 MB of freed heap for the next list.
const int g_mallocTuned = [] {
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024);
    return 1;
}();
#endif

// Up to 64 MB of free list blocks stay in the process.
constexpr size_t kMaxCachedBlocks = 2048;

std::mutex g_blockMutex;
std::vector<void*>& BlockCache() {
    static std::vector<void*>* cache = new std::vector<void*>();  // never destroyed: lists may outlive statics
    return *cache;
}
}  // namespace

void* AfxAllocListBlock() {
    {
        std::lock_guard<std::mutex> lock(g_blockMutex);
        std::vector<void*>& cache = BlockCache();
        if (!cache.empty()) {
            void* b = cache.back();
            cache.pop_back();
            return b;
        }
    }
    return ::operator new(AFX_LIST_BLOCK_BYTES);
}

void AfxFreeListBlock(void* block) {
    if (!block) return;
    {
        std::lock_guard<std::mutex> lock(g_blockMutex);
        std::vector<void*>& cache = BlockCache();
        if (cache.size() < kMaxCachedBlocks) {
            cache.push_back(block);
            return;
        }
    }
    ::operator delete(block);
}
