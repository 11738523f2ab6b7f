#pragma once

namespace zalvoria {

// The face the game's text is drawn in, for everything at once: DejaVu Sans, Andika (made for
// beginning readers: a one-storey a and g, an I, l and 1 that differ) or OpenDyslexic.
enum class Letters { plain = 0, andika = 1, openDyslexic = 2 };
inline constexpr int kLettersCount = 3;

// The face draw lists are made with from now on (see DrawList::letters).
Letters CurrentLetters();
void SetLetters(Letters letters);
// From a stored number; anything unknown is the plain face.
Letters LettersFrom(int stored);
// The face's name as a setting shows it: "Plain", "Andika", "OpenDyslexic".
const char* LettersName(Letters letters);

}  // namespace zalvoria
