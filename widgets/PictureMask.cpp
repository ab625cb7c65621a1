/*
 * Matches text against a picture mask. The constructor compiles the picture once into FProgram, a
 * list of steps ending in Accept. Matching follows every possible path at once: a state set holds
 * the indices of the steps that can take the next character, Split steps are resolved into both of
 * their paths by AddClosure, and Step advances the whole set by one character. Fits, Complete and
 * Insertion are all built on Run, which feeds a whole text through Step. FProgram is not changed
 * after construction.
 */
#include "PictureMask.h"

#include "platform/RegionalSettings.h"

#include <algorithm>
#include <stdexcept>

namespace {

// The picture character that stands for the regional date separator.
constexpr char DateSeparatorMark = '/';

bool IsDigit(char ch) {
    return ch >= '0' && ch <= '9';
}

// The separator is read from the regional settings each time a character is matched, not when the
// mask is compiled.
char LiteralText(char ch) {
    return ch == DateSeparatorMark ? Regional().DateSeparator : ch;
}

} // namespace

TPictureMask::TPictureMask(std::string_view picture) {
    std::size_t pos = 0;
    Compile(picture, pos, 0);
    // Accept always comes last, which Complete relies on; a program made of Accept alone is the
    // empty mask.
    FProgram.push_back({TOp::Accept});
}

// Each '[' recurses one level deeper, and the Split's second path is patched to the step after the
// matching ']'. For "#[/#]": 0 Digit, 1 Split with Next 4, 2 Literal, 3 Digit, 4 Accept.
void TPictureMask::Compile(std::string_view picture, std::size_t& pos, int depth) {
    while (pos < picture.size()) {
        const char ch = picture[pos++];
        if (ch == '#') {
            FProgram.push_back({TOp::Digit});
        } else if (ch == '[') {
            const std::size_t split = FProgram.size();
            FProgram.push_back({TOp::Split});
            Compile(picture, pos, depth + 1);
            FProgram[split].Next = static_cast<int>(FProgram.size());
        } else if (ch == ']') {
            if (depth == 0)
                throw std::invalid_argument("Unpaired ']' in picture mask");
            return;
        } else {
            FProgram.push_back({TOp::Literal, ch});
        }
    }
    if (depth > 0)
        throw std::invalid_argument("Unpaired '[' in picture mask");
}

// Split steps are never stored, only the steps they reach, so a state set holds only Digit,
// Literal and Accept steps, each once. Both paths of a Split lead to higher indices, so the
// recursion ends.
void TPictureMask::AddClosure(TStates& states, int pc) const {
    const TStep& step = FProgram[pc];
    if (step.Op == TOp::Split) {
        AddClosure(states, pc + 1);
        AddClosure(states, step.Next);
    } else if (std::find(states.begin(), states.end(), pc) == states.end()) {
        states.push_back(pc);
    }
}

TPictureMask::TStates TPictureMask::Start() const {
    TStates states;
    AddClosure(states, 0);
    return states;
}

bool TPictureMask::Takes(const TStep& step, char ch) const {
    switch (step.Op) {
    case TOp::Digit:
        return IsDigit(ch);
    case TOp::Literal:
        // A '/' in the picture matches the regional separator; every other literal matches itself.
        return LiteralText(step.Ch) == ch;
    default:
        return false;
    }
}

TPictureMask::TStates TPictureMask::Step(const TStates& states, char ch) const {
    TStates next;
    for (const int pc : states)
        if (Takes(FProgram[pc], ch))
            AddClosure(next, pc + 1);
    return next;
}

TPictureMask::TStates TPictureMask::Run(std::string_view text) const {
    TStates states = Start();
    for (const char ch : text) {
        states = Step(states, ch);
        // Once the set is empty no later character can revive it, so the rest of the text is
        // skipped.
        if (states.empty())
            break;
    }
    return states;
}

bool TPictureMask::Fits(std::string_view text) const {
    return !Run(text).empty();
}

bool TPictureMask::Complete(std::string_view text) const {
    const TStates states = Run(text);
    // The text is complete when the Accept step, the last one, is reachable after the whole text.
    const int accept = static_cast<int>(FProgram.size()) - 1;
    return std::find(states.begin(), states.end(), accept) != states.end();
}

std::optional<std::string> TPictureMask::Insertion(std::string_view before, char typed,
                                                   std::string_view after) const {
    const auto fitsWith = [&](const std::string& inserted) {
        return Fits(std::string(before) + inserted + std::string(after));
    };
    // Shortest run of forced literals first: the typed character alone, then one
    // literal before it, then two, as the mask offers them.
    std::vector<std::pair<std::string, TStates>> runs{{std::string(), Run(before)}};
    // No useful run can be longer than the program, which bounds the rounds. The search also stops
    // once no run can reach a literal.
    for (std::size_t length = 0; length < FProgram.size() && !runs.empty(); ++length) {
        std::vector<std::pair<std::string, TStates>> longer;
        for (const auto& [literals, states] : runs) {
            // Stepping shows that the character fits at this point. Fitting the whole text shows
            // that the text after the cursor still fits behind it.
            if (!Step(states, typed).empty() && fitsWith(literals + typed))
                return literals + typed;
            for (const int pc : states) {
                const TStep& step = FProgram[pc];
                // Only literals are ever filled in for the user; a '#' step needs the user to type
                // a digit.
                if (step.Op != TOp::Literal)
                    continue;
                const char ch = LiteralText(step.Ch);
                longer.emplace_back(literals + ch, Step(states, ch));
            }
        }
        runs = std::move(longer);
    }
    return std::nullopt;
}
