#pragma once
// Handles that detect destruction. An object or component is owned by the scene tree through
// a shared_ptr; a handle keeps a weak_ptr beside the raw pointer, so "is it alive" is one load
// and a destroyed target compares equal to none. Destruction happens only at the end of a
// frame, so a pointer taken from a handle stays valid until then.

#include <cassert>
#include <cstddef>
#include <memory>

namespace engine {

template <class T, class Owner = T>
class Handle {
  public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(const std::shared_ptr<Owner>& owner, T* target) : weak_(owner), raw_(target) {}

    T* get() const { return (raw_ && !weak_.expired() && !is_destroyed(raw_)) ? raw_ : nullptr; }
    T* operator->() const {
        T* p = get();
        assert(p && "handle used after its target was destroyed");
        return p;
    }
    T& operator*() const { return *operator->(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Handle& other) const { return get() == other.get(); }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }
    void reset() {
        weak_.reset();
        raw_ = nullptr;
    }
    const std::weak_ptr<Owner>& weak() const { return weak_; }

  private:
    static bool is_destroyed(const T* p) { return p->destroyed(); }
    std::weak_ptr<Owner> weak_;
    T* raw_ = nullptr;
};

class Object;
class Component;
using ObjectRef = Handle<Object>;
template <class T>
using ComponentRef = Handle<T, Component>;

}  // namespace engine
