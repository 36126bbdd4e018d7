/*
 * Reads a text script into a flat list of verbs with their arguments, then plays that list on a
 * driver. Load puts included files in place and checks each line against its verb's form, so a
 * malformed line is found before any step runs. Configure has to be called before the driver is
 * built, because the tutorials, developer and config lines act only through the options; when
 * played, they merely read their arguments. Play looks each verb up in the same table that Load
 * checked it against.
 */
#include "tools/driver/Script.h"

#include "engine/platform/Input.h"
#include "sdk/store/LocalStore.h"
#include "tools/driver/Autopilot.h"
#include "tools/driver/Saves.h"

#include <iomanip>
#include <map>
#include <sstream>

namespace Tools {

using namespace Engine;

namespace {

// The first file has depth 0, so eight nested includes pass and a ninth is refused. This is what
// ends a file that includes itself.
constexpr int MaxIncludeDepth = 8;

/// The rest of a line, taken word by word.
class Arguments {
public:
    explicit Arguments(const std::string& text) : _stream(text) {}

    // Skips white space first, so it moves the stream. A # starts a comment only where a word
    // would begin: in "a#b" it is part of the word.
    bool AtEnd() { return (_stream >> std::ws).peek() == EOF || _stream.peek() == '#'; }

    /// A word, or a text in double quotes without them.
    std::string Word() {
        std::string word;
        // A quoted text may hold spaces, and a backslash in it escapes a quote; without an opening
        // quote, one plain word is read.
        if (AtEnd() || !(_stream >> std::quoted(word))) throw DriverError("An argument is missing.");
        return word;
    }

    /// Keeps the quotes, by which the driver tells a text from a name.
    std::string Target() { return !AtEnd() && _stream.peek() == '"' ? '"' + Word() + '"' : Word(); }

    double Number() {
        const std::string word = Word();
        char* end = nullptr;
        const double number = std::strtod(word.c_str(), &end);
        // The whole word has to be a number, so "3s" is refused, as are "inf" and "nan". An empty
        // quoted word needs its own test, because strtod would stop at its end and give 0.
        if (word.empty() || *end != '\0' || !std::isfinite(number))
            throw DriverError("'" + word + "' is not a number.");
        return number;
    }

    double Timeout() { return AtEnd() ? Driver::DefaultTimeout : Number(); }
    // Braces evaluate from left to right, so x is read before y; a call in parentheses would not
    // promise that.
    Vector2 Point() { return {Number(), Number()}; }

    template <class E>
    E Choice() {
        const std::string word = Word();
        if (const auto choice = ParseEnum<E>(word)) return *choice;
        throw DriverError("'" + word + "' is not one of the choices here.");
    }

    // Takes the line as it stands, with quotes and any #, so a comment cannot follow such an
    // argument. With nothing left it gives an empty text rather than an error.
    std::string Rest() {
        std::string rest;
        std::getline(_stream >> std::ws, rest);
        return rest;
    }

private:
    std::istringstream _stream;
};

enum class Switch { Off, On };
enum class KeyMove { Up, Down };

// Looks once and does not wait, so a script that expects a change has to wait for it first. The
// dump in the error shows what was there instead.
void Expect(Driver& driver, const std::string& target, bool visible) {
    if (driver.IsVisible(target) != visible)
        throw DriverError(
            fmt::format("{} is {}there. On screen: {}", target, visible ? "not " : "", DumpJson(driver.Dump())));
}

/// A verb's step, and the arguments that it takes, checked as the script is read: N a number, [N] one that may be left
/// out, S a length of time, which is not negative, and [S] one that may be left out, W a word or a "text", T a target,
/// R the rest of the line.
struct Verb {
    std::string_view form;
    // A plain function pointer: a step can capture nothing and works only from the driver and its
    // arguments.
    void (*play)(Driver&, Arguments&);
};

// Built on first use and shared by loading and playing. A step has to read its arguments in the
// order that its form lists them.
const std::map<std::string_view, Verb>& Verbs() {
    static const std::map<std::string_view, Verb> verbs = {
        {"tutorials", {"W", [](Driver&, Arguments& args) { args.Word(); }}},
        {"config", {"W R", [](Driver&, Arguments& args) { args.Rest(); }}},
        {"developer", {"W", [](Driver&, Arguments& args) { args.Word(); }}},
        {"wait", {"S", [](Driver& driver, Arguments& args) { driver.Wait(args.Number()); }}},
        {"wait-boot", {"", [](Driver& driver, Arguments&) { driver.WaitForBoot(); }}},
        {"wait-state",
         {"W [S]",
          [](Driver& driver, Arguments& args) {
              // Read in a statement of its own, because the order in which a call's arguments are
              // evaluated is unspecified: in "wait-state LobbyState 5" the timeout might otherwise
              // be read first. The steps below do the same wherever they read twice.
              const std::string state = args.Word();
              driver.WaitForState(state, args.Timeout());
          }}},
        {"wait-for",
         {"T [S]",
          [](Driver& driver, Arguments& args) {
              const std::string target = args.Target();
              driver.WaitFor(target, args.Timeout());
          }}},
        {"wait-gone",
         {"T [S]",
          [](Driver& driver, Arguments& args) {
              const std::string target = args.Target();
              driver.WaitUntil([&] { return !driver.IsVisible(target); }, target + " to go", args.Timeout());
          }}},
        {"tap", {"T", [](Driver& driver, Arguments& args) { driver.Tap(args.Target()); }}},
        {"tap-if",
         {"T [S]",
          [](Driver& driver, Arguments& args) {
              const std::string target = args.Target();
              // Without a time, the target has to be ready at once.
              const double seconds = args.AtEnd() ? 0 : args.Number();
              try {
                  driver.WaitFor(target, seconds);
              } catch (const DriverError&) {
                  // A target that does not come is no failure here. The tap itself stands outside
                  // the try, so its own failure still ends the script.
                  return;
              }
              driver.Tap(target);
          }}},
        {"double-tap", {"T", [](Driver& driver, Arguments& args) { driver.DoubleTap(args.Target()); }}},
        {"tap-at", {"N N", [](Driver& driver, Arguments& args) { driver.TapAt(args.Point()); }}},
        {"fingers",
         {"N N N",
          [](Driver& driver, Arguments& args) {
              const int fingers = static_cast<int>(args.Number());
              // The cast drops the fraction before this test, so 5.9 counts as 5 and 0.9 is
              // refused as 0. The form checks only that it is a number, so a wrong count shows
              // when the step is played.
              if (fingers < 1 || fingers > 5) throw DriverError("From 1 to 5 fingers.");
              driver.TapWithFingers(fingers, args.Point());
          }}},
        {"tap-row", {"W", [](Driver& driver, Arguments& args) { driver.TapPanelRow(args.Word()); }}},
        {"double-tap-row", {"W", [](Driver& driver, Arguments& args) { driver.DoubleTapPanelRow(args.Word()); }}},
        {"expect-panel",
         {"W",
          [](Driver& driver, Arguments& args) {
              const std::string text = args.Word();
              if (!driver.PanelShows(text))
                  throw DriverError(fmt::format("The developer panel does not show {}.", text));
          }}},
        {"expect-no-panel",
         {"W",
          [](Driver& driver, Arguments& args) {
              const std::string text = args.Word();
              if (driver.PanelShows(text)) throw DriverError(fmt::format("The developer panel shows {}.", text));
          }}},
        {"drag",
         {"N N N N N",
          [](Driver& driver, Arguments& args) {
              // Declarators are evaluated in order, so the first two numbers are the start and the
              // next two the end.
              const Vector2 from = args.Point(), to = args.Point();
              driver.Drag(from, to, args.Number());
          }}},
        {"press", {"N N", [](Driver& driver, Arguments& args) { driver.Press(args.Point()); }}},
        {"move",
         {"N N N",
          [](Driver& driver, Arguments& args) {
              const Vector2 to = args.Point();
              driver.MoveTo(to, args.Number());
          }}},
        {"release", {"", [](Driver& driver, Arguments&) { driver.Release(); }}},
        {"stick", {"N N", [](Driver& driver, Arguments& args) { driver.Stick(args.Point()); }}},
        {"key",
         {"W W",
          [](Driver&, Arguments& args) {
              const Key key = args.Choice<Key>();
              Input::SendKey(key, args.Choice<KeyMove>() == KeyMove::Down);
          }}},
        {"type", {"R", [](Driver& driver, Arguments& args) { driver.Type(args.Rest()); }}},
        {"scroll",
         {"N",
          [](Driver& driver, Arguments& args) {
              Input::SendScroll(static_cast<float>(args.Number()));
              // Gives the game one frame with the scroll before the next step.
              driver.GetRuntime().RunFrame();
          }}},
        {"expect", {"T", [](Driver& driver, Arguments& args) { Expect(driver, args.Target(), true); }}},
        {"expect-no", {"T", [](Driver& driver, Arguments& args) { Expect(driver, args.Target(), false); }}},
        {"expect-log",
         {"W",
          [](Driver& driver, Arguments& args) {
              // Asking also claims the matching lines, which keeps an expected error from failing
              // the script in Play.
              if (!driver.Log().Has(args.Word())) throw DriverError("The log has no such line.");
          }}},
        {"shot", {"W", [](Driver& driver, Arguments& args) { driver.Shot(args.Word()); }}},
        {"dump", {"", [](Driver& driver, Arguments&) { fmt::print("{}\n", DumpJson(driver.Dump())); }}},
        {"jump-to-city",
         {"N N",
          [](Driver& driver, Arguments& args) {
              const int city = static_cast<int>(args.Number());
              JumpToCity(driver, city, static_cast<int>(args.Number()));
          }}},
        {"pass-screens", {"", [](Driver& driver, Arguments&) { Autopilot(driver).PassScreens(); }}},
        {"launch", {"", [](Driver& driver, Arguments&) { Autopilot(driver).Launch(); }}},
        {"glide", {"N", [](Driver& driver, Arguments& args) { Autopilot(driver).Glide(args.Number()); }}},
        {"warp",
         {"W N N [N]",
          [](Driver& driver, Arguments& args) {
              const std::string target = args.Word();
              const auto before = static_cast<float>(args.Number());
              const auto above = static_cast<float>(args.Number());
              // The numbers come as before, above and an optional sideways offset, but go into the
              // vector as x, y, z. "warp Ring 20 3" gives (0, 3, -20): 20 short of the target
              // along z and 3 above it.
              Autopilot(driver).Warp(target, {args.AtEnd() ? 0 : static_cast<float>(args.Number()), above, -before});
          }}},
        {"restart", {"", [](Driver& driver, Arguments&) { driver.Restart(); }}},
        {"checkpoint", {"", [](Driver&, Arguments&) {}}}, // a quiet moment, for whoever plays the script
        {"kill", {"", [](Driver& driver, Arguments&) { driver.KillAndRestart(); }}},
        {"skip-time", {"S", [](Driver& driver, Arguments& args) { driver.SkipTime(args.Number()); }}},
        {"network",
         {"W", [](Driver& driver, Arguments& args) { driver.SetNetwork(args.Choice<Switch>() == Switch::On); }}},
        {"store",
         {"W", [](Driver& driver,
                  Arguments& args) { driver.Get<Sdk::LocalStore>().Answer() = args.Choice<Sdk::StoreAnswer>(); }}},
    };
    return verbs;
}

/// `rest`, once it is seen to hold what `form` asks for; a line that holds something else is told by its place.
std::string CheckedArguments(std::string_view form, std::string rest, const std::string& place) {
    // Works through a copy; the text is returned whole and parsed again at each play.
    Arguments args(rest);
    try {
        std::istringstream parts{std::string(form)};
        // The conditions themselves consume the number: a valid S is read by the comparison with
        // 0, and then no branch is taken. An optional part at the end of the line matches nothing
        // and is passed over. For "T [S]", the line "Button 5" reads Button as the target and 5 as
        // the time.
        for (std::string part; parts >> part;) {
            if (part == "N" || (part == "[N]" && !args.AtEnd()))
                args.Number();
            else if ((part == "S" || (part == "[S]" && !args.AtEnd())) && args.Number() < 0)
                throw DriverError("A length of time cannot be negative.");
            else if (part == "W")
                args.Word();
            else if (part == "T")
                args.Target();
            else if (part == "R")
                args.Rest();
        }
        // A trailing comment counts as the end, so it may follow any form that does not finish
        // with R.
        if (!args.AtEnd()) throw DriverError("There are too many arguments.");
    } catch (const DriverError& error) {
        throw DriverError(fmt::format("{}\n{}", place, error.what()));
    }
    return rest;
}

} // namespace

Script::Script(std::filesystem::path file) {
    Load(file, 0);
}

void Script::Load(const std::filesystem::path& file, int depth) {
    // The depth is tested before the file is read, so both failures arrive as an empty result and
    // share one message.
    const auto text = depth <= MaxIncludeDepth ? Files::Read(file) : std::nullopt;
    if (!text) throw DriverError(file.string() + ": cannot be read, or includes itself.");

    std::istringstream lines(*text);
    int number = 0;
    for (std::string line; std::getline(lines, line);) {
        // Counts blank and comment lines too, so that the number matches the one in an editor. The
        // place goes along with the line, for errors at play as well as here.
        const std::string place = fmt::format("{}:{}: {}", file.string(), ++number, line);
        Arguments words(line);
        if (words.AtEnd()) continue;
        const std::string verb = words.Word();
        // The path is taken from the including file's folder, and the included lines land in the
        // list at this point, before those that follow.
        if (verb == "include")
            Load(file.parent_path() / words.Word(), depth + 1);
        else if (const auto known = Verbs().find(verb); known != Verbs().end())
            _lines.push_back({place, verb, CheckedArguments(known->second.form, words.Rest(), place)});
        else
            throw DriverError(place + "\nThere is no such verb.");
    }
}

// Lines in the script overrule the options passed in; a setting without a line keeps its value.
// For the two switches, any word but "on" means off.
DriverOptions Script::Configure(DriverOptions options) const {
    // The first line decides, so that a script overrules the steps that it includes.
    if (const auto line = std::ranges::find(_lines, "tutorials", &Line::verb); line != _lines.end())
        options.tutorials = Arguments(line->rest).Word() == "on";
    if (const auto line = std::ranges::find(_lines, "developer", &Line::verb); line != _lines.end())
        options.development = Arguments(line->rest).Word() == "on";
    for (const Line& line : _lines) {
        if (line.verb != "config") continue;
        Arguments args(line.rest);
        const std::string key = args.Word();
        // Unlike the switches, all config lines apply, in order, and later ones win. Under one
        // key, {"a":1} followed by {"b":2} leaves both, while a null value removes its member.
        options.remoteConfig[key].merge_patch(ParseJson(args.Rest(), line.place));
    }
    return options;
}

// Either callback may be empty. `beforeStep` is told whether the step is a jump to a city, and
// `afterStep` whether it was a checkpoint; when `afterStep` returns false, the play ends early
// without an error. What they throw is reported with the line's place, like a failure of the step.
void Script::Play(Driver& driver, const std::function<bool(bool checkpoint)>& afterStep,
                  const std::function<void(bool setup)>& beforeStep) const {
    for (auto line = _lines.begin(); line != _lines.end(); ++line) {
        try {
            if (beforeStep) beforeStep(line->verb == "jump-to-city");
            // Parsed anew from the stored text, so playing leaves the script unchanged and it can
            // be played again.
            Arguments args(line->rest);
            // The lookup cannot miss, since Load stores only verbs that are in the table.
            Verbs().at(line->verb).play(driver, args);
            // Catches a step that reads fewer arguments than its form admits.
            if (!args.AtEnd()) throw DriverError("There are too many arguments.");

            // An expected error is claimed only by the step after the one that caused it, so the
            // check is put off when an expect-log comes next. It is made after that step instead,
            // and an error that it did not match still fails the script.
            const bool claimFollows = line + 1 != _lines.end() && line[1].verb == "expect-log";
            if (const auto errors = driver.Log().UnclaimedErrors(); !errors.empty() && !claimFollows)
                throw DriverError("The game logged an error: " + errors.front());
            if (afterStep && !afterStep(line->verb == "checkpoint")) return;
        } catch (const std::exception& error) {
            // Other exceptions become a DriverError here too, which is the type that callers catch
            // to take their screenshot of the failure.
            throw DriverError(fmt::format("{}\n{}", line->place, error.what()));
        }
    }
}

} // namespace Tools
