#pragma once

namespace zalvoria {

// The Chinese face is no part of the page's first load (it would cost every child about
// 200 kB for a language few choose): the page fetches it, as a file of its own, once Chinese
// is the language (chosen now or on an earlier visit), and writes it where the assets are.
// Until it comes Chinese is drawn as boxes; a page that cannot fetch it says so once on the
// console and goes on.

// Fetches the face when the language in use needs it and it is not asked for yet (each frame).
void AskForFaceWhenNeeded();
// True once, on the first frame after the face has come: the screen then opens its fonts again.
bool FaceArrived();

}  // namespace zalvoria
