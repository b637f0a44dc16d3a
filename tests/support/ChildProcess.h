// Running part of a test in a child process of its own, for what a test cannot do to itself: take
// another user's identity, or see the file system through a mount namespace of its own.
#pragma once

#include <functional>
#include <string>

namespace testsupport {

// Runs body in a forked child of the test and returns the text body returned there. The child ends
// with _exit, so that nothing of the test's own runs twice; one that ends otherwise (a crash, a
// signal) gives "the child process ended abnormally". The child has one thread: body may take
// another identity or unshare what a threaded process cannot.
std::string RunInChild(const std::function<std::string()>& body);

// For a body of RunInChild: gives the process a mount namespace of its own (private, so that
// nothing leaks back) in which folder is mounted read-only on itself; the current folder, when it
// lies in folder, is entered again so that it is seen through the mount. "" when done, else why not
// (it needs root, or the root of a user namespace): the test then skips.
std::string MountReadOnly(const std::string& folder);

}  // namespace testsupport
