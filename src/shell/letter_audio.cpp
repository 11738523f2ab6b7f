/*
 * Turns a letter into a list index by its distance from 'A' and returns the clip found there.
 */
#include "shell/letter_audio.h"

namespace zalvoria {

AudioClip LetterAudio::GetClipLetter(std::string_view letter) const {
    // This counts bytes, so an accented letter in UTF-8 already ends here.
    if (letter.size() != 1) {
        return nullptr;
    }
    char capital = letter[0];
    if (capital >= 'a' && capital <= 'z') {
        capital = static_cast<char>(capital - 'a' + 'A');
    }
    if (capital < 'A' || capital > 'Z') {
        return nullptr;
    }
    // For "c" the capital is 'C' and the position 2, the third clip.
    const auto position = static_cast<std::size_t>(capital - 'A');
    return position < clipLetter.size() ? clipLetter[position] : nullptr;
}

}  // namespace zalvoria
