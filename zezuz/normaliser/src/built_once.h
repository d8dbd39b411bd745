#pragma once
// A table built the first time it is used and never changed afterwards.
// Concurrent first users wait for one build. An initialiser that faults leaves
// the table unbuilt for good: every later use raises the same fault.

#include <exception>
#include <mutex>
#include <optional>
#include <utility>

namespace tavro::normaliser {

template <class T>
class BuiltOnce {
public:
    using Init = T (*)();

    explicit constexpr BuiltOnce(Init init) : init_(init) {}
    BuiltOnce(const BuiltOnce&) = delete;
    BuiltOnce& operator=(const BuiltOnce&) = delete;

    const T& get() const
    {
        std::call_once(once_, [this] {
            try {
                value_.emplace(init_());
            } catch (...) {
                fault_ = std::current_exception();
            }
        });
        if (fault_)
            std::rethrow_exception(fault_);
        return *value_;
    }

private:
    Init init_;
    mutable std::once_flag once_;
    mutable std::optional<T> value_;
    mutable std::exception_ptr fault_;
};

} // namespace tavro::normaliser
