#pragma once

// For the tests of postToLoop's hand-over alone: the steps a post passes,
// told to an observer on the posting thread as it passes them, so that a
// test can hold one poster at a step while another thread goes on.
namespace tavro::platform::testing {

enum class PostStep {
  waitingForQueue,  // another post has the queue: this one waits its turn
  queued,           // the call is queued, its source not yet attached
};

// At most one observer; nullptr for none (the program never has one).
using PostObserver = void (*)(PostStep);
void observePosts(PostObserver observer);

}  // namespace tavro::platform::testing
