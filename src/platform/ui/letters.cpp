/*
 * Keeps the current face in one variable shared by the whole program, and turns stored numbers
 * into faces and faces into names.
 */
#include "platform/ui/letters.h"

namespace zalvoria {
namespace {
Letters current = Letters::plain;
}

Letters CurrentLetters() {
    return current;
}

void SetLetters(Letters letters) {
    current = letters;
}

Letters LettersFrom(int stored) {
    // Checked before the cast: 2 gives openDyslexic, 3 or -1 gives plain.
    return stored >= 0 && stored < kLettersCount ? static_cast<Letters>(stored) : Letters::plain;
}

const char* LettersName(Letters letters) {
    switch (letters) {
        case Letters::andika:
            return "Andika";
        case Letters::openDyslexic:
            return "OpenDyslexic";
        case Letters::plain:
            break;
    }
    return "Plain";
}

}  // namespace zalvoria
