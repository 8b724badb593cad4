// SPDX-License-Identifier: GPL-3.0-or-later
// Counts every heap allocation of the program, for the benchmarks' "allocs"
// counter.
#include "bench/AllocationCounter.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <new>

// Qt's containers take their memory from malloc, the rest of C++ from operator
// new; both are counted, each allocation once. Sanitizers bring their own
// allocator, so there nothing is replaced and no count is reported.
#if defined(__SANITIZE_ADDRESS__)
#define LAPSOR_COUNT_ALLOCATIONS 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define LAPSOR_COUNT_ALLOCATIONS 0
#endif
#endif
#ifndef LAPSOR_COUNT_ALLOCATIONS
// Reached when neither test above has set it to 0, including a compiler that has __has_feature but
// runs without the address sanitizer.
#define LAPSOR_COUNT_ALLOCATIONS 1
#endif

namespace {
// Constant-initialised, so it is ready even for allocations made before main, while other static
// objects are still being built.
std::atomic<long long> g_allocations{0};
} // namespace

#if LAPSOR_COUNT_ALLOCATIONS
extern "C" {
// glibc's own allocator, under the names it exports for programs that wrap it.
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* p, std::size_t size);
void* __libc_memalign(std::size_t align, std::size_t size);
void __libc_free(void* p);

void* malloc(std::size_t size)
{
    // Relaxed order is enough: threads must not lose an increment, but the count guards no other
    // memory.
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_malloc(size);
}
void* calloc(std::size_t count, std::size_t size)
{
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_calloc(count, size);
}
void* realloc(void* p, std::size_t size)
{
    // Each call adds one, whether the block moves, grows in place or shrinks.
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_realloc(p, size);
}
void* aligned_alloc(std::size_t align, std::size_t size)
{
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_memalign(align, size);
}
void* memalign(std::size_t align, std::size_t size)
{
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_memalign(align, size);
}
int posix_memalign(void** out, std::size_t align, std::size_t size)
{
    // The alignment must be a power of two that is at least a pointer's size: 16 & 15 is 0 and
    // passes, 24 & 23 is 16 and fails. A refused call is not counted.
    if (align < sizeof(void*) || (align & (align - 1)) != 0)
        return EINVAL;
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    void* p = __libc_memalign(align, size);
    if (!p)
        return ENOMEM;
    *out = p;
    return 0;
}
void free(void* p)
{
    // Every function above takes its block from glibc's heap, aligned or not, so this one call
    // releases them all. The count never goes down.
    __libc_free(p);
}
}

namespace {
void* Allocate(std::size_t size)
{
    // A request for 0 bytes asks for 1, since malloc(0) may return null, which would be taken here
    // for a failure. The count is added inside malloc; adding it here too would count each new
    // twice.
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}

void* AllocateAligned(std::size_t size, std::align_val_t align)
{
    if (void* p = aligned_alloc(static_cast<std::size_t>(align), size ? size : 1))
        return p;
    throw std::bad_alloc();
}
} // namespace

void* operator new(std::size_t size)
{
    return Allocate(size);
}
void* operator new[](std::size_t size)
{
    return Allocate(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    // Failure comes back as null, where the plain forms throw.
    return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    return std::malloc(size ? size : 1);
}
void* operator new(std::size_t size, std::align_val_t align)
{
    return AllocateAligned(size, align);
}
void* operator new[](std::size_t size, std::align_val_t align)
{
    return AllocateAligned(size, align);
}
void operator delete(void* p) noexcept
{
    std::free(p);
}
void operator delete[](void* p) noexcept
{
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept
{
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept
{
    // The alignment is not needed to release the block, so aligned and plain deletes end in the
    // same free.
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept
{
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept
{
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept
{
    std::free(p);
}
#endif

long long AllocationCount()
{
    return g_allocations.load(std::memory_order_relaxed);
}

bool AllocationsCounted()
{
    // Lets a caller tell a true count of 0 from no counting at all; AllocationCounter::Report then
    // leaves "allocs" out.
    return LAPSOR_COUNT_ALLOCATIONS != 0;
}
