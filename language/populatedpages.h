// SPDX-License-Identifier: GPL-3.0-or-later
// Large blocks mapped with their pages in place: filling one costs a single system call instead
// of a page fault every 4 KiB, which is most of what writing a million small entries costs.
// Under the address sanitizer they come from the heap, so that it still sees every access.
#pragma once

#include <sys/mman.h>

#include <cstddef>
#include <new>

namespace PopulatedPages {

#if defined(__SANITIZE_ADDRESS__)
inline void *allocate(std::size_t bytes)
{
    return ::operator new(bytes);
}
inline void release(void *block, std::size_t)
{
    ::operator delete(block);
}
#else
inline void *allocate(std::size_t bytes)
{
    void *block = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
    if (block == MAP_FAILED)
        throw std::bad_alloc();
    return block;
}
inline void release(void *block, std::size_t bytes)
{
    ::munmap(block, bytes);
}
#endif

} // namespace PopulatedPages
