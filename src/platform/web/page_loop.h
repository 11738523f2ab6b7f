#pragma once

namespace zalvoria {

class Engine;

// Runs the engine in the page's canvas, in the browser's rhythm: one look per animation frame
// (requestAnimationFrame), and a tick and a draw only when something moves, a timer is due,
// input came or a reply is waiting. Returns at once: the browser runs the frames from then on,
// so the engine and the services must outlive the call (main keeps them for the page's life).
//
// - The canvas fills the page's viewport in portrait and landscape, at the device's pixel
//   ratio (one pixel per CSS pixel where the page has no WebGL and draws in software), and
//   the portrait reference canvas is fitted into it.
// - Touch, mouse and keyboard reach the engine's input as in a window. Escape and the
//   browser's back (its button or gesture) are the game's back; where the desktop would quit
//   (at home) the page stays, since a tab is closed by the browser.
// - Whatever a frame wrote to the data folder is written back to IndexedDB before that frame
//   is shown, and the loop waits for it: what a panel says was kept is kept when it shows.
//   The page also writes back when it is hidden.
void RunPage(Engine& engine);

}  // namespace zalvoria
