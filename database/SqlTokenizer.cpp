/*
 * Splits the text of one SQL statement into tokens for the parser: words, numbers, single- and
 * double-quoted strings, colon-prefixed parameters and punctuation symbols. Each token records the
 * 1-based line and character column where it starts. TokenizeSql runs a TScanner over the text.
 * Its Run loop skips blanks and comments, then picks one scanning routine by looking at the next
 * byte, and finally appends an End token. Take is the only step that advances, so it alone keeps
 * the line and column current. Unclosed comments or quotes, malformed numbers and stray characters
 * raise EDatabaseError with their position.
 */
#include "SqlTokenizer.h"

#include "database/DatabaseError.h"

namespace {

bool IsWordStart(unsigned char c) {
    // Any byte of 0x80 or above counts as a word start, so UTF-8 letters of any script can begin a
    // name; the bytes themselves are not checked.
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c >= 0x80;
}

bool IsDigit(unsigned char c) {
    return c >= '0' && c <= '9';
}

bool IsWordPart(unsigned char c) {
    // '$' and digits may continue a word but never start one.
    return IsWordStart(c) || IsDigit(c) || c == '$';
}

std::string Position(int line, int column) {
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// Holds a reference to the text, not a copy, so the text must outlive the scanner; TokenizeSql
// keeps the scanner a temporary inside its own call.
class TScanner {
public:
    explicit TScanner(const std::string& text) : FText(text) {}

    std::vector<TSqlToken> Run() {
        std::vector<TSqlToken> tokens;
        while (SkipBlanksAndComments()) {
            TSqlToken token;
            // The position is copied before any byte is taken, so each token points at its first
            // character.
            token.Line = FLine;
            token.Column = FColumn;
            const unsigned char c = Peek();
            if (IsWordStart(c)) {
                token.Kind = TSqlTokenKind::Word;
                while (!AtEnd() && IsWordPart(Peek()))
                    token.Text += Take();
            } else if (IsDigit(c)) {
                token.Kind = TSqlTokenKind::Number;
                ScanNumber(token);
            } else if (c == '"' || c == '\'') {
                token.Kind = c == '"' ? TSqlTokenKind::DoubleQuoted : TSqlTokenKind::SingleQuoted;
                ScanQuoted(token);
            } else if (c == ':' && FPos + 1 < FText.size() &&
                       IsWordStart(static_cast<unsigned char>(FText[FPos + 1]))) {
                token.Kind = TSqlTokenKind::Parameter;
                // Drops the colon, so Text holds only the name.
                Take();
                while (!AtEnd() && IsWordPart(Peek()))
                    token.Text += Take();
            } else {
                token.Kind = TSqlTokenKind::Symbol;
                token.Text = ScanSymbol(token);
            }
            tokens.push_back(std::move(token));
        }
        // The End token keeps the default Kind and an empty Text; its position is where scanning
        // stopped, after any trailing blanks and comments, so messages can point at the end.
        TSqlToken end;
        end.Line = FLine;
        end.Column = FColumn;
        tokens.push_back(end);
        return tokens;
    }

private:
    bool AtEnd() const { return FPos >= FText.size(); }
    unsigned char Peek(size_t ahead = 0) const {
        // Past the end this returns 0, which matches no character class and no symbol, so
        // lookahead such as Peek(2) needs no bounds check of its own.
        return FPos + ahead < FText.size() ? static_cast<unsigned char>(FText[FPos + ahead]) : 0;
    }

    char Take() {
        const char c = FText[FPos++];
        if (c == '\n') {
            ++FLine;
            FColumn = 1;
        } else if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) {
            ++FColumn; // count characters, not the continuation bytes of UTF-8
        }
        return c;
    }

    // False at the end of the text.
    bool SkipBlanksAndComments() {
        for (;;) {
            while (!AtEnd() && (Peek() == ' ' || Peek() == '\t' || Peek() == '\r' ||
                                Peek() == '\n' || Peek() == '\f'))
                Take();
            // A line comment stops before its newline; the next pass of the loop takes the newline
            // as a blank.
            if (Peek() == '-' && Peek(1) == '-') {
                while (!AtEnd() && Peek() != '\n')
                    Take();
            } else if (Peek() == '/' && Peek(1) == '*') {
                const int line = FLine, column = FColumn;
                Take();
                Take();
                while (!AtEnd() && !(Peek() == '*' && Peek(1) == '/'))
                    Take();
                if (AtEnd())
                    throw EDatabaseError("Comment not closed: \"/*\" at " + Position(line, column) +
                                         " has no \"*/\"");
                Take();
                Take();
            } else {
                // Reached only when the next byte is neither a blank nor a comment start.
                return !AtEnd();
            }
        }
    }

    // Reads digits, an optional fraction and an optional exponent. For example, "3.5e-2" is read
    // whole. In "3." the dot is not followed by a digit, so it stays behind as a Symbol. For "1e"
    // no exponent digit follows, so the 'e' stays behind and is refused below.
    void ScanNumber(TSqlToken& token) {
        std::string& text = token.Text;
        while (IsDigit(Peek()))
            text += Take();
        if (Peek() == '.' && IsDigit(Peek(1))) {
            text += Take();
            while (IsDigit(Peek()))
                text += Take();
        }
        if ((Peek() == 'e' || Peek() == 'E') &&
            (IsDigit(Peek(1)) || ((Peek(1) == '+' || Peek(1) == '-') && IsDigit(Peek(2))))) {
            // These two takes consume the 'e' and then either the sign or the first digit; the
            // test above ensures that a digit follows a sign.
            text += Take();
            text += Take();
            while (IsDigit(Peek()))
                text += Take();
        }
        // A letter straight after a number, as in "12abc", is refused rather than split into 12
        // and abc.
        if (IsWordStart(Peek()))
            throw EDatabaseError("Invalid number \"" + text +
                                 std::string(1, static_cast<char>(Peek())) + "...\" at " +
                                 Position(token.Line, token.Column));
    }

    // A doubled quote inside stands for one quote.
    void ScanQuoted(TSqlToken& token) {
        // The opening quote is taken and not stored; Text never holds the enclosing quotes.
        const char quote = Take();
        for (;;) {
            if (AtEnd())
                throw EDatabaseError(std::string("Quote not closed: the ") +
                                     (quote == '"' ? "double" : "single") + " quote at " +
                                     Position(token.Line, token.Column) + " has no closing quote");
            const char c = Take();
            if (c == quote) {
                // A quote followed by another of the same kind stands for one quote: 'it''s'
                // yields it's. Any other quote closes the token.
                if (Peek() != static_cast<unsigned char>(quote))
                    return;
                Take();
            }
            token.Text += c;
        }
    }

    std::string ScanSymbol(const TSqlToken& token) {
        const char c = Take();
        const char next = static_cast<char>(Peek());
        // Two-character operators are tried first so that "<=" is not split. At the end, next is 0
        // and matches none of them.
        if ((c == '<' && (next == '=' || next == '>')) || (c == '>' && next == '=') ||
            (c == '!' && next == '=')) {
            Take();
            return {c, next};
        }
        // Any other character, such as a lone '!', ':' or '%', is refused here.
        static const std::string single = "(),.;*=<>-+/";
        if (single.find(c) == std::string::npos)
            throw EDatabaseError("Unexpected character \"" + std::string(1, c) + "\" at " +
                                 Position(token.Line, token.Column));
        return {c};
    }

    const std::string& FText;
    size_t FPos = 0;
    int FLine = 1;
    int FColumn = 1;
};

} // namespace

std::string TSqlToken::Where() const {
    // Rebuilds how the token was written, with its quotes or colon restored, so messages quote the
    // user's own spelling. Words, numbers and symbols take the default branch.
    const std::string position = Position(Line, Column);
    switch (Kind) {
    case TSqlTokenKind::End:
        return "the end of the statement (" + position + ")";
    case TSqlTokenKind::DoubleQuoted:
        return "\"" + Text + "\" at " + position;
    case TSqlTokenKind::SingleQuoted:
        return "'" + Text + "' at " + position;
    case TSqlTokenKind::Parameter:
        return "\":" + Text + "\" at " + position;
    default:
        return "\"" + Text + "\" at " + position;
    }
}

std::vector<TSqlToken> TokenizeSql(const std::string& text) {
    // The tokens hold their own copies of the text, so they stay valid after the scanner and its
    // reference are gone.
    return TScanner(text).Run();
}
