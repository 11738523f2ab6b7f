#pragma once

#include "platform/core/vec2.h"
#include "platform/ui/draw_list.h"

namespace zalvoria::kit {

// The game's one look: colours, type sizes, corner radii and the looks of cards and keys. Every
// screen takes its colours and sizes from here, so the game reads as one and a change of look is
// made in one place.

// ---- Colours: bright and calm, dark ink on cream paper and white cards. Every text colour
// says its WCAG contrast ratio on the backgrounds it is used on (kTextPairs below; a test works
// them out again). AA asks 4.5 for text, 3 for large text (24 px and more, 48 canvas units at the
// window's usual half size), and 3 for a sign and for the edge that shows where a key is.
namespace colour {
inline constexpr Color paper = Color::Hex(0xfff8e7);  // the screen behind everything
inline constexpr Color card = colors::white;
inline constexpr Color cardEdge = Color::Hex(0xdfe7f5);
inline constexpr Color softEdge = Color::Hex(0xbcdcff);  // a blue card that takes no taps
inline constexpr Color ink = Color::Hex(0x2b3a67);       // 11.0 on card, 10.4 on paper
inline constexpr Color softInk = Color::Hex(0x5a6785);   // 5.3 on paper, 5.7 on card
inline constexpr Color sign = Color::Hex(0xc2410c);      // 5.2 on card, 4.6 on note
inline constexpr Color answer = Color::Hex(0x15803d);    // 5.0 on card
inline constexpr Color digitKey = Color::Hex(0x1c6dd0);  // 5.1 on card, 3.4 lit (large)
inline constexpr Color keyEdge = Color::Hex(0x5f8fd0);   // 3.1 on paper: a key's bounds
inline constexpr Color litKey = Color::Hex(0xb3d8ff);    // a key that is on
inline constexpr Color eraseKey = Color::Hex(0xffeadd);
inline constexpr Color eraseEdge = Color::Hex(0xd9622b);  // 3.5 on paper
inline constexpr Color clearKey = Color::Hex(0xffe3ea);
inline constexpr Color clearEdge = Color::Hex(0xd0607f);  // 3.5 on paper
inline constexpr Color clearText = Color::Hex(0xb8264f);  // 5.1 on clearKey
inline constexpr Color go = Color::Hex(0x15803d);         // check, next: white on it 5.0
inline constexpr Color goEdge = Color::Hex(0x0f6b32);
inline constexpr Color note = Color::Hex(0xfff1d6);  // a report or a notice
// Friendly extras for pictures and toys.
inline constexpr Color sky = Color::Hex(0x4aa3ff);
inline constexpr Color grass = Color::Hex(0x8fd694);
inline constexpr Color sun = Color::Hex(0xffd23f);
inline constexpr Color sunEdge = Color::Hex(0xb07d00);  // 3.4 on paper: a sunny key's bounds
inline constexpr Color coral = Color::Hex(0xff8a5b);
inline constexpr Color warning = Color::Hex(0xe8590c);  // a line not to cross: 3.2 on the day sky
inline constexpr Color track = Color::Hex(0xd9e3f0);    // slider and progress bar tracks
}  // namespace colour

// ---- Scenery: skies, hills and toys behind the text (never text colours themselves).
namespace scenery {
inline constexpr Color daySky = Color::Hex(0xe8f4ff);
inline constexpr Color nightSky = Color::Hex(0x1c2640);
inline constexpr Color blush = Color::Hex(0xfff1f6);  // a party's background
inline constexpr Color glow = Color::Hex(0xfff3b0);   // moonlight, the glow of a prize
inline constexpr Color nightHill = Color::Hex(0x2f6b4f);
inline constexpr Color flower = Color::Hex(0xff8ad8);
inline constexpr Color amber = Color::Hex(0xf0a000);
inline constexpr Color red = Color::Hex(0xff6068);
inline constexpr Color green = Color::Hex(0x3fd07a);
inline constexpr Color deepBlue = Color::Hex(0x1a78b8);
inline constexpr Color violet = Color::Hex(0xa678ff);
inline constexpr Color slate = Color::Hex(0x6d8a96);
inline constexpr Color mint = Color::Hex(0x9be7c4);
inline constexpr Color crate = Color::Hex(0xf4a259);
inline constexpr Color plum = Color::Hex(0x8e6c8a);
inline constexpr Color cherry = Color::Hex(0xe63946);
inline constexpr Color starlight = Color::Hex(0xaab6cc);  // quiet text on the night sky
}  // namespace scenery

// ---- Type sizes, in canvas units (a window shows the canvas at about half size).
namespace type {
inline constexpr float digits = 100;   // the question's numbers
inline constexpr float sign = 120;     // the operation sign beside them
inline constexpr float line = 96;      // a question on one line, the typed answer
inline constexpr float title = 84;     // a screen's title
inline constexpr float key = 88;       // keypad keys
inline constexpr float bigKey = 150;   // the tall check key
inline constexpr float heading = 80;   // a panel's heading ("Well done!")
inline constexpr float button = 72;    // a button's caption
inline constexpr float subtitle = 64;  // a notice's title
inline constexpr float body = 44;      // verdicts, reports
inline constexpr float small = 40;     // names, quiet notes
// WCAG counts text of 24 px and more as large; at the window's usual half size that is 48 here.
inline constexpr float large = 48;
// The smallest a text that shrinks to fit may get and still be read at arm's length (a typed
// answer, a long question); past it the text shows its end or takes a second line.
inline constexpr float legible = 56;
// What a name or a sentence in a set place shrinks to before it takes more lines.
inline constexpr float smallest = 32;
}  // namespace type

// ---- The text colours on the backgrounds they are drawn on, with their contrast ratio and the
// smallest size they are used at (the ratio AA asks follows from it).
struct TextPair {
    const char* use;
    Color text;
    Color background;
    float smallestSize;
    float ratio;  // as stated here; the theme test works it out again
};
inline constexpr TextPair kTextPairs[] = {
    {"digits, titles and reports on a card", colour::ink, colour::card, type::small, 11.03f},
    {"titles on the paper", colour::ink, colour::paper, type::small, 10.42f},
    {"reports on a notice", colour::ink, colour::note, type::body, 9.88f},
    {"quiet labels and the verdict on the paper", colour::softInk, colour::paper, type::small,
     5.34f},
    {"quiet labels on a card", colour::softInk, colour::card, type::small, 5.66f},
    {"operation signs on a card", colour::sign, colour::card, type::sign, 5.18f},
    {"a notice's title", colour::sign, colour::note, type::subtitle, 4.64f},
    {"the revealed answer and praise on a card", colour::answer, colour::card, type::heading,
     5.02f},
    {"digit keys", colour::digitKey, colour::card, type::key, 5.06f},
    {"a lit key", colour::digitKey, colour::litKey, type::large, 3.42f},
    {"a chosen tab", colour::ink, colour::litKey, type::small, 7.45f},
    {"the erase-all key", colour::clearText, colour::clearKey, type::key, 5.08f},
    {"check and next", colors::white, colour::go, type::button, 5.02f},
};

// ---- Corner radii and edges.
namespace radius {
inline constexpr float board = 56;  // big boards and panels
inline constexpr float card = 48;
inline constexpr float key = 40;
}  // namespace radius
inline constexpr float kEdge = 6;       // the edge of cards and keys
inline constexpr float kPanelEdge = 8;  // the edge of a panel over the screen

// How a card looks: its fill, its edge (none when the width is 0) and its corners.
struct CardLook {
    Color fill = colour::card;
    Color edge = colour::cardEdge;
    float edgeWidth = kEdge;
    float radius = radius::card;
};

// How a button or key looks: its card, its caption's colour and size, and the picture that
// stands for its caption when the game's art has one (nullptr: the caption is drawn).
struct KeyLook {
    CardLook card;
    Color text = colour::digitKey;
    float fontSize = type::key;
    const char* art = nullptr;
};

namespace look {
inline constexpr CardLook board{colour::card, colour::cardEdge, kEdge, radius::board};
inline constexpr KeyLook digitKey{{colour::card, colour::keyEdge, kEdge, radius::key},
                                  colour::digitKey};
inline constexpr KeyLook speakerKey{
    {colour::card, colour::keyEdge, kEdge, radius::key}, colour::digitKey, type::key, "speaker"};
inline constexpr KeyLook goKey{{colour::go, colour::goEdge, kEdge, radius::key}, colors::white};
inline constexpr KeyLook eraseKey{{colour::eraseKey, colour::eraseEdge, kEdge, radius::key},
                                  colour::sign};
inline constexpr KeyLook clearKey{{colour::clearKey, colour::clearEdge, kEdge, radius::key},
                                  colour::clearText};
// A wide button that moves on ("Next", "Play").
inline constexpr KeyLook goButton{
    {colour::go, colour::go, 0, radius::card}, colors::white, type::button};
// A tab over pages or boards; the chosen one is lit (see MakeTab).
inline constexpr KeyLook tab{
    {colour::card, colour::keyEdge, kEdge, radius::key}, colour::ink, type::body};
// A round-ended bright button of `height`: its colour, a darker rim (dark enough to show its
// bounds on the paper), and a caption in white or ink, whichever stands out more on that colour.
KeyLook Pill(Color fill, float height);
}  // namespace look

}  // namespace zalvoria::kit
