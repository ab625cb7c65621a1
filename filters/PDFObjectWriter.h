#pragma once
// The frame of a PDF file: numbered objects written line by line, each line ending in
// CR LF, and at the end the cross-reference table that gives every object's offset and
// the trailer. It counts the bytes as they go out, so that only the objects' offsets are
// kept in memory, and the bytes of a stream for its length.
#include "platform/ReplacingFile.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class TPDFObjectWriter {
public:
    // Starts a file in the given output: its header line, and object numbers handed out
    // from firstFree on (those below are the caller's fixed objects).
    void Begin(TReplacingFile& output, int firstFree);
    // A new object's number.
    int NextObject() { return FNextObject++; }
    // Notes where the object starts and writes its first line.
    void BeginObject(int object);
    // Writes s as one line: s, CR, LF.
    void Line(std::string_view s);
    // Writes lines that end in CR LF already.
    void Lines(std::string_view lines);
    // Starts counting the bytes of a stream, which begins with the next line.
    void BeginStream() { FStreamLength = 0; }
    std::int64_t StreamLength() const { return FStreamLength; }
    // Writes the cross-reference table of the objects begun, the trailer that names the
    // catalog and the information, and the end marker.
    void Finish(int catalog, int information);

    // "n 0 R", a reference to object n.
    static std::string Ref(int object);

private:
    struct TXrefEntry {
        int Object;
        std::int64_t Offset;
    };

    TReplacingFile* FOutput = nullptr;
    std::vector<TXrefEntry> FXref;
    int FNextObject = 0;
    std::int64_t FOffset = 0;
    std::int64_t FStreamLength = 0;
};
