#pragma once
// A picture mask for one-line entry fields: "#" takes a digit, text in square brackets is
// optional (brackets nest), "/" stands for the regional date separator and every other
// character is a literal that must be typed as it stands (or is filled in for the user).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class TPictureMask {
public:
    // Throws std::invalid_argument when the brackets do not pair.
    explicit TPictureMask(std::string_view picture = {});

    bool Empty() const { return FProgram.size() <= 1; }
    // True when more typing can still turn the text into a complete match; the empty
    // text always fits.
    bool Fits(std::string_view text) const;
    // True when the text matches the whole mask.
    bool Complete(std::string_view text) const;
    // What to insert between before and after when the user types one character: the
    // character itself when it fits there, or the literals the mask forces before it
    // followed by the character ("12" + '3' gives "/3"). Nothing when it cannot fit.
    std::optional<std::string> Insertion(std::string_view before, char typed,
                                         std::string_view after) const;

private:
    // The mask compiled into a tiny matching machine: each step takes one character,
    // forks into two paths (an optional part is taken or skipped), or accepts.
    enum class TOp { Digit, Literal, Split, Accept };
    struct TStep {
        TOp Op;
        char Ch = 0;  // the literal for Literal
        int Next = 0; // the second path of Split: the step after the optional part
    };
    using TStates = std::vector<int>;

    void Compile(std::string_view picture, std::size_t& pos, int depth);
    void AddClosure(TStates& states, int pc) const;
    TStates Start() const;
    TStates Step(const TStates& states, char ch) const;
    bool Takes(const TStep& step, char ch) const;
    TStates Run(std::string_view text) const;

    std::vector<TStep> FProgram;
};
