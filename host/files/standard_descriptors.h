#pragma once
// A program started with descriptor 0, 1 or 2 closed would hand that number to the first file
// it opens, and then write its log into a movie, or read its script from a shot. Each closed
// one is opened on /dev/null before anything else is opened, and the program is told which.
namespace host {

struct ClosedDescriptors {
  bool input = false, output = false, error = false;
};

// Opens /dev/null on each of descriptors 0 to 2 that is closed. False, with nothing done
// after the first failure, when /dev/null cannot be opened.
bool OpenClosedStandardDescriptors(ClosedDescriptors& closed);

}  // namespace host
