// SPDX-License-Identifier: GPL-3.0-or-later
// A list that grows in large chunks: a million small entries are appended without copying
// what is already there and with a few allocations, not one for every few entries.
#pragma once

#include <sys/mman.h>

#include <new>
#include <type_traits>
#include <vector>

template <typename T, int chunkBits = 14>
class ChunkedList
{
    static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>);

public:
    ChunkedList() = default;
    ChunkedList(const ChunkedList &) = delete;
    ChunkedList &operator=(const ChunkedList &) = delete;
    ~ChunkedList()
    {
        for (T *chunk : m_chunks)
            releaseChunk(chunk);
    }

    void push_back(const T &value)
    {
        if ((m_size & mask) == 0 && (m_size >> chunkBits) == m_chunks.size())
            m_chunks.push_back(allocateChunk());
        m_chunks[m_size >> chunkBits][m_size & mask] = value;
        ++m_size;
    }
    size_t size() const { return m_size; }
    // Empties the list and keeps its chunks for what is appended next.
    void clear() { m_size = 0; }
    const T &operator[](size_t index) const { return m_chunks[index >> chunkBits][index & mask]; }

private:
    static constexpr size_t mask = (size_t(1) << chunkBits) - 1;
    static constexpr size_t chunkBytes = sizeof(T) << chunkBits;

    // A chunk is mapped with its pages in place: filling it costs one system call instead of
    // a page fault every 4 KiB, which is most of what appending a million entries costs.
    // Under the address sanitizer chunks come from the heap, so that it sees every access.
#if defined(__SANITIZE_ADDRESS__)
    static T *allocateChunk()
    {
        return static_cast<T *>(::operator new(chunkBytes));
    }
    static void releaseChunk(T *chunk)
    {
        ::operator delete(chunk);
    }
#else
    static T *allocateChunk()
    {
        void *chunk = ::mmap(nullptr, chunkBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE,
                             -1, 0);
        if (chunk == MAP_FAILED)
            throw std::bad_alloc();
        return static_cast<T *>(chunk);
    }
    static void releaseChunk(T *chunk)
    {
        ::munmap(chunk, chunkBytes);
    }
#endif

    std::vector<T *> m_chunks;
    size_t m_size = 0;
};
