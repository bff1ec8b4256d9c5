#include "afxcoll.h"

#include <mutex>
#include <vector>

namespace {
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
