/*
 * Exercises records kept per thread and records lent to one user at a time. Short-lived threads
 * use the slots, and the checks that follow run after the join, when the thread's records have
 * been destroyed. A live-object count shows whether each record was freed, and a probe run during
 * thread exit shows what happens when a destroyed record is asked for. The scratch tests then
 * check when a lent record is emptied and when its storage survives.
 */
#include "lattice/lattice.h"
#include "per_thread.h"
#include "text_scratch.h"
#include "support/toy_language.h"
#include "wrapper/normalise.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace tavro::normaliser {
namespace {

struct CountedRecord {
    // Atomic because records are made and destroyed on worker threads while the count is shared by
    // the whole program.
    static inline std::atomic<int> live{0};
    std::vector<int> items;

    CountedRecord() { ++live; }
    // A moved-from record still runs its destructor, so the new object must be counted as well.
    // Assignment creates no object and leaves the count alone.
    CountedRecord(CountedRecord&& other) noexcept : items(std::move(other.items)) { ++live; }
    CountedRecord& operator=(CountedRecord&&) = default;
    ~CountedRecord() { --live; }
};

using CountedSlot = PerThreadSlot<CountedRecord>;

// Runs an action from the thread's exit handlers, after the records the
// thread made later than the probe are gone.
struct ExitProbe {
    std::function<void()> action;
    ~ExitProbe()
    {
        // Calling an empty std::function throws, and an exception leaving a destructor ends the
        // program. For the same reason an action must catch whatever it expects to be thrown.
        if (action)
            action();
    }
};

template <class Body>
void run_in_thread(Body body)
{
    // The join returns only after the thread's thread_local objects are destroyed. Callers rely on
    // this when they check the live count, and when the body captures their locals by reference.
    std::thread(body).join();
}

TEST(PerThreadSlot, EachThreadHasItsOwnRecordUntilItEnds)
{
    std::vector<int> live_inside;
    // A record shared between threads would hold the first thread's item too.
    auto use = [&] {
        EXPECT_FALSE(CountedSlot::alive());
        CountedRecord& record = CountedSlot::get();
        record.items.push_back(1);
        EXPECT_EQ(&CountedSlot::get(), &record); // kept for the thread
        EXPECT_EQ(CountedSlot::get().items.size(), 1u);
        live_inside.push_back(CountedRecord::live.load());
    };
    run_in_thread(use);
    run_in_thread(use);
    // The second thread also sees one live record: the first thread's was gone before it began.
    EXPECT_EQ(live_inside, (std::vector<int>{1, 1}));
    EXPECT_EQ(CountedRecord::live, 0);  // freed at thread exit
    EXPECT_FALSE(CountedSlot::alive()); // the test's own thread never used it
}

TEST(PerThreadSlot, AReadyRecordReplacesTheOldOne)
{
    run_in_thread([] {
        // Gives the slot a record with contents, so that init has something to replace.
        CountedSlot::get().items = {1, 2};
        CountedRecord ready;
        ready.items = {7};
        CountedRecord& record = CountedSlot::init(std::move(ready));
        EXPECT_EQ(record.items, std::vector<int>{7});
        EXPECT_EQ(CountedSlot::get().items, std::vector<int>{7});
    });
    // The replaced record, the moved-from local and the slot's own record must all be destroyed
    // for the count to return to zero.
    EXPECT_EQ(CountedRecord::live, 0);
}

TEST(PerThreadSlot, UseDuringThreadExitFailsWithItsMessage)
{
    std::string slot_fault;
    std::string lattice_fault;
    // Starts with a value so that the nullopt expected later proves that the exit action ran.
    std::optional<std::string> sentence = "not run";
    std::optional<std::string> later_thread;
    const testing::ToyLanguage toy;
    run_in_thread([&] {
        thread_local ExitProbe probe; // made first, so torn down last
        probe.action = [&] {
            try {
                CountedSlot::get();
            } catch (const std::logic_error& e) {
                slot_fault = e.what();
            }
            const CodePoints chars = to_code_points("pay 12 now");
            try {
                run_lattice(toy, chars);
            } catch (const std::logic_error& e) {
                lattice_fault = e.what();
            }
            sentence = normalize_sentence(toy, "pay 12 now");
        };
        // Both calls create their per-thread records after the probe. Thread_local objects are
        // destroyed in reverse order of construction, so these records are already gone when the
        // probe acts. Moved above the probe, they would still be alive then and no fault would be
        // raised.
        CountedSlot::get();
        ASSERT_TRUE(run_lattice(toy, to_code_points("pay 12 now")).has_value());
    });
    EXPECT_EQ(slot_fault, thread_record_destroyed_message);
    EXPECT_EQ(lattice_fault, thread_record_destroyed_message);
    EXPECT_EQ(sentence, std::nullopt); // the sentence driver keeps the fault inside
    EXPECT_EQ(CountedRecord::live, 0);

    // A fresh thread starts with fresh records.
    run_in_thread([&] { later_thread = normalize_sentence(toy, "pay 12 now"); });
    EXPECT_EQ(later_thread, "pay one two now");
}

TEST(Exclusive, LendsItsRecordToOneUserAtATime)
{
    Exclusive<std::vector<int>> cell;
    {
        auto lease = cell.borrow();
        lease->push_back(3);
        try {
            cell.borrow();
            ADD_FAILURE() << "a second borrow succeeded";
        } catch (const std::logic_error& e) {
            EXPECT_STREQ(e.what(), already_borrowed_message);
        }
        // With the lease still held, try_borrow reports the conflict as an empty optional where
        // borrow throws.
        EXPECT_FALSE(cell.try_borrow().has_value());
    }
    const auto again = cell.try_borrow();
    ASSERT_TRUE(again.has_value());
    EXPECT_EQ(**again, std::vector<int>{3}); // the contents stay for the next user
}

} // namespace
} // namespace tavro::normaliser

namespace tavro::normaliser {
namespace {

struct Marks {
    std::vector<int> seen;
    void clear() { seen.clear(); }
};

// Has no clear(), so text_scratch has to replace the record at position zero instead of emptying
// it.
struct Counter {
    int calls = 0;
};

TEST(TextScratch, IsEmptiedAtPositionZeroOnlyAndLentToOneUserAtATime)
{
    {
        auto marks = text_scratch<Marks>(0);
        marks->seen.assign(100, 1);
    }
    {
        // The inner braces matter: each lease ends with its block, and the next request for the
        // same record type would throw if it were still held.
        auto marks = text_scratch<Marks>(5);
        EXPECT_EQ(marks->seen.size(), 100u) << "kept within one text";
        EXPECT_THROW(text_scratch<Marks>(6), std::logic_error);
    }
    auto marks = text_scratch<Marks>(0);
    EXPECT_TRUE(marks->seen.empty());
    EXPECT_GE(marks->seen.capacity(), 100u) << "clear() keeps the storage";

    // The lease is a temporary that ends with the statement, so the next line can borrow again.
    // The Marks lease held above does not interfere, since each record type has its own record.
    text_scratch<Counter>(0)->calls = 3;
    EXPECT_EQ(text_scratch<Counter>(1)->calls, 3);
    EXPECT_EQ(text_scratch<Counter>(0)->calls, 0) << "a record without clear() is made anew";
    std::thread other([] { EXPECT_EQ(text_scratch<Counter>(1)->calls, 0) << "each thread has its own"; });
    other.join();
}

// Records of one call, apart from the text's above: a record type serves one of the two.
struct WorkList {
    std::vector<int> items;
    void clear() { items.clear(); }
};

struct CallCount {
    int calls = 0;
};

TEST(CallScratch, IsEmptiedEveryTimeItIsLentAndKeepsItsStorage)
{
    const int* storage = nullptr;
    {
        auto list = call_scratch<WorkList>();
        list->items.assign(100, 1);
        storage = list->items.data();
        EXPECT_THROW(call_scratch<WorkList>(), std::logic_error) << "a list is lent to one call at a time";
    }
    {
        auto list = call_scratch<WorkList>();
        EXPECT_TRUE(list->items.empty());
        list->items.push_back(2);
        // The address stays the same only because 100 items were stored before: clear() kept that
        // capacity, so one push_back needs no new allocation.
        EXPECT_EQ(list->items.data(), storage) << "clear() keeps the storage";
    }

    call_scratch<CallCount>()->calls = 3;
    EXPECT_EQ(call_scratch<CallCount>()->calls, 0) << "a record without clear() is made anew";
    call_scratch<WorkList>()->items.push_back(4);
    // Checks capacity, not size, because a lent list is empty in any case. This thread's list has
    // held 100 items, so a capacity of 0 can only come from a different record.
    std::thread other([] { EXPECT_EQ(call_scratch<WorkList>()->items.capacity(), 0u) << "each thread has its own"; });
    other.join();
}

} // namespace
} // namespace tavro::normaliser
