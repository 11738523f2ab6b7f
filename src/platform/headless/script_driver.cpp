/*
 * Turns script lines into input events, frame advances and printed answers. Run feeds each line to
 * RunLine, which strips comments, splits off the command word and handles it; a status other than
 * 0 travels back up and ends the run. Commands that act on the game hand an event to the input and
 * then advance the engine, so its effects are there for the next line. Debug log lines reach the
 * same output through a listener held for the driver's lifetime.
 */
#include "platform/headless/script_driver.h"

#include <cmath>
#include <functional>
#include <istream>
#include <ostream>
#include <sstream>

#include "platform/core/tween.h"
#include "platform/engine/engine.h"
#include "platform/services/number_text.h"
#include "platform/ui/widgets.h"

namespace zalvoria {

namespace {

// A day of game time (about five million frames): more than any script needs, and little
// enough that a mistyped number ends in an error rather than a run that never ends.
constexpr double kMaxWaitSeconds = 86400;

std::string Trim(std::string_view s) {
    // The carriage return is among the blanks, so scripts with Windows line ends read the same.
    const auto b = s.find_first_not_of(" \t\r");
    if (b == std::string_view::npos) {
        return {};
    }
    const auto e = s.find_last_not_of(" \t\r");
    return std::string(s.substr(b, e - b + 1));
}

// One UTF-8 character per piece.
std::vector<std::string> Characters(const std::string& text) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < text.size();) {
        std::size_t n = 1;
        // The lead byte gives the length: 0xC3 starts a two-byte character, 0xE2 a three-byte one.
        // A stray continuation byte falls through as a piece of its own, and substr shortens a
        // character cut off at the end of the text.
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0xF0) {
            n = 4;
        } else if (c >= 0xE0) {
            n = 3;
        } else if (c >= 0xC0) {
            n = 2;
        }
        out.push_back(text.substr(i, n));
        i += n;
    }
    return out;
}

std::string State(const GameObject& o) {
    std::ostringstream s;
    s << (o.activeInHierarchy() ? "shown" : "hidden");
    if (auto* b = o.GetComponent<Button>()) {
        s << ", button " << (b->Clickable() ? "clickable" : "not clickable");
    }
    if (auto* img = o.GetComponent<VectorImage>()) {
        s << ", image " << (img->image.empty() ? "none" : img->image);
    }
    if (auto* sl = o.GetComponent<Slider>()) {
        s << ", value " << sl->value;
    }
    if (auto* in = o.GetComponent<InputField>()) {
        s << ", text \"" << in->text << "\"";
    }
    // Objects that are opaque but for rounding print no alpha; others show two decimals, so 0.456
    // prints as 0.46.
    if (o.alpha < 0.999f) {
        s << ", alpha " << std::round(o.alpha * 100) / 100;
    }
    s << ", children " << o.childCount();
    return s.str();
}

}  // namespace

ScriptDriver::ScriptDriver(Engine& engine, DriverHooks hooks, std::ostream& out, std::ostream& err)
    : engine_(engine), hooks_(std::move(hooks)), out_(out), err_(err) {
    // Lines logged before the driver existed are printed first, so the output holds the whole log
    // in order.
    for (const auto& line : engine_.log().lines()) {
        out_ << "log: " << line << "\n";
    }
    engine_.log().SetListener([this](const std::string& line) { out_ << "log: " << line << "\n"; });
}

ScriptDriver::~ScriptDriver() {
    // The listener captures this driver, so it must be gone before the driver is.
    engine_.log().SetListener(nullptr);
}

int ScriptDriver::Fail(const std::string& message) {
    // Flushed first so that, where both streams end up in one place, the error follows the output
    // that led to it.
    out_.flush();
    err_ << "error: " << message << "\n";
    return 2;
}

int ScriptDriver::Run(std::istream& script) {
    std::string line;
    while (std::getline(script, line)) {
        if (const int status = RunLine(line)) {
            return status;
        }
        // A script fed line by line from another program sees each command's answer at once.
        out_.flush();
        // Checked after each line: a quit ends the run with status 0 and leaves the remaining
        // lines unread.
        if (engine_.quitRequested()) {
            break;
        }
    }
    out_.flush();
    return 0;
}

int ScriptDriver::RunLine(const std::string& raw) {
    std::string line = raw;
    // The cut is made at the first "#" wherever it stands, so an argument can't contain one: "type
    // 1#2" types only 1.
    if (const auto hash = line.find('#'); hash != std::string::npos) {
        line.resize(hash);
    }
    line = Trim(line);
    if (line.empty()) {
        return 0;
    }
    // Only a space ends the command word, not a tab. Without one, npos makes the whole line the
    // command and the argument is empty.
    const auto space = line.find(' ');
    const std::string command = line.substr(0, space);
    const std::string arg = space == std::string::npos ? "" : Trim(line.substr(space + 1));
    World& world = engine_.world();

    if (command == "scene") {
        if (!engine_.scenes().Has(arg)) {
            return Fail("unknown scene '" + arg + "'");
        }
        engine_.scenes().LoadNow(arg);
        return 0;
    }
    if (command == "scenes") {
        for (const auto& name : engine_.scenes().names()) {
            out_ << name << "\n";
        }
        return 0;
    }
    if (command == "wait") {
        // Unreadable text becomes -1 and so fails the range check; the negated form of that check
        // turns away NaN as well.
        const double seconds = ParseDouble(arg).value_or(-1.0);
        if (!(seconds >= 0 && seconds <= kMaxWaitSeconds)) {
            return Fail("wait needs a number of seconds from 0 to " +
                        std::to_string(int(kMaxWaitSeconds)) + ", not '" + arg + "'");
        }
        // Rounded to the nearest frame: 0.5 gives 30 frames, 0.01 gives 1 and 0.005 gives none.
        // The upper limit gives 5,184,000, which fits an int.
        engine_.Advance(int(std::llround(seconds * 60.0)));
        return 0;
    }
    if (command == "tap") {
        GameObject* o = world.Find(arg);
        if (!o || !o->activeInHierarchy()) {
            return Fail("no shown object at '" + arg + "'");
        }
        // The tap names the object by id, and it is the input step of the next frame that acts on
        // it.
        engine_.input().TapLater(o->id());
        engine_.Advance(1);
        return 0;
    }
    if (command == "drag") {
        // "drag PATH DX DY": the path may hold blanks, so the two numbers are read from the end.
        const auto lastBlank = arg.rfind(' ');
        // For "Board/Big Tile 40 -20" the last blank stands before -20 and the first before 40,
        // leaving "Board/Big Tile" as the path. The test for 0 keeps lastBlank - 1 from wrapping
        // round.
        const auto firstBlank = lastBlank == std::string::npos || lastBlank == 0
                                    ? std::string::npos
                                    : arg.rfind(' ', lastBlank - 1);
        auto number = [](const std::string& text, float& out) {
            const std::optional<double> read = ParseDouble(text);
            out = float(read.value_or(0.0));
            return read.has_value();
        };
        Vec2 by{};
        // The order matters: the blanks are known to exist before substr uses their positions.
        if (firstBlank == std::string::npos ||
            !number(arg.substr(firstBlank + 1, lastBlank - firstBlank - 1), by.x) ||
            !number(arg.substr(lastBlank + 1), by.y)) {
            return Fail("drag needs PATH DX DY, not '" + arg + "'");
        }
        const std::string path = Trim(arg.substr(0, firstBlank));
        GameObject* o = world.Find(path);
        if (!o || !o->activeInHierarchy()) {
            return Fail("no shown object at '" + path + "'");
        }
        // A finger's drag: down on the object, ten moves a frame apart, up where it ended.
        constexpr int kSteps = 10;
        // Read once before the press, so an object that follows the finger doesn't shift the rest
        // of the path.
        const Vec2 from = o->position();
        engine_.input().PointerDown(from);
        engine_.Advance(1);
        for (int i = 1; i <= kSteps; ++i) {
            // Each move is measured from the start, not added to the last one: with DX 100 the
            // steps are at 10, 20 and so on to 100. With the press and the release the drag takes
            // twelve frames.
            engine_.input().PointerMove(from + by * (float(i) / kSteps));
            engine_.Advance(1);
        }
        engine_.input().PointerUp(from + by);
        engine_.Advance(1);
        return 0;
    }
    if (command == "key") {
        if (!Input::IsKeyName(arg)) {
            return Fail("no key is named '" + arg + "'");
        }
        engine_.input().Key(arg);
        engine_.Advance(1);
        return 0;
    }
    if (command == "type") {
        for (const std::string& ch : Characters(arg)) {
            // Looked up anew for each character, after the frame of the previous tap, so keys that
            // this tap changed are seen as they now are. When one has no key, the characters
            // before it have already been typed.
            GameObject* key = Input::KeyTarget(world, ch);
            if (!key) {
                return Fail("no on-screen key types '" + ch + "'");
            }
            engine_.input().TapLater(key->id());
            engine_.Advance(1);
        }
        return 0;
    }
    if (command == "text") {
        // Characters for the text field that has the focus (tap the field first).
        engine_.input().Text(arg);
        engine_.Advance(1);
        return 0;
    }
    if (command == "print") {
        return Print(arg);
    }
    if (command == "tree") {
        return Tree(arg);
    }
    if (command == "pref") {
        if (!hooks_.pref) {
            return Fail("no preference store");
        }
        // A missing key is an answer, not a failure, so the script goes on.
        if (auto value = hooks_.pref(arg)) {
            out_ << arg << " = " << *value << "\n";
        } else {
            out_ << arg << " missing\n";
        }
        return 0;
    }
    if (command == "shot") {
        if (!hooks_.shot) {
            return Fail("screenshots are not available");
        }
        std::string error;
        if (!hooks_.shot(arg, error)) {
            return Fail("shot " + arg + ": " + error);
        }
        return 0;
    }
    if (command == "expect") {
        // Searches the log as a whole, including lines from before this script, so an earlier
        // match also satisfies it.
        if (engine_.log().Contains(arg)) {
            return 0;
        }
        out_.flush();
        err_ << "expect failed: no log line contains '" << arg << "'\n";
        // Status 1 tells an expectation that did not hold from the 2 that Fail returns for a
        // command that could not be carried out.
        return 1;
    }
    return Fail("unknown command '" + command + "'");
}

int ScriptDriver::Print(const std::string& path) {
    // Unlike tap and drag, this accepts hidden objects, and State then reports them as hidden.
    GameObject* o = engine_.world().Find(path);
    if (!o) {
        return Fail("no object at '" + path + "'");
    }
    // A label prints its text alone; its state, hidden or not, is left out.
    if (auto* label = o->GetComponent<TextLabel>()) {
        out_ << path << " = " << label->text << "\n";
    } else {
        out_ << path << ": " << State(*o) << "\n";
    }
    return 0;
}

int ScriptDriver::Tree(const std::string& path) {
    // A std::function rather than a plain lambda, because the body calls itself by name.
    std::function<void(const GameObject&, int)> visit = [&](const GameObject& o, int depth) {
        // Skipping an object skips its whole subtree. The test is on the object itself, not its
        // parents, so a path below a hidden parent still lists, while a path to an object switched
        // off itself prints nothing and succeeds.
        if (!o.activeSelf()) {
            return;
        }
        out_ << std::string(std::size_t(depth) * 2, ' ') << o.name;
        if (auto* label = o.GetComponent<TextLabel>()) {
            out_ << " = \"" << label->text << "\"";
        }
        out_ << "\n";
        for (auto& c : o.children()) {
            visit(*c, depth + 1);
        }
    };
    // Without a path every root is listed at depth 0, each level below it indented by two more
    // spaces.
    if (path.empty()) {
        for (auto& r : engine_.world().roots()) {
            visit(*r, 0);
        }
        return 0;
    }
    GameObject* o = engine_.world().Find(path);
    if (!o) {
        return Fail("no object at '" + path + "'");
    }
    visit(*o, 0);
    return 0;
}

}  // namespace zalvoria
