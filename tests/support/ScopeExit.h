// Runs an action when its scope ends, also when a failed assertion returns from the test early:
// a test that changes something of the process (an installed driver, a log, a running thread)
// puts it back this way, so that its failure does not spread to the tests after it.
#pragma once

#include <utility>

namespace testsupport {

template <class Action>
class ScopeExit {
public:
    explicit ScopeExit(Action action) : m_action(std::move(action)) {}
    ~ScopeExit() { m_action(); }
    ScopeExit(const ScopeExit&) = delete;
    ScopeExit& operator=(const ScopeExit&) = delete;

private:
    Action m_action;
};

}  // namespace testsupport
