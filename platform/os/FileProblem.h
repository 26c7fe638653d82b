#pragma once
// What is wrong with a file, in words, for the messages of our tools:
// "does not exist", "is a directory", "permission denied" and the like.

#include <string>

namespace ksos {

// Why the host file cannot be read as a file; empty when it can be opened
// for reading and is not a directory.
std::string DescribeReadProblem(const std::string& hostPath);
// Why a file cannot be created at the host path: the folder is missing or
// not writable, or a directory stands in the file's place; empty when
// nothing is found in the way.
std::string DescribeWriteProblem(const std::string& hostPath);
// The words for an errno value ("no space left on device").
std::string DescribeError(int error);

}  // namespace ksos
