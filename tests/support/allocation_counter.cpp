/*
 * Replaces the global allocation and deallocation operators for the whole program. While
 * countingAllocations is true, each call of operator new, new[] or a no-throw form adds one to
 * countedAllocations. Every new form takes its memory from malloc and every delete form gives it
 * back with free, so they can be freely paired.
 */
#include "allocation_counter.h"

#include <cstdlib>
#include <new>

bool countingAllocations = false;
long countedAllocations = 0;

void* operator new(std::size_t size) {
    if (countingAllocations) {
        ++countedAllocations;
    }
    // A zero-size request asks malloc for one byte, so a successful call still returns a non-null
    // pointer of its own. When malloc fails, this throwing form throws std::bad_alloc.
    if (void* p = std::malloc(size == 0 ? 1 : size)) {
        return p;
    }
    throw std::bad_alloc();
}

void* operator new[](std::size_t size) {
    return operator new(size);
}
// The no-throw forms too, so that every allocation meets the delete below.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    if (countingAllocations) {
        ++countedAllocations;
    }
    return std::malloc(size == 0 ? 1 : size);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
    return operator new(size, tag);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
