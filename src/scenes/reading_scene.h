#pragma once

namespace zalvoria {

class World;

inline constexpr const char* kReadingSceneName = "reading";

// "reading", reached from the settings: reading each new question aloud, the face of the
// letters (plain, Andika, OpenDyslexic) with a line to try it on, and the text size.
void BuildReadingScene(World& world);

}  // namespace zalvoria
