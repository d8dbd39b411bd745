#pragma once
// A table built the first time it is used and never changed afterwards.
// Concurrent first users wait for one build. An initialiser that faults leaves
// the table unbuilt for good: every later use raises the same fault.

#include <atomic>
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
        // Every use after the first: no once flag, whose check costs a
        // thread-local look-up on each call, at every span end of a tagger.
        if (built_.load(std::memory_order_acquire))
            return *value_;
        std::call_once(once_, [this] {
            try {
                value_.emplace(init_());
                built_.store(true, std::memory_order_release);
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
    mutable std::atomic<bool> built_{false};
    mutable std::optional<T> value_;
    mutable std::exception_ptr fault_;
};

// The one table Build makes, for an accessor that is only its table:
// `const T& xx_name() { return built_once<T, build_name>(); }`.
template <class T, T (*Build)()>
const T& built_once()
{
    static const BuiltOnce<T> table(Build);
    return table.get();
}

} // namespace tavro::normaliser
