#pragma once
// How long an answer may come late and still be known for the answer to its
// request: a link that gave a request up keeps its answer owed this long
// after it was due (a later answer is no longer told apart from any other).
// A caller that asks again while a card may be answering late waits this
// long before it takes the card for one that does not answer.
#include <cstdint>

namespace hvn {

constexpr int64_t kLateAnswerBoundMs = 3000;

// The wait of a card read for the update information: on the processor's
// network the time-out of its answer; on the cable to a chain, where every
// card answers with a frame of its own, the read ends once the line has
// been quiet this long, so what it took beyond this is how late the last
// card answered.
constexpr int64_t kUpdateReadWaitMs = 200;

} // namespace hvn
