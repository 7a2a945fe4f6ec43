// SPDX-License-Identifier: GPL-3.0-or-later
// A list that grows in large chunks: a million small entries are appended without copying
// what is already there and with a few allocations, not one for every few entries.
#pragma once

#include "populatedpages.h"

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
            PopulatedPages::release(chunk, chunkBytes);
    }

    void push_back(const T &value)
    {
        if ((m_size & mask) == 0)
            m_chunks.push_back(allocateChunk());
        m_chunks.back()[m_size & mask] = value;
        ++m_size;
    }
    size_t size() const { return m_size; }
    const T &operator[](size_t index) const { return m_chunks[index >> chunkBits][index & mask]; }

private:
    static constexpr size_t mask = (size_t(1) << chunkBits) - 1;
    static constexpr size_t chunkBytes = sizeof(T) << chunkBits;

    static T *allocateChunk() { return static_cast<T *>(PopulatedPages::allocate(chunkBytes)); }

    std::vector<T *> m_chunks;
    size_t m_size = 0;
};
