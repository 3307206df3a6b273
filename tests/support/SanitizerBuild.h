// Whether this test program, and so the game it starts, is a sanitizer build. A sanitizer changes
// no picture, timing or loudness, and makes timing checks fragile: end-to-end checks of those are
// the ordinary build's, while the code behind them runs under the sanitizer in other tests.
#pragma once

namespace testsupport {

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
inline constexpr bool SanitizerBuild = true;
#else
inline constexpr bool SanitizerBuild = false;
#endif

} // namespace testsupport
