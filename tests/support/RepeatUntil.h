#pragma once
// A search collects replies only until about 200 ms pass without one, and a
// detection waits a fixed time for its answer. On a loaded machine a fake
// processor's thread or the simulator program can miss that window, so a
// test that needs every processor it started found may search again: a few
// times at most, and only until what it expects is there.
namespace tqtest {

// Runs step() at least once and again, at most `attempts` times in all,
// until done() holds after it. Returns whether done() finally holds.
template <class Step, class Done>
bool RepeatUntil(Step step, Done done, int attempts = 3)
{
    for (int i = 0; i < attempts; ++i) {
        step();
        if (done())
            return true;
    }
    return false;
}

} // namespace tqtest
