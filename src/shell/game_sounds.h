#pragma once

#include <string_view>

#include "platform/audio/audio_clip.h"

namespace zalvoria {

// The game's sounds by name, made from notes (platform/audio/sound_synth.h) so the game ships no
// sound files:
//   "correct"   bright rising two-note chime, 0.4 s     "wrong"    soft low falling buzz, 0.35 s
//   "appear"    short soft pop, 0.08 s                  "click"    keypad tap, 0.05 s
//   "complete"  happy arpeggio, 0.8 s                   "shoot"    whoosh, 0.2 s
//   "hit"       pop, 0.15 s                             "game over" falling phrase, 1 s
//   "level up"  rising run and chord, 0.9 s             "lato"     clack of two balls, 0.1 s
//   "flip"      card flip, 0.1 s                        "music"    calm 8-bar tune, 16 s
// No sample goes beyond 0.9. Effects start and end on silence; "music" is made as a ring, its
// end running on into its start, so it loops without a seam. An unknown name gives nullptr.

// Makes the sound afresh (the music takes a noticeable moment).
AudioClip SynthesiseGameSound(std::string_view name);
// The sound, made the first time it is asked for and shared after.
AudioClip GameSound(std::string_view name);

}  // namespace zalvoria
