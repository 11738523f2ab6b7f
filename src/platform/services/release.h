#pragma once

namespace zalvoria {

// The release this build is: project(VERSION) in the top CMakeLists.txt, handed to every
// compile as ZALVORIA_VERSION (the same command line in every build tree, so a compiler cache
// serves them all).
#ifndef ZALVORIA_VERSION
#error "ZALVORIA_VERSION is set by the build (CMakeLists.txt)"
#endif
inline constexpr const char* kVersion = ZALVORIA_VERSION;

}  // namespace zalvoria
