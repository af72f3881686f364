#pragma once
// A shared object of the suite that is created on first use and released at the end of the
// session (gUtilidades, gInfoEquipo, gLectorIni, gImpresion, ...). After Release() the next use
// creates it anew, as the suite's objects set to Nothing behave.

#include <functional>
#include <memory>

namespace platform {

template <class T>
class OnFirstUse {
public:
    using Factory = std::function<std::unique_ptr<T>()>;

    T* operator->() { return &get(); }
    T& operator*() { return get(); }
    T& get()
    {
        if (!object_) object_ = factory_ ? factory_() : std::make_unique<T>();
        return *object_;
    }
    bool exists() const { return object_ != nullptr; }
    void Release() { object_.reset(); }
    // Tests and the program's start choose what the next creation makes (a test double, say).
    void setFactory(Factory factory) { factory_ = std::move(factory); }
    void reset(std::unique_ptr<T> object) { object_ = std::move(object); }

private:
    std::unique_ptr<T> object_;
    Factory factory_;
};

}  // namespace platform
