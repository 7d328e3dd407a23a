/*
 * Replaces the global new and delete to keep a running total of the bytes they hold, and its
 * high-water mark. A measurement starts with startPeak, which sets base and mark to the current
 * total.
 */
#include "fuzz/peak_memory.h"

#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<std::size_t> held{0};
std::atomic<std::size_t> base{0};
std::atomic<std::size_t> peak{0};

void *allocate(std::size_t size)
{
    // malloc(0) may give null, which would pass for exhaustion here.
    void *block = std::malloc(size == 0 ? 1 : size);
    if (!block)
        throw std::bad_alloc();
    // Counts the usable size, not the requested one, since release can find only that from the
    // pointer.
    const std::size_t now = held += malloc_usable_size(block);
    std::size_t high = peak.load();
    // A failed exchange reloads high, so the loop ends once another thread's mark reaches now.
    while (now > high && !peak.compare_exchange_weak(high, now)) {
    }
    return block;
}

void release(void *block) noexcept
{
    if (!block)
        return;
    held -= malloc_usable_size(block);
    std::free(block);
}

} // namespace

void *operator new(std::size_t size) { return allocate(size); }
void *operator new[](std::size_t size) { return allocate(size); }
void *operator new(std::size_t size, const std::nothrow_t &) noexcept
{
    try {
        return allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void *operator new[](std::size_t size, const std::nothrow_t &tag) noexcept { return operator new(size, tag); }
void operator delete(void *block) noexcept { release(block); }
void operator delete[](void *block) noexcept { release(block); }
void operator delete(void *block, std::size_t) noexcept { release(block); }
void operator delete[](void *block, std::size_t) noexcept { release(block); }

namespace roadworks::memory {

void startPeak()
{
    base = held.load();
    peak = held.load();
}

// From 1000 held, up to 1500 and down to 1200, gives 500.
std::size_t peakSince() { return peak.load() - base.load(); }

} // namespace roadworks::memory
