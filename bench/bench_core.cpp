// The time text and the timer read, as the 100 ms tick loop uses them: every
// running row is read and written as text on every tick. The "allocs" counter is
// the number of heap allocations per call. Each benchmark reports the mean,
// median and spread of 5 repetitions.
#include "Tiempos.h"
#include "cLapsor.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <initializer_list>
#include <new>
#include <vector>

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
#define LAPSOR_COUNT_ALLOCATIONS 1
#endif

namespace {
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
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_realloc(p, size);
}
void* aligned_alloc(std::size_t align, std::size_t size)
{
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_memalign(align, size);
}
void free(void* p)
{
    __libc_free(p);
}
}

namespace {
void* Allocate(std::size_t size)
{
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

namespace {

// Counts the allocations made inside the timed loop only.
class AllocationCounter {
public:
    explicit AllocationCounter(benchmark::State& state) : m_state(state) {}
    void Start() { m_start = g_allocations.load(std::memory_order_relaxed); }
    void Stop()
    {
        const long long n = g_allocations.load(std::memory_order_relaxed) - m_start;
        if (LAPSOR_COUNT_ALLOCATIONS)
            m_state.counters["allocs"] =
                benchmark::Counter(double(n), benchmark::Counter::kAvgIterations);
    }

private:
    benchmark::State& m_state;
    long long m_start = 0;
};

void BM_TiempoATexto(benchmark::State& state)
{
    int32_t ms = -359999000;
    AllocationCounter allocs(state);
    allocs.Start();
    for (auto _ : state) {
        QString text = TiempoATexto(ms);
        benchmark::DoNotOptimize(text);
        ms += 1000;
    }
    allocs.Stop();
}
BENCHMARK(BM_TiempoATexto)->Repetitions(5)->ReportAggregatesOnly(true);

// Reads a few typical texts in turn, so no single text's branch is all that is timed.
template <typename Read>
void OverTexts(benchmark::State& state, std::initializer_list<QString> list, Read read)
{
    const std::vector<QString> texts(list);
    std::size_t i = 0;
    AllocationCounter allocs(state);
    allocs.Start();
    for (auto _ : state)
        benchmark::DoNotOptimize(read(texts[i++ % texts.size()]));
    allocs.Stop();
}

void BM_TextoATiempo(benchmark::State& state)
{
    OverTexts(state,
              {QStringLiteral("595:59:59"), QStringLiteral("-0:05:00"), QStringLiteral("1.30"),
               QStringLiteral("12:34:56")},
              TextoATiempo);
}
BENCHMARK(BM_TextoATiempo)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_EsTiempoValido(benchmark::State& state)
{
    OverTexts(state,
              {QStringLiteral("595:59:59"), QStringLiteral("-10:00"), QStringLiteral("1:60"),
               QStringLiteral("1:2:3:4")},
              EsTiempoValido);
}
BENCHMARK(BM_EsTiempoValido)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_cLapsorTimeRunning(benchmark::State& state)
{
    cLapsor timer;
    timer.setTime(-300000);
    timer.Start();
    AllocationCounter allocs(state);
    allocs.Start();
    for (auto _ : state) {
        benchmark::DoNotOptimize(timer.Time());
    }
    allocs.Stop();
}
BENCHMARK(BM_cLapsorTimeRunning)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace

BENCHMARK_MAIN();
