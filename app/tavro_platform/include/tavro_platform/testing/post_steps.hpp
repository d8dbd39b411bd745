#pragma once

// For the tests of postToLoop's hand-over alone: the steps a post passes,
// told to an observer on the posting thread as it passes them, so that a
// test can tell where a poster is while another thread goes on.
namespace tavro::platform::testing {

enum class PostStep {
  waitingForQueue,  // another post has the queue: this one waits its turn
};

// At most one observer; nullptr for none (the program never has one).
using PostObserver = void (*)(PostStep);
void observePosts(PostObserver observer);

}  // namespace tavro::platform::testing
