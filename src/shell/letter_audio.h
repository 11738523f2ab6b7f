#pragma once

#include <string_view>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/core/behaviour.h"
#include "platform/core/instance_slot.h"

namespace zalvoria {

// The spoken letters: one clip per letter, A to Z in alphabetical order.
class LetterAudio final : public Behaviour, public InstanceSlot<LetterAudio> {
public:
    std::vector<AudioClip> clipLetter;

    void Awake() override { TakeInstanceSlot(); }

    // The clip of one letter, small or capital ("a" and "A" give the same). Anything but one
    // letter from A to Z (a digit, a blank, an accented letter, two letters) gives no clip, and
    // so does a letter past the end of the list.
    AudioClip GetClipLetter(std::string_view letter) const;
};

}  // namespace zalvoria
