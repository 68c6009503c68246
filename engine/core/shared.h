#pragma once
// Intrusive reference counting for engine objects.
//
// Every engine object derives from Counted. Ownership is expressed with Shared<T>
// (a counted handle) and Weak<T> (a handle that notices when the object died).
// A parent element holds one Shared handle per child; game lists hold Shared handles
// too, so an object lives until the last holder lets go.
//
// Objects made with ge::make<T>() start with one reference owned by the frame's
// release pool: they survive until the end of the current tick even when nobody else
// holds them, which is what lets "create, configure, add" code use raw pointers.

#include <cassert>
#include <cstddef>
#include <memory>
#include <utility>

namespace ge {

class Counted {
public:
    Counted() = default;
    Counted(const Counted&) = delete;
    Counted& operator=(const Counted&) = delete;
    virtual ~Counted();

    void retain() const { ++refs_; }
    /// Drops one reference; deletes the object when it was the last.
    void release() const {
        assert(refs_ > 0);
        if (--refs_ == 0) delete this;
    }
    int refCount() const { return refs_; }

    /// Shared flag that turns false when the object is destroyed (for Weak<T>).
    const std::shared_ptr<bool>& aliveFlag() const;

private:
    mutable int refs_ = 0;
    mutable std::shared_ptr<bool> alive_;
};

template <class T>
class Shared {
public:
    Shared() = default;
    Shared(std::nullptr_t) {}
    Shared(T* p) : p_(p) {
        if (p_) p_->retain();
    }
    Shared(const Shared& o) : Shared(o.p_) {}
    Shared(Shared&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
    template <class U>
    Shared(const Shared<U>& o) : Shared(o.get()) {}
    ~Shared() { reset(); }

    Shared& operator=(const Shared& o) {
        Shared(o).swap(*this);
        return *this;
    }
    Shared& operator=(Shared&& o) noexcept {
        Shared(std::move(o)).swap(*this);
        return *this;
    }
    Shared& operator=(T* p) {
        Shared(p).swap(*this);
        return *this;
    }

    void reset() {
        if (T* p = std::exchange(p_, nullptr)) p->release();
    }
    void swap(Shared& o) noexcept { std::swap(p_, o.p_); }

    T* get() const { return p_; }
    T* operator->() const { return p_; }
    T& operator*() const { return *p_; }
    explicit operator bool() const { return p_ != nullptr; }
    operator T*() const { return p_; }

private:
    T* p_ = nullptr;
};

template <class T>
class Weak {
public:
    Weak() = default;
    Weak(T* p) : p_(p) {
        if (p) alive_ = p->aliveFlag();
    }
    /// The object, or null once it has been destroyed.
    T* get() const { return (alive_ && *alive_) ? p_ : nullptr; }
    T* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool expired() const { return get() == nullptr; }

private:
    T* p_ = nullptr;
    std::shared_ptr<bool> alive_;
};

/// Hands an object to the current frame's release pool (see release_pool.h).
void autorelease(const Counted* object);

/// Makes an engine object owned by the frame's release pool and returns it.
template <class T, class... Args>
T* make(Args&&... args) {
    T* p = new T(std::forward<Args>(args)...);
    autorelease(p);
    return p;
}

}  // namespace ge
