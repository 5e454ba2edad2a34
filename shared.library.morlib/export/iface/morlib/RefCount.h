// RefCount.h - intrusive reference counts: CRefCount, the base of every shared object of the
// library, and CSmartRefCountPtr, a pointer that holds one reference of such an object.
#pragma once

#include <cstdint>

namespace MorlibKQ500 {

// A new object starts with one reference, which its maker owns; the object destroys itself (it
// must have been made with new) when Release brings the count from 1 to 0. The count changes only
// by atomic read-modify-write, so references may be added and dropped in several threads at once.
class CRefCount {
  public:
    CRefCount() noexcept : m_lRefCount(1) {}
    CRefCount(const CRefCount&) = delete;
    CRefCount& operator=(const CRefCount&) = delete;

    // Both answer the new count.
    virtual int32_t AddRef();
    virtual int32_t Release();

    // Reports a count other than 0 (an object destroyed while referenced) and goes on.
    virtual ~CRefCount();

  private:
    volatile int32_t m_lRefCount;
};

// Holds one reference of a T (a CRefCount) or nothing. The pointer variable itself is not
// protected: one pointer is not changed in two threads at once.
template <typename T>
class CSmartRefCountPtr {
  public:
    CSmartRefCountPtr() noexcept = default;

    // Takes over the reference that `object` carries, without adding one: a new object (count 1)
    // goes to its first smart pointer this way.
    CSmartRefCountPtr(T* object) noexcept : m_pObject(object) {}

    CSmartRefCountPtr(const CSmartRefCountPtr& other) : m_pObject(other.m_pObject) {
        if (m_pObject != nullptr) m_pObject->AddRef();
    }

    // From a pointer of a related type: holds the object with a reference of its own when its
    // dynamic type is a T, else stays empty and no count changes.
    template <typename U>
    CSmartRefCountPtr(const CSmartRefCountPtr<U>& other)
        : m_pObject(dynamic_cast<T*>(other.get())) {
        if (m_pObject != nullptr) m_pObject->AddRef();
    }

    ~CSmartRefCountPtr() { releaseObject(m_pObject); }

    CSmartRefCountPtr& operator=(T* object) {
        T* previous = m_pObject;
        m_pObject = object;
        releaseObject(previous);
        return *this;
    }

    // The new object's reference is taken before the old one is let go: the new object may be
    // kept alive only by the old one (a link of a chain), and must outlive its release.
    CSmartRefCountPtr& operator=(const CSmartRefCountPtr& other) {
        if (this == &other) return *this;
        T* fresh = other.m_pObject;
        if (fresh != nullptr) fresh->AddRef();
        T* previous = m_pObject;
        m_pObject = fresh;
        releaseObject(previous);
        return *this;
    }

    T* get() const noexcept { return m_pObject; }
    T* operator->() const noexcept { return m_pObject; }
    T& operator*() const noexcept { return *m_pObject; }
    explicit operator bool() const noexcept { return m_pObject != nullptr; }

  private:
    // An exception out of a destructor would end the process; a failed release is dropped.
    static void releaseObject(T* object) noexcept {
        if (object == nullptr) return;
        try {
            object->Release();
        } catch (...) {
        }
    }

    T* m_pObject = nullptr;
};

}  // namespace MorlibKQ500
