// Readable names for the cases of parameterised tests.
#pragma once

#include <string>
#include <string_view>

namespace testsupport {

// A test's name holds only letters, digits and '_': every run of other characters in a case's
// description becomes one '_', none at either end, and a sign starting a number is spelt out
// so that "-3" and "3" stay apart ("directly above" -> "directly_above", "--frames -3" ->
// "frames_minus3").
std::string caseName(std::string_view description);

} // namespace testsupport
