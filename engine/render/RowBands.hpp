#pragma once
// Rows of one drawing shared out among a few worker threads and the calling thread, which
// takes bands too: when the workers are slow to wake, it simply does more of them itself.
// Each band must be computed exactly as it would be alone, so the picture does not depend
// on the sharing.

#include <functional>

namespace engine::RowBands {

/// Calls band(0) .. band(count - 1), spread over the workers, and returns when all are done.
void run(int count, const std::function<void(int)>& band);

}  // namespace engine::RowBands
