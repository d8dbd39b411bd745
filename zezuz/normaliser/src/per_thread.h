#pragma once
// Scratch records kept per thread and reused from call to call: created on
// the thread's first use, freed when the thread ends. A use while or after the
// thread tears its records down is a fault, never a touch of freed storage.

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <utility>

namespace tavro::normaliser {

inline constexpr const char* thread_record_destroyed_message =
    "cannot access a Thread Local Storage value during or after destruction";
inline constexpr const char* already_borrowed_message = "already borrowed";

// One slot per record type and thread.
template <class Record>
class PerThreadSlot {
public:
    // The thread's record, made empty on first use.
    static Record& get()
    {
        if (state_ == State::alive)
            return *holder().record;
        return init(Record{});
    }

    // Puts a ready record in the slot, freeing the one it held.
    static Record& init(Record ready)
    {
        if (state_ == State::destroyed)
            throw std::logic_error(thread_record_destroyed_message);
        Holder& h = holder(); // the first use registers the thread-exit cleanup
        h.record.emplace(std::move(ready));
        state_ = State::alive;
        return *h.record;
    }

    static bool alive() { return state_ == State::alive; }

private:
    enum class State : std::uint8_t { uninitialised, alive, destroyed };

    struct Holder {
        std::optional<Record> record;
        ~Holder()
        {
            state_ = State::destroyed;
            record.reset();
        }
    };

    // Trivially destructible, so it can be read until the thread is gone.
    static inline thread_local State state_ = State::uninitialised;

    static Holder& holder()
    {
        thread_local Holder h;
        return h;
    }
};

// A record lent to one user at a time.
template <class Record>
class Exclusive {
public:
    class Lease {
    public:
        explicit Lease(Exclusive& owner) : owner_(&owner) { owner.lent_ = true; }
        Lease(Lease&& other) noexcept : owner_(std::exchange(other.owner_, nullptr)) {}
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        Lease& operator=(Lease&&) = delete;
        ~Lease()
        {
            if (owner_ != nullptr)
                owner_->lent_ = false;
        }
        Record& operator*() const { return owner_->record_; }
        Record* operator->() const { return &owner_->record_; }

    private:
        Exclusive* owner_;
    };

    Exclusive() = default;
    explicit Exclusive(Record record) : record_(std::move(record)) {}

    // Borrowing a record that is already lent is a programming error.
    Lease borrow()
    {
        if (lent_)
            throw std::logic_error(already_borrowed_message);
        return Lease(*this);
    }

    // For users that can do without the record, e.g. a nested run that takes
    // a fresh one.
    std::optional<Lease> try_borrow()
    {
        if (lent_)
            return std::nullopt;
        return std::optional<Lease>(std::in_place, *this);
    }

private:
    Record record_{};
    bool lent_ = false;
};

} // namespace tavro::normaliser
